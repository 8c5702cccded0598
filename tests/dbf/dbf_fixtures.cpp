/*
 * Builds the test data for the table tests: CP866 texts, the payer structure and whole table
 * images assembled without the table engine, so that the engine is checked against independent
 * bytes. TableImage derives its lengths from the field list, and Bytes puts header, descriptors
 * and records together.
 */
#include "tests/dbf/dbf_fixtures.h"

#include <stdexcept>

#include "text/code_pages.h"

namespace pko::test {

// Goes through CP1251 to reach the OEM page, and throws if either step loses a character, so a bad
// literal cannot pass as test data.
std::string Cp866(std::string_view utf8) {
    const CodePageResult ansi = Utf8ToCp1251(utf8);
    const CodePageResult oem = AnsiToOemText(ansi.text);
    if (!ansi.Ok() || !oem.Ok()) throw std::runtime_error("fixture text not in CP866");
    return oem.text;
}

std::vector<std::string> PayerStructureLines() {
    const char* const lines[] = {
        "Покупатель  ,065,000,C,___", "Адрес       ,065,000,C,___", "Телефон     ,016,000,C,___",
        "Расчет_счет ,021,000,C,___", "Банк        ,050,000,C,___", "Банк        ,102,000,C,___",
        "Банк        ,096,000,C,___", "ИНН_покуп.  ,062,000,C,___", "Код_ОКОНХ   ,065,000,C,___",
        "Код_ОКПО    ,065,000,C,___",
    };
    std::vector<std::string> result;
    for (const char* line : lines) result.push_back(Cp866(line));
    return result;
}

// Writes the low byte first: 354 in two bytes becomes 62 01 (hex). The string is not extended;
// at() throws if the number does not fit inside it.
void PutNumber(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k) {
        bytes.at(at + k) = static_cast<char>((value >> (8 * k)) & 0xFFu);
    }
}

std::string ThousandByteRecords(std::uint32_t count) {
    TableImage image;
    // 3 * 255 + 234 = 999, and the flag makes 1000.
    image.fields = {{"NAME", 'C', 255}, {"MORE", 'C', 255}, {"REST", 'C', 255}, {"TAIL", 'C', 234}};
    for (std::uint32_t k = 0; k < count; ++k) {
        std::string record = (k % 7 == 0 ? "*old " : " old ") + std::to_string(k);
        record.resize(image.RecordLength(), '\0');
        image.records.push_back(std::move(record));
    }
    return image.Bytes();
}

std::uint16_t TableImage::HeaderLength() const {
    // One closing byte follows the descriptors, where the tables DbfTable creates have two. Two
    // fields give 32 + 64 + 1 = 97.
    return static_cast<std::uint16_t>(kHeaderSize + kDescriptorSize * fields.size() + 1);
}

std::uint16_t TableImage::RecordLength() const {
    std::size_t length = 1;
    for (const Field& field : fields) length += field.length;
    return static_cast<std::uint16_t>(length);
}

std::string TableImage::Bytes() const {
    std::string bytes(kHeaderSize, '\0');
    bytes[0] = 0x03;
    PutNumber(bytes, 4, static_cast<std::uint32_t>(records.size()), 4);
    PutNumber(bytes, 8, HeaderLength(), 2);
    PutNumber(bytes, 10, RecordLength(), 2);
    for (const Field& field : fields) {
        std::string descriptor(kDescriptorSize, '\0');
        // Replaces as many bytes as the name has, so the descriptor keeps its size and the rest of
        // the name stays NUL.
        descriptor.replace(0, field.name.size(), field.name);
        descriptor[11] = field.type;
        descriptor[16] = static_cast<char>(field.length);
        bytes += descriptor;
    }
    bytes += kHeaderEnd;
    for (const std::string& record : records) {
        // A record of the wrong size would shift the ones after it, so the mistake is reported
        // here.
        if (record.size() != RecordLength()) throw std::logic_error("fixture record length");
        bytes += record;
    }
    bytes += kEndOfFile;
    return bytes;
}

}  // namespace pko::test
