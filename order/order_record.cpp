#include "order/order_record.h"

#include <algorithm>
#include <cstdint>

namespace pko {

void OrderRecord::Clear() {
    ForEachOrderField(*this, [](std::string_view, auto& field) { field.Clear(); });
}

OrderImage OrderRecord::ToImage() const {
    OrderImage image{};
    auto out = image.begin();
    ForEachOrderField(*this, [&out](std::string_view, const auto& field) {
        const std::string_view text = field.View();
        *out = static_cast<char>(static_cast<std::uint8_t>(text.size()));
        std::copy(text.begin(), text.end(), out + 1);
        out += static_cast<std::ptrdiff_t>(field.kCapacity + 1);
    });
    return image;
}

void OrderRecord::FromImage(const OrderImage& image) {
    auto in = image.begin();
    ForEachOrderField(*this, [&in](std::string_view, auto& field) {
        const std::size_t stored = static_cast<std::uint8_t>(*in);
        const std::size_t length = std::min(stored, field.kCapacity);
        field.Assign(std::string_view(&*(in + 1), length));
        in += static_cast<std::ptrdiff_t>(field.kCapacity + 1);
    });
}

std::string_view OrderRecord::FieldText(std::size_t index) const {
    std::string_view text;
    std::size_t current = 0;
    ForEachOrderField(*this, [&](std::string_view, const auto& field) {
        if (current++ == index) text = field.View();
    });
    return text;
}

void OrderRecord::AssignField(std::size_t index, std::string_view value) {
    std::size_t current = 0;
    ForEachOrderField(*this, [&](std::string_view, auto& field) {
        if (current++ == index) field = value;
    });
}

}  // namespace pko
