#include "payers/payer_records.h"

#include <algorithm>
#include <array>
#include <cstring>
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

PayerRecord PayerRecordBlocks::Payer(std::span<const char> record) {
    PayerRecord payer;
    std::size_t at = 1;  // after the flag
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        std::string_view text(record.data() + at, kPayerFields[k].length);
        text = text.substr(0, text.find('\0'));
        payer.fields[k] = OemToAnsiText(text);
        at += kPayerFields[k].length;
    }
    return payer;
}

PayerResult PayerRecordBlocks::Append(const PayerRecord& payer) {
    const std::array<std::int16_t, 256>& oem = AnsiToOemBytes();
    if (blocks_.empty() || blocks_.back().size() == kRecordsPerBlock * kRecordLength) {
        blocks_.emplace_back().reserve(kRecordsPerBlock * kRecordLength);
    }
    std::vector<char>& block = blocks_.back();
    const std::size_t start = block.size();
    block.resize(start + kRecordLength, '\0');
    char* out = block.data() + start;
    *out++ = ' ';
    // Converted and checked in one pass; a character CP866 cannot hold takes the record back.
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        const std::string& text = payer.fields[k];
        const std::size_t length = std::min<std::size_t>(text.size(), kPayerFields[k].length);
        std::size_t i = 0;
        // Runs of ASCII, the digits of the numbers above all, are the same bytes in CP866.
        for (; i + 8 <= length; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & 0x8080808080808080u) != 0) break;
            std::memcpy(out + i, &word, sizeof word);
        }
        for (; i < length; ++i) {
            const std::int16_t byte = oem[static_cast<unsigned char>(text[i])];
            if (byte < 0) {
                block.resize(start);
                return "В поле «" + std::string(kPayerFields[k].csvLabel) + "» есть знак «" +
                       Cp1251ToUtf8(text.substr(i, 1)) +
                       "», которого нет в кодировке таблицы плательщиков (CP866).";
            }
            out[i] = static_cast<char>(byte);
        }
        out += kPayerFields[k].length;
    }
    ++count_;
    return {};
}

}  // namespace pko
