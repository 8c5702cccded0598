#include "payers/payer_records.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/code_pages.h"

namespace pko {
namespace {

constexpr std::size_t kRecordsPerBlock = (std::size_t{1} << 20) / PayerRecordBlocks::kRecordLength;

static_assert([] {
    std::size_t length = 1;
    for (const PayerField& field : kPayerFields) length += field.length;
    return length == PayerRecordBlocks::kRecordLength;
}());

}  // namespace

PayerResult PayerRecordBlocks::Append(const PayerRecord& payer) {
    const std::array<std::int16_t, 256>& oem = AnsiToOemBytes();
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        const std::string& text = payer.fields[k];
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (oem[static_cast<unsigned char>(text[i])] >= 0) continue;
            return "В поле «" + std::string(kPayerFields[k].csvLabel) + "» есть знак «" +
                   Cp1251ToUtf8(text.substr(i, 1)) +
                   "», которого нет в кодировке таблицы плательщиков (CP866).";
        }
    }
    if (blocks_.empty() || blocks_.back().size() == kRecordsPerBlock * kRecordLength) {
        blocks_.emplace_back().reserve(kRecordsPerBlock * kRecordLength);
    }
    std::vector<char>& block = blocks_.back();
    const std::size_t start = block.size();
    block.resize(start + kRecordLength, '\0');
    char* out = block.data() + start;
    *out++ = ' ';
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        const std::string& text = payer.fields[k];
        const std::size_t length = std::min<std::size_t>(text.size(), kPayerFields[k].length);
        for (std::size_t i = 0; i < length; ++i) {
            out[i] = static_cast<char>(oem[static_cast<unsigned char>(text[i])]);
        }
        out += kPayerFields[k].length;
    }
    ++count_;
    return {};
}

}  // namespace pko
