#include "payers/payer_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "text/code_pages.h"

namespace pko {
namespace {

// A packed record: the flag, then for each field the length of its text in one byte and the
// text. The largest is a record of full fields.
constexpr std::size_t kMostPackedBytes = PayerRecordBlocks::kRecordLength + kPayerFieldCount;

// Sixteen bytes at a time, in the compiler's portable vectors: a text is copied in whole
// steps, reading and writing up to a step past its end, where the next text goes.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kStep = sizeof(Bytes16);

Bytes16 Load(const char* at) {
    Bytes16 bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

void Store(char* at, Bytes16 bytes) { std::memcpy(at, &bytes, sizeof bytes); }

// Room for a few thousand packed records a chunk, allocated as they come, and for the step
// that ends the last text, read and written past it.
constexpr std::size_t kChunkBytes = RecordMemory::kGrain;

// A block of whole records, made again for each write: small enough to stay in the cache
// while it is written, large enough that the writes are few. The steps that make its last
// record may write a step past it.
constexpr std::size_t kRecordsPerBlock = (std::size_t{1} << 20) / PayerRecordBlocks::kRecordLength;
constexpr std::size_t kBlockRoom = kRecordsPerBlock * PayerRecordBlocks::kRecordLength + kStep;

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

// The packed record at `packed` as its whole record at `record`, each field its text and NUL
// bytes, every byte written once: the bytes of the packed record read. The step that ends a
// field writes up to a step past it, into the next field or record, which is made after it.
std::size_t UnpackRecord(const char* packed, char* record) {
    constexpr Bytes16 kPlaces = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const char* in = packed;
    record[0] = *in++;
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        const auto length = static_cast<unsigned char>(*in++);
        char* const field = record + kFieldOffsets[k];
        std::size_t i = 0;
        for (; i + kStep <= length; i += kStep) Store(field + i, Load(in + i));
        if (i < length) {
            const auto text =
                reinterpret_cast<Bytes16>(kPlaces < static_cast<unsigned char>(length - i));
            Store(field + i, Load(in + i) & text);
            i += kStep;
        }
        for (; i < kPayerFields[k].length; i += kStep) Store(field + i, Bytes16{});
        in += length;
    }
    return static_cast<std::size_t>(in - packed);
}

}  // namespace

namespace {

// CP866 `text` in CP1251 into `cp1251`, whose room is kept.
void AnsiText(std::string_view text, std::string& cp1251) {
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

}  // namespace

void PayerRecordBlocks::FieldText(std::span<const char> record, std::size_t k,
                                  std::string& cp1251) {
    const std::string_view text(record.data() + kFieldOffsets[k], kPayerFields[k].length);
    AnsiText(text.substr(0, text.find('\0')), cp1251);
}

std::string_view MadeRecord::Text(std::size_t k) const {
    return {bytes.data() + kFieldOffsets[k], textLengths[k]};
}

void PayerRecordBlocks::FieldText(const MadeRecord& record, std::size_t k, std::string& cp1251) {
    AnsiText(record.Text(k), cp1251);
}

PayerRecord PayerRecordBlocks::Payer(std::span<const char> record) {
    PayerRecord payer;
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) FieldText(record, k, payer.fields[k]);
    return payer;
}

PayerRecord PayerRecordBlocks::Payer(const MadeRecord& record) {
    PayerRecord payer;
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) FieldText(record, k, payer.fields[k]);
    return payer;
}

char* PayerRecordBlocks::Room() {
    if (chunks_.empty() || chunks_.back().used + kMostPackedBytes + kStep > kChunkBytes) {
        chunks_.push_back({RecordMemory(kChunkBytes), 0});
    }
    return chunks_.back().memory.Data() + chunks_.back().used;
}

void PayerRecordBlocks::Append(const MadeRecord& record) {
    char* const first = Room();
    char* out = first;
    *out++ = record.bytes[0];
    const char* const end = record.bytes.data() + record.bytes.size();
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        const std::uint8_t length = record.textLengths[k];
        const char* const text = record.bytes.data() + kFieldOffsets[k];
        *out++ = static_cast<char>(length);
        std::size_t i = 0;
        for (; i < length && text + i + kStep <= end; i += kStep) Store(out + i, Load(text + i));
        if (i < length) std::memcpy(out + i, text + i, length - i);
        out += length;
    }
    chunks_.back().used += static_cast<std::size_t>(out - first);
    ++count_;
}

PayerResult PayerRecordBlocks::Append(const PayerRecord& payer) {
    const std::array<std::int16_t, 256>& oem = AnsiToOemBytes();
    char* const first = Room();
    char* out = first;
    *out++ = ' ';
    // Converted and checked in one pass, every byte written once: a record taken back leaves
    // its bytes to the next.
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        const std::string& text = payer.fields[k];
        const std::size_t length = std::min<std::size_t>(text.size(), kPayerFields[k].length);
        *out++ = static_cast<char>(length);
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
        out += length;
    }
    chunks_.back().used += static_cast<std::size_t>(out - first);
    ++count_;
    return {};
}

PayerRecordBlocks::BlockRange PayerRecordBlocks::Blocks() const { return BlockRange(*this); }

std::size_t PayerRecordBlocks::BlockRange::size() const {
    return (records_->count_ + kRecordsPerBlock - 1) / kRecordsPerBlock;
}

PayerRecordBlocks::BlockRange::Iterator PayerRecordBlocks::BlockRange::begin() {
    Iterator first(this, 0);
    if (records_->count_ > 0) first.Unpack();
    return first;
}

PayerRecordBlocks::BlockRange::Iterator& PayerRecordBlocks::BlockRange::Iterator::operator++() {
    done_ += static_cast<std::uint32_t>(block_.size() / kRecordLength);
    if (done_ < range_->records_->count_) Unpack();
    return *this;
}

void PayerRecordBlocks::BlockRange::Iterator::Unpack() {
    const std::vector<Chunk>& chunks = range_->records_->chunks_;
    if (!range_->room_) {
        range_->room_ = std::make_unique_for_overwrite<char[]>(kBlockRoom);
    }
    char* const room = range_->room_.get();
    const std::size_t count =
        std::min<std::size_t>(kRecordsPerBlock, range_->records_->count_ - done_);
    for (std::size_t n = 0; n < count; ++n) {
        if (at_ == chunks[chunk_].used) {
            ++chunk_;
            at_ = 0;
        }
        at_ += UnpackRecord(chunks[chunk_].memory.Data() + at_, room + n * kRecordLength);
    }
    block_ = std::span<const char>(room, count * kRecordLength);
}

}  // namespace pko
