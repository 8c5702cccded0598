#include "order/order_labels.h"

#include <array>
#include <stdexcept>

namespace pko {
namespace {

struct Caption {
    std::array<char, OrderLabels::kCapacity> bytes{};
    std::size_t length = 0;
};

// The captions are written in UTF-8 here for reading; the few characters they use are turned
// into CP1251 while compiling, and any other character stops the build.
constexpr Caption ToCp1251(std::string_view utf8) {
    Caption caption;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        char32_t code = 0;
        if (byte < 0x80) {
            code = byte;
            i += 1;
        } else if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            code = (char32_t{byte} & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            i += 2;
        } else if ((byte & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            code = (char32_t{byte} & 0x0F) << 12 |
                   (char32_t{static_cast<unsigned char>(utf8[i + 1])} & 0x3F) << 6 |
                   (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            i += 3;
        } else {
            throw std::invalid_argument("malformed caption");
        }
        unsigned cp1251 = 0;
        if (code < 0x80) {
            cp1251 = static_cast<unsigned>(code);
        } else if (code >= 0x0410 && code <= 0x044F) {
            cp1251 = static_cast<unsigned>(code - 0x0410 + 0xC0);
        } else if (code == 0x0401) {
            cp1251 = 0xA8;  // Ё
        } else if (code == 0x0451) {
            cp1251 = 0xB8;  // ё
        } else if (code == 0x2116) {
            cp1251 = 0xB9;  // №
        } else {
            throw std::invalid_argument("caption character outside the table");
        }
        if (caption.length == caption.bytes.size()) throw std::length_error("caption too long");
        caption.bytes[caption.length++] = static_cast<char>(cp1251);
    }
    return caption;
}

constexpr std::array<std::string_view, OrderLabels::kCount> kCaptionsUtf8 = {
    "Унифицированная форма № КО - 1",
    "организация",
    "Утверждена постановлением",
    "Госкомстата России от 18.08.98 № 88",
    "Код",
    "КВИТАНЦИЯ",
    "Форма по ОКУД",
    "0310001",
    "кассовому ордеру №",
    "по ОКПО",
    "от   ",
    "\"     \"",
    "   г.   ",
    "структурное подразделение",
    "Номер документа",
    "Дата составления",
    "Принято от",
    "Основание",
    "Дебет",
    "Кредит",
    "код структ.",
    "подраздел.",
    "корр.счет,",
    "субсчет",
    "код анал.",
    "учета",
    "Сумма, руб. коп.",
    "целевого",
    "назначения",
    "Сумма",
    "руб.",
    "коп.",
    "цифрами",
    "прописью",
    "В том числе",
    "М.П.(штампа)",
    "Приложение",
    "Главный  ",
    "бухгалтер",
    "ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР №",
    "Л и н и я        о т р е з а",
    "подпись",
    "расшифровка подписи",
    "Получил кассир",
    "Кассир   ",
    "к приходному",
};

constexpr std::array<Caption, OrderLabels::kCount> kCaptions = [] {
    std::array<Caption, OrderLabels::kCount> captions{};
    for (std::size_t i = 0; i < captions.size(); ++i) captions[i] = ToCp1251(kCaptionsUtf8[i]);
    return captions;
}();

}  // namespace

std::string_view OrderLabels::Text(int number) {
    if (number < 1 || number > kCount) return {};
    const Caption& caption = kCaptions[static_cast<std::size_t>(number - 1)];
    return {caption.bytes.data(), caption.length};
}

}  // namespace pko
