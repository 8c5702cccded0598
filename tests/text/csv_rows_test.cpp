#include "text/csv_rows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace pko {
namespace {

std::vector<std::vector<std::string>> ReadAll(std::string_view csv, char separator,
                                              std::optional<std::string>& error) {
    CsvReader reader(csv, separator);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string_view> fields;
    std::size_t line = 0;
    while (reader.Next(fields, line, error)) {
        rows.emplace_back(fields.begin(), fields.end());
        if (error) break;
    }
    return rows;
}

// Fields are read eight bytes at a time: the byte that ends one, or a quote that makes it
// wrong, is found at every place of it.
TEST(CsvReaderTest, AFieldEndsAtItsFirstSpecialByteWhereverItStands) {
    for (const char separator : {',', ';'}) {
        for (std::size_t at = 0; at <= 20; ++at) {
            SCOPED_TRACE(std::string(1, separator) + " at " + std::to_string(at));
            const std::string before(at, 'a');
            const std::string after(13, 'b');
            std::optional<std::string> error;
            const std::string split = before + separator + after;
            EXPECT_EQ(ReadAll(split, separator, error),
                      (std::vector<std::vector<std::string>>{{before, after}}));
            EXPECT_FALSE(error);
            for (const std::string_view end : {"\n", "\r", "\r\n"}) {
                const std::string rows = before + std::string(end) + after;
                EXPECT_EQ(ReadAll(rows, separator, error),
                          (std::vector<std::vector<std::string>>{{before}, {after}}));
                EXPECT_FALSE(error);
            }
            ReadAll(before + '"' + after, separator, error);
            EXPECT_TRUE(error);
            // The other dialect's separator is a plain byte.
            const char other = separator == ',' ? ';' : ',';
            EXPECT_EQ(ReadAll(before + other + after, separator, error),
                      (std::vector<std::vector<std::string>>{{before + other + after}}));
        }
    }
}

// A field with doubled quotes is undone into room of the reader's; many of them in a row, and
// in the next row, each keep their own text.
TEST(CsvReaderTest, FieldsWithDoubledQuotesKeepTheirOwnText) {
    std::string csv;
    std::vector<std::vector<std::string>> expected(2);
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 40; ++k) {
            const std::string n = std::to_string(row) + "-" + std::to_string(k);
            if (k > 0) csv += ',';
            if (k % 3 == 2) {
                csv += "plain" + n;
                expected[row].push_back("plain" + n);
            } else {
                csv += "\"x\"\"" + n + "\"\"y, z\"";
                expected[row].push_back("x\"" + n + "\"y, z");
            }
        }
        csv += "\r\n";
    }
    std::optional<std::string> error;
    EXPECT_EQ(ReadAll(csv, ',', error), expected);
    EXPECT_FALSE(error);
}

}  // namespace
}  // namespace pko
