/*
 * Builds small font files byte by byte and checks which bytes FontFileTable finds in them for a
 * given tag. FontFile lays out the directory and the tables, Write puts the result on disk, and
 * the lookup then reads it by name. Anything that is not a complete single font with that table
 * has to give nullopt.
 */
#include "form/font_file_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pko {
namespace {

struct Table {
    std::string tag;
    std::string bytes;
};

// Writes the most significant byte first, whatever the machine's own order: 0x00010000 in 4 bytes
// becomes 00 01 00 00.
void Append(std::string& out, std::uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// A font file's layout: the offset table, a record for each table, then the tables.
std::string FontFile(std::uint32_t version, const std::vector<Table>& tables) {
    std::string file;
    Append(file, version, 4);
    Append(file, static_cast<std::uint32_t>(tables.size()), 2);
    Append(file, 0, 6);  // the search fields, which a reader may ignore
    // The first table follows a 12-byte header and 16 bytes per record. For kTables, cmap starts
    // at 44 and head at 47, and the file ends at 62.
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
    for (const Table& table : tables) {
        file += table.tag;
        Append(file, 0, 4);  // checksum
        Append(file, offset, 4);
        Append(file, static_cast<std::uint32_t>(table.bytes.size()), 4);
        offset += static_cast<std::uint32_t>(table.bytes.size());
    }
    for (const Table& table : tables) file += table.bytes;
    return file;
}

void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// The lengths are given because the bytes hold zeros, where a plain literal would end. Keep head
// last: the cut-short cases rely on it.
const std::vector<Table> kTables = {{"cmap", std::string("\0\1\2", 3)},
                                    {"head", std::string("\0\1\0\0version 2.1", 15)}};

TEST(FontFileTableTest, ATableIsReadFromTheDirectoryOfEitherOutlineFormat) {
    for (const std::uint32_t version : {0x00010000U, 0x4F54544FU /* OTTO */}) {
        Write("font.ttf", FontFile(version, kTables));
        EXPECT_EQ(FontFileTable("font.ttf", "head"), kTables[1].bytes) << version;
        EXPECT_EQ(FontFileTable("font.ttf", "cmap"), kTables[0].bytes) << version;
    }
}

TEST(FontFileTableTest, NoTableWhereTheFileHoldsNoneOrIsNoSingleFont) {
    const std::string whole = FontFile(0x00010000, kTables);
    struct Case {
        const char* what;
        std::string bytes;
        const char* tag;
    };
    // The cut directory ends at byte 36, after head's tag and checksum but before its offset. The
    // cut table leaves 61 bytes where head needs 62.
    const Case cases[] = {
        {"a tag the file lacks", whole, "glyf"},
        {"a tag of another length", whole, "hea"},
        {"an empty file", "", "head"},
        {"a text file", "<fontconfig/>\n", "head"},
        {"a collection of fonts", FontFile(0x74746366 /* ttcf */, kTables), "head"},
        {"a directory cut short", whole.substr(0, 12 + 16 + 8), "head"},
        {"a table cut short", whole.substr(0, whole.size() - 1), "head"},
    };
    for (const Case& item : cases) {
        Write("font.ttf", item.bytes);
        EXPECT_EQ(FontFileTable("font.ttf", item.tag), std::nullopt) << item.what;
    }
    EXPECT_EQ(FontFileTable("missing.ttf", "head"), std::nullopt);
}

}  // namespace
}  // namespace pko
