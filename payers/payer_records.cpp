#include "payers/payer_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "text/code_pages.h"

namespace pko {
namespace {

// Two huge pages: few blocks, and little room left unused in the last.
constexpr std::size_t kBlockBytes = 2 * RecordMemory::kGrain;
constexpr std::size_t kRecordsPerBlock = kBlockBytes / PayerRecordBlocks::kRecordLength;

static_assert([] {
    std::size_t length = 1;
    for (const PayerField& field : kPayerFields) length += field.length;
    return length == PayerRecordBlocks::kRecordLength;
}());

constexpr std::array<std::size_t, kPayerFieldCount> kFieldOffsets = [] {
    std::array<std::size_t, kPayerFieldCount> offsets{};
    std::size_t at = 1;  // after the flag
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        offsets[k] = at;
        at += kPayerFields[k].length;
    }
    return offsets;
}();

}  // namespace

void PayerRecordBlocks::FieldText(std::span<const char> record, std::size_t k,
                                  std::string& cp1251) {
    std::string_view text(record.data() + kFieldOffsets[k], kPayerFields[k].length);
    text = text.substr(0, text.find('\0'));
    cp1251.assign(text);
    // Only the bytes past ASCII differ, and the numbers, read so for every payer of an
    // import, have none.
    const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    if (std::none_of(text.begin(), text.end(), high)) return;
    const std::array<std::int16_t, 256>& ansi = OemToAnsiBytes();
    // A sign CP1251 lacks stands as "?", as OemToAnsiText has it.
    for (char& c : cp1251) {
        const std::int16_t byte = ansi[static_cast<unsigned char>(c)];
        c = byte < 0 ? '?' : static_cast<char>(byte);
    }
}

PayerRecord PayerRecordBlocks::Payer(std::span<const char> record) {
    PayerRecord payer;
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) FieldText(record, k, payer.fields[k]);
    return payer;
}

std::vector<std::span<const char>> PayerRecordBlocks::Blocks() const {
    std::vector<std::span<const char>> blocks;
    blocks.reserve(blocks_.size());
    for (const Block& block : blocks_) blocks.emplace_back(block.memory.Data(), block.used);
    return blocks;
}

char* PayerRecordBlocks::Room() {
    if (blocks_.empty() || blocks_.back().used == kRecordsPerBlock * kRecordLength) {
        blocks_.push_back({RecordMemory(kBlockBytes), 0});
    }
    return blocks_.back().memory.Data() + blocks_.back().used;
}

void PayerRecordBlocks::Append(std::span<const char> record) {
    std::memcpy(Room(), record.data(), kRecordLength);
    blocks_.back().used += kRecordLength;
    ++count_;
}

PayerResult PayerRecordBlocks::Append(const PayerRecord& payer) {
    const std::array<std::int16_t, 256>& oem = AnsiToOemBytes();
    char* out = Room();
    Block& block = blocks_.back();
    *out++ = ' ';
    // Converted and checked in one pass, every byte written once: a record taken back leaves
    // its bytes to the next.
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
                return "В поле «" + std::string(kPayerFields[k].csvLabel) + "» есть знак «" +
                       Cp1251ToUtf8(text.substr(i, 1)) +
                       "», которого нет в кодировке таблицы плательщиков (CP866).";
            }
            out[i] = static_cast<char>(byte);
        }
        std::memset(out + length, 0, kPayerFields[k].length - length);
        out += kPayerFields[k].length;
    }
    block.used += kRecordLength;
    ++count_;
    return {};
}

}  // namespace pko
