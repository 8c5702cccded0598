/*
 * Checks how payer lists are written to CSV and read back, at three levels: the export and import
 * commands on real files, ParsePayersCsv on bytes in memory, and PayerCsvReader fed piece by
 * piece. The command tests name files relative to the current directory, and the payer table lies
 * there too, so moving into a new directory gives an import a place without a table. Refusals are
 * judged by a part of the message and, for the commands, by the exit code and by what is left on
 * disk. The literals here are UTF-8, while expected records hold the one-byte text that test::Ansi
 * makes.
 */
#include "payers/payers_batch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "payer_fixture.h"
#include "payers/payer_csv.h"
#include "payers/payer_export.h"
#include "payers/payer_table.h"

namespace pko {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;
namespace fs = std::filesystem;

constexpr char kHeader[] = "Предприятие,Адрес,Телефон,Р/Счет,Банк,Банк 2,Банк 3,ИНН,БИК,К/Счет\r\n";

class PayersCsvTest : public test::PayerDirectoryTest {};

// One plain payer, one whose values need quoting (quotes, a comma, a line break), and one whose
// name ends in blanks, which do not survive the export.
std::vector<PayerRecord> Payers() {
    PayerRecord quoted = test::SamplePayer("ООО \"Ромашка\", филиал");
    quoted.fields[1] = test::Ansi("Тверь,\nдом 2");
    PayerRecord blanks = test::SamplePayer("ИП Петров   ");
    return {test::SamplePayer("Альфа"), quoted, blanks};
}

TEST_F(PayersCsvTest, ExportWritesEveryPayerAndImportReadsThemBack) {
    test::AppendPayers(Payers());
    std::ostringstream err;
    ASSERT_EQ(RunPayersExport("payers.csv", err), 0) << err.str();
    const std::string csv = ReadFileBytes("payers.csv");
    // Columns 3 to 10 of a sample payer, the same for all three rows; the two empty values are the
    // second and third bank.
    const std::string rest =
        ",8-4822-123456,40702810563000001234,ПАО Сбербанк,,,7707083893,042809679,"
        "30101810700000000679\r\n";
    // A value is quoted when it holds a comma, a quote or a line break, and a quote inside it is
    // doubled. The LF inside the address stays a bare LF, though rows end in CR LF. The third name
    // comes out without its trailing blanks.
    EXPECT_EQ(csv, std::string(kHeader) + "Альфа,\"г. Тверь, ул. Советская, 1\"" + rest +
                       "\"ООО \"\"Ромашка\"\", филиал\",\"Тверь,\nдом 2\"" + rest +
                       "ИП Петров,\"г. Тверь, ул. Советская, 1\"" + rest);

    // Into a directory without a table: "attr", the structure file and the table are made.
    fs::create_directory("other");
    // The table's path is relative, so from here on the commands and ReadPayers work on a table of
    // their own, and the exported file is one level up.
    fs::current_path("other");
    ASSERT_EQ(RunPayersImport("../payers.csv", err), 0) << err.str();
    EXPECT_TRUE(fs::exists(kPayerStructureFile));
    std::vector<PayerRecord> expected = Payers();
    expected[2].fields[0] = test::Ansi("ИП Петров");
    EXPECT_EQ(test::ReadPayers(), expected);

    // A second import appends, after backing the table up.
    const std::string before = ReadFileBytes(kPayerTableName);
    ASSERT_EQ(RunPayersImport("../payers.csv", err), 0) << err.str();
    // The backup has to hold the table as it was before the second import, not after it. The same
    // three payers are then added again, 3 + 3 = 6, since an import does not drop duplicates.
    EXPECT_EQ(ReadFileBytes(kPayerBackupName), before);
    EXPECT_EQ(test::ReadPayers().size(), 6u);
}

// One malformed file: the body follows the header, and the message must name the line and the
// reason.
struct BadCsv {
    const char* name;
    std::string body;  // after the header line
    std::size_t line;
    const char* reason;  // a part of the message
};

TEST_F(PayersCsvTest, BadFileIsRefusedWholeAtItsFirstBadLine) {
    const BadCsv cases[] = {
        {"eleven columns", "A\r\nB,,,,,,,,,,x\r\nC,,,,,,,,,,y\r\n", 3, "больше десяти"},
        {"too long for the field", "A\r\n,,1234567890123456\r\n", 3, "Телефон"},
        {"no CP866 character", "A\r\n\r\nБанк™ лучший\r\n", 4, "«™»"},
        {"outside CP1251 too", "A,\"многострочный\nадрес\"\r\nBą\r\n", 4, "«ą»"},
        {"malformed UTF-8", "A\r\n\xC3\x28\r\n", 3, "не UTF-8"},
        {"a surrogate", "A\r\nB\xED\xA0\x80\r\n", 3, "не UTF-8"},
        {"an overlong form", "A\r\n\r\nB\xE0\x80\xAF\r\n", 4, "не UTF-8"},
        {"beyond U+10FFFF", "A\r\n,\xF4\x90\x80\x80\r\n", 3, "не UTF-8"},
        {"stray quote", "A\r\nООО \"Бета\"\r\n", 3, "кавычка"},
        {"unclosed quote", "A\r\n\"Бета,\r\n", 3, "кавычка"},
    };
    // A table must exist beforehand: the checks below compare its bytes after each refusal and
    // look for a backup, which would show that the import had begun to write.
    test::AppendPayers({test::SamplePayer("Альфа")});
    const std::string table = ReadFileBytes(kPayerTableName);
    for (const BadCsv& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("bad.csv", kHeader + c.body);
        std::ostringstream err;
        EXPECT_EQ(RunPayersImport("bad.csv", err), 1);
        const std::string message = err.str();
        EXPECT_NE(message.find("«bad.csv», строка " + std::to_string(c.line) + ":"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(ReadFileBytes(kPayerTableName), table);
        EXPECT_FALSE(fs::exists(kPayerBackupName));
    }
}

TEST_F(PayersCsvTest, RefusedFilesCreateNothingAndAnEmptyTableExportsItsHeader) {
    WriteFileBytes("plain.csv", "Альфа,Тверь\r\n");
    // The stream gathers the messages of all the calls in this test, so each check looks for text
    // that belongs to its own call.
    std::ostringstream err;
    EXPECT_EQ(RunPayersImport("plain.csv", err), 1);
    EXPECT_NE(err.str().find("строка 1: первой строкой должен идти заголовок"), std::string::npos)
        << err.str();
    EXPECT_EQ(RunPayersImport("missing.csv", err), 1);
    EXPECT_NE(err.str().find("«missing.csv»"), std::string::npos) << err.str();
    EXPECT_EQ(RunPayersExport("out.csv", err), 1);
    EXPECT_NE(err.str().find("«attr/yb_clt.dbf»"), std::string::npos) << err.str();
    // A refusal must come before anything is created: neither the table's directory nor an export
    // file may be left behind.
    EXPECT_FALSE(fs::exists("attr"));
    EXPECT_FALSE(fs::exists("out.csv"));

    // A header with a byte order mark, short rows and blank lines.
    WriteFileBytes("short.csv", "\xEF\xBB\xBF" + std::string(kHeader) + "\n\nАльфа,Тверь\n");
    ASSERT_EQ(RunPayersImport("short.csv", err), 0) << err.str();
    PayerRecord expected;
    expected.fields[0] = test::Ansi("Альфа");
    expected.fields[1] = test::Ansi("Тверь");
    EXPECT_EQ(test::ReadPayers(), std::vector<PayerRecord>{expected});
}

struct CheckedCsv {
    const char* name;
    std::string row;
    const char* fault;  // a part of the message; empty: imported
    bool forcible;      // --force imports it anyway
};

// The ИНН, БИК and accounts are checked as "Ввести" checks them; numbers a spreadsheet has
// mangled are refused whatever the options.
TEST_F(PayersCsvTest, ImportChecksTheNumbersAndNeverTakesOnesASpreadsheetMangled) {
    // Columns 5 to 10. The account's check takes in the last three digits of the БИК: 679 followed
    // by the twenty digits of the account, weighted 7, 1, 3 in turn, must sum to a multiple of
    // ten. The account ending in 1234 does; the one ending in 1235 is one over.
    const std::string rest = ",ПАО Сбербанк,,,7707083893,042809679,30101810700000000679\r\n";
    // The ten-digit ИНН 7707083893 is right because its first nine digits, weighted 2, 4, 10, 3,
    // 5, 9, 4, 6, 8, sum to 267, and 267 modulo 11 is 3, its last digit; with a final 4 it fails.
    // The colon and the slash are the ASCII neighbours of 9 and 0, so a digit test with a bound
    // off by one would let them through.
    const CheckedCsv cases[] = {
        {"right numbers", "Альфа,,,40702810563000001234" + rest, "", true},
        {"account in exponent form", "Альфа,,,4.0702810938E+019" + rest,
         "Р/Счет: «4.0702810938E+019» записан в экспоненциальной форме", false},
        {"БИК with a decimal tail",
         "Альфа,,,40702810563000001234,ПАО Сбербанк,,,7707083893,42809679.0,"
         "30101810700000000679\r\n",
         "БИК: «42809679.0» записан как число", false},
        {"БИК without its leading zero",
         "Альфа,,,40702810563000001234,ПАО Сбербанк,,,7707083893,42809679,"
         "30101810700000000679\r\n",
         "БИК: «42809679» короче на одну цифру", false},
        {"ИНН with a wrong check digit",
         "Альфа,,,40702810563000001234,ПАО Сбербанк,,,7707083894,042809679,"
         "30101810700000000679\r\n",
         "ИНН: контрольная цифра не сходится", true},
        {"account not matching the БИК", "Альфа,,,40702810563000001235" + rest,
         "Р/Счет: счёт не сходится с БИК", true},
        // Nine characters, but not nine digits: no zero was dropped, the value is only wrong.
        {"ИНН of nine with a colon amid the digits",
         "Альфа,,,40702810563000001234,ПАО Сбербанк,,,770:08389,042809679,"
         "30101810700000000679\r\n",
         "ИНН: ", true},
        {"ИНН of nine ending in a slash",
         "Альфа,,,40702810563000001234,ПАО Сбербанк,,,77070838/,042809679,"
         "30101810700000000679\r\n",
         "ИНН: ", true},
    };
    for (const CheckedCsv& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool force : {false, true}) {
            // Each run starts without a table, so the count of payers and the check that no table
            // exists do not depend on the run before.
            fs::remove_all("attr");
            WriteFileBytes("in.csv", kHeader + std::string("Бета\r\n") + c.row);
            std::ostringstream err;
            std::ostringstream out;
            // Force lifts a refusal just for the forcible faults: a wrong ИНН check digit gives 1
            // without force and 0 with it, while an account in exponent form gives 1 both times.
            const bool refused = *c.fault != '\0' && !(force && c.forcible);
            EXPECT_EQ(RunPayersImport("in.csv", err, force, &out), refused ? 1 : 0) << err.str();
            if (refused) {
                EXPECT_NE(err.str().find("«in.csv», строка 3: " + std::string(c.fault)),
                          std::string::npos)
                    << err.str();
                EXPECT_FALSE(fs::exists(kPayerTableName));
            } else {
                // Бета and the checked row.
                EXPECT_EQ(test::ReadPayers().size(), 2u);
            }
        }
    }
}

TEST_F(PayersCsvTest, ImportSaysHowManyPayersItAddedAndHowManyTheTableHeld) {
    test::AppendPayers({test::SamplePayer("Альфа"), test::SamplePayer("Бета")});
    // The same name and ИНН, blanks aside; the same name with another ИНН; a new name.
    WriteFileBytes("in.csv", kHeader + std::string("Альфа  ,,,,,,, 7707083893,,\r\n"
                                                   "Бета,,,,,,,7728168971,,\r\n"
                                                   "Гамма,,,,,,,7707083893,,\r\n"));
    std::ostringstream err;
    std::ostringstream out;
    ASSERT_EQ(RunPayersImport("in.csv", err, false, &out), 0) << err.str();
    EXPECT_EQ(out.str(),
              "Из файла «in.csv» добавлено плательщиков: 3; из них уже были в таблице (то же "
              "название и ИНН): 1.\n");
    // The payer counted as already held is added all the same: 2 + 3 = 5. The count informs and
    // does not filter.
    EXPECT_EQ(test::ReadPayers().size(), 5u);
}

struct SpreadsheetCsv {
    const char* name;
    std::string bytes;
};

// The same two payers as spreadsheets save them: ";" or ",", Windows-1251 or UTF-8 with or
// without a byte order mark, values quoted where they must be or everywhere.
TEST_F(PayersCsvTest, SpreadsheetFilesImportInEitherSeparatorAndEncoding) {
    const std::string semicolonHeader =
        "Предприятие;Адрес;Телефон;Р/Счет;Банк;Банк 2;Банк 3;ИНН;БИК;К/Счет\r\n";
    // The address with ";" has to be quoted here and the one with a comma need not be; in
    // commaRows it is the other way round. The second row stops after three values, so its other
    // seven fields stay empty.
    const std::string semicolonRows =
        "ООО «Ромашка» — филиал…;Тверь, дом 2;;40702810563000001234;;;;7707083893;042809679;"
        "30101810700000000679\r\n"
        "\"ИП \"\"Петров\"\"\";\"Тверь; дом 3\";8-4822-1\r\n";
    const std::string quotedEverywhere =
        "\"ООО «Ромашка» — филиал…\";\"Тверь, дом 2\";\"\";\"40702810563000001234\";\"\";\"\";\"\";"
        "\"7707083893\";\"042809679\";\"30101810700000000679\"\r\n"
        "\"ИП \"\"Петров\"\"\";\"Тверь; дом 3\";\"8-4822-1\"\r\n";
    const std::string commaRows =
        "ООО «Ромашка» — филиал…,\"Тверь, дом 2\",,40702810563000001234,,,,7707083893,042809679,"
        "30101810700000000679\n"
        "\"ИП \"\"Петров\"\"\",Тверь; дом 3,8-4822-1\n";
    // CP1251 holds the typographic characters, so these convert whole.
    const std::string cp1251Semicolons = test::Ansi(semicolonHeader + semicolonRows);
    const SpreadsheetCsv files[] = {
        {"; and Windows-1251", cp1251Semicolons},
        {"; and Windows-1251, quoted everywhere", test::Ansi(semicolonHeader + quotedEverywhere)},
        {", and Windows-1251", test::Ansi(std::string(kHeader) + commaRows)},
        {"; and UTF-8", semicolonHeader + semicolonRows},
        {"; and UTF-8 with a byte order mark", "\xEF\xBB\xBF" + semicolonHeader + semicolonRows},
        {", and UTF-8 with a byte order mark", "\xEF\xBB\xBF" + std::string(kHeader) + commaRows},
    };
    PayerRecord romashka;
    // Typographic characters are replaced on reading: « and » become a straight quote, the dash a
    // hyphen, and the ellipsis three full stops. One character can thus become three, which counts
    // against the field's length.
    romashka.fields[0] = test::Ansi("ООО \"Ромашка\" - филиал...");
    romashka.fields[1] = test::Ansi("Тверь, дом 2");
    romashka.fields[3] = "40702810563000001234";
    romashka.fields[7] = "7707083893";
    romashka.fields[8] = "042809679";
    romashka.fields[9] = "30101810700000000679";
    PayerRecord petrov;
    petrov.fields[0] = test::Ansi("ИП \"Петров\"");
    petrov.fields[1] = test::Ansi("Тверь; дом 3");
    petrov.fields[2] = "8-4822-1";
    for (const SpreadsheetCsv& file : files) {
        SCOPED_TRACE(file.name);
        const ParsedPayers parsed = ParsePayersCsv(file.bytes);
        // The text after the macro is evaluated just when the assertion fails, that is when there
        // is an error to dereference.
        ASSERT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->reason;
        EXPECT_EQ(parsed.payers, (std::vector<PayerRecord>{romashka, petrov}));
    }

    // One of the files also goes through the whole command, to show that the parsed records come
    // back unchanged from the table.
    WriteFileBytes("excel.csv", cp1251Semicolons);
    std::ostringstream err;
    ASSERT_EQ(RunPayersImport("excel.csv", err), 0) << err.str();
    EXPECT_EQ(test::ReadPayers(), (std::vector<PayerRecord>{romashka, petrov}));
}

TEST_F(PayersCsvTest, RefusedHeaderNamesTheSeparatorAndEncodingFound) {
    // The message must tell the user what was detected, since a wrong separator or encoding is a
    // likely cause of an unknown header. The second header holds both separators, and the comma is
    // the one named.
    const struct {
        const char* name;
        std::string bytes;
        const char* found;
    } cases[] = {
        {"Windows-1251 with ;", test::Ansi("Название;Адрес\r\nАльфа;Тверь\r\n"),
         "разделитель «;», кодировка Windows-1251"},
        {"UTF-8 with ,", "Название,Адрес;x\r\n", "разделитель «,», кодировка UTF-8"},
        {"no separator", "\xEF\xBB\xBFАльфа\r\n", "нет ни «;», ни «,», кодировка UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedPayers parsed = ParsePayersCsv(c.bytes);
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->line, 1u);
        EXPECT_NE(parsed.error->reason.find("заголовок"), std::string::npos);
        EXPECT_NE(parsed.error->reason.find(c.found), std::string::npos) << parsed.error->reason;
    }
    // A quote closed before something other than the file's own separator.
    const ParsedPayers stray =
        ParsePayersCsv(test::Ansi("Предприятие;Адрес;Телефон;Р/Счет;Банк;Банк 2;Банк 3;ИНН;"
                                  "БИК;К/Счет\r\n\"Альфа\",Тверь\r\n"));
    ASSERT_TRUE(stray.error);
    EXPECT_EQ(stray.error->line, 2u);
    EXPECT_NE(stray.error->reason.find("не разделитель «;»"), std::string::npos)
        << stray.error->reason;
}

}  // namespace
}  // namespace pko

namespace pko {
namespace {

// The reader takes a file in pieces split anywhere, even inside a quoted value, a CR LF or a
// character: every split gives what the whole file gives, refusals and their lines included.
TEST(PayerCsvReaderTest, PiecesSplitAnywhereReadAsTheWholeFile) {
    // Two of these cannot be settled before the file ends: the first closes with a CR that an LF
    // might still follow, and the last has a quote that later bytes might still close. The second
    // covers the byte order mark, the ";" separator, typographic characters and the formula
    // apostrophe.
    const std::string files[] = {
        std::string(kHeader) + "\"ООО \"\"Ромашка\"\", филиал\",\"Тверь,\r\nдом 2\"\r\n\r\nБета\r",
        "\xEF\xBB\xBFПредприятие;Адрес;Телефон;Р/Счет;Банк;Банк 2;Банк 3;ИНН;БИК;К/Счет\n"
        "«Альфа» — Тверь…;'=1+1\n",
        std::string(kHeader) + "А\r\n\"Бета,\r\n",
    };
    for (const std::string& file : files) {
        const ParsedPayers whole = ParsePayersCsv(file);
        // Pieces of one byte cut every CR LF, doubled quote and multi-byte character; 2 and 7 move
        // the cuts to other places.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
            SCOPED_TRACE(piece);
            std::vector<PayerRecord> payers;
            // Returning an empty optional accepts the payer and lets the reading go on.
            PayerCsvReader reader([&](const PayerRecord& payer, std::size_t) {
                payers.push_back(payer);
                return std::optional<std::string>();
            });
            for (std::size_t at = 0; at < file.size(); at += piece) {
                // substr shortens the last piece to what is left of the file.
                reader.Feed(std::string_view(file).substr(at, piece));
            }
            // Finish has to come before the results are looked at: a last row without its line end
            // and an unclosed quote are dealt with there.
            reader.Finish();
            // Both sides must agree on whether there is an error before either one is
            // dereferenced.
            ASSERT_EQ(reader.Error().has_value(), whole.error.has_value());
            if (whole.error) {
                EXPECT_EQ(reader.Error()->line, whole.error->line);
                EXPECT_EQ(reader.Error()->reason, whole.error->reason);
            } else {
                EXPECT_EQ(payers, whole.payers);
            }
        }
    }
}

// The values at the edges of what a row holds: quotes, the formula apostrophe, the longest
// text a field takes, an empty row.
TEST(PayerCsvReaderTest, ValuesAtTheirEdgesReadExactly) {
    struct Case {
        const char* name;
        std::string rows;                // after the header
        std::vector<std::string> names;  // the first field of each payer, UTF-8
        std::string address;             // the second field of the first payer
    };
    const auto repeated = [](std::string_view text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    // The first field takes 64 characters.
    const std::string zhe63 = repeated("Ж", 63);
    // 21 ellipses become 63 full stops, so one more letter fills the field and two overfill it.
    const std::string ellipses = repeated("…", 21);
    // The apostrophe is taken off before "=" and "-" but stays before a letter, and also before an
    // en dash, although that dash itself is then read as a hyphen. A row that is just an empty
    // quoted value counts as a blank line, whereas an empty quoted name followed by another value
    // is a payer.
    const Case cases[] = {
        {"doubled quotes", "\"a\"\"b\"\"\",\"\"\"\"\r\n", {"a\"b\""}, "\""},
        {"formula apostrophe", "'=1+1,\"'-2\"\r\n", {"=1+1"}, "-2"},
        {"an apostrophe before text or a dash", "'a,'–1\r\n", {"'a"}, "'-1"},
        {"a lone apostrophe", "','\r\n'\n", {"'", "'"}, "'"},
        {"an empty quoted row is an empty line", "\"\"\r\nА\r\n", {"А"}, ""},
        {"an empty quoted value", "\"\",x\r\n", {""}, "x"},
        {"a doubled quote filling the field", "\"" + zhe63 + "\"\"\"\r\n", {zhe63 + "\""}, ""},
        {"ellipses filling the field", ellipses + "Ж,b\r\n", {repeated("...", 21) + "Ж"}, "b"},
        {"a number sign and quotes", "№ 5 «Б»,\"„ц“\"\n", {"№ 5 \"Б\""}, "\"ц\""},
        {"a line break in quotes", "\"a\r\nb\",c\r\nd\r\n", {"a\r\nb", "d"}, "c"},
        {"the last row without its line end", "a,b\r\nc,", {"a", "c"}, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedPayers parsed = ParsePayersCsv(kHeader + c.rows);
        ASSERT_FALSE(parsed.error) << parsed.error->reason;
        ASSERT_EQ(parsed.payers.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(parsed.payers[i].fields[0], test::Ansi(c.names[i]));
        }
        EXPECT_EQ(parsed.payers[0].fields[1], test::Ansi(c.address));
        // No row here has more than two values, so the last field must be empty.
        EXPECT_EQ(parsed.payers[0].fields[9], "");
    }
    // One past the field, by a doubled quote or an ellipsis, is refused on its line.
    for (const std::string& row : {"\"" + zhe63 + "Ж\"\"\"\r\n", ellipses + "ЖЖ\r\n"}) {
        // The inner parentheses make a std::string first; two character arrays cannot be added.
        const ParsedPayers parsed = ParsePayersCsv(kHeader + ("a\r\n" + row));
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->line, 3u);
        EXPECT_NE(parsed.error->reason.find("длиннее 64"), std::string::npos)
            << parsed.error->reason;
    }
}

// What a reader keeps is bounded: a row that never ends is refused once it passes the
// longest a payer's row can be, long before the file ends.
TEST(PayerCsvReaderTest, ARowLongerThanAnyPayersIsRefused) {
    PayerCsvReader reader(
        [](const PayerRecord&, std::size_t) { return std::optional<std::string>(); });
    ASSERT_TRUE(reader.Feed(kHeader));
    ASSERT_TRUE(reader.Feed("\"a"));
    const std::string block(4096, 'x');
    std::size_t fed = 0;
    while (reader.Feed(block) && fed < 10 * PayerCsvReader::kMaxRowBytes) fed += block.size();
    ASSERT_TRUE(reader.Error());
    // The refusal must come no later than the block that takes the row past the limit.
    EXPECT_LE(fed, PayerCsvReader::kMaxRowBytes);
    EXPECT_EQ(reader.Error()->line, 2u);
}

// A file far larger than any list of payers is refused at once, without being read (a sparse
// file stands for a large one); a stream is refused once it passes the limit.
TEST_F(PayersCsvTest, AnOversizedFileIsRefusedWithoutBeingRead) {
    {
        // The inner block closes the stream, so the header is on disk before the file is resized.
        std::ofstream sparse("huge.csv", std::ios::binary);
        sparse << kHeader;
    }
    // One byte over the limit; the added part reads as zeros.
    fs::resize_file("huge.csv", kMaxPayerCsvBytes + 1);
    std::ostringstream err;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunPayersImport("huge.csv", err), 1);
    // The time bound tells a refusal by size from one that comes after reading the contents.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(err.str().find("больше 256 МБ"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(kPayerDirectory));
}

// A spreadsheet would run a value that begins like a formula: the spreadsheet export keeps
// it text with an apostrophe, which the import takes off again.
TEST_F(PayersCsvTest, FormulasAreKeptTextInTheSpreadsheetExportAndComeBackWhole) {
    std::vector<PayerRecord> payers;
    // The first five begin with a character that may start a formula. The last already begins with
    // an apostrophe, followed by plain text, and must get neither a second one on export nor lose
    // its own on import.
    for (const char* value : {"=1+1", "+7 4822 123456", "-5", "@SUM(A1)", "\tтаб", "'уже"}) {
        PayerRecord payer = test::SamplePayer("Альфа");
        payer.fields[0] = test::Ansi(value);
        // Cut to the 15 characters a phone may have; the text is one byte a character by now, so
        // the cut cannot split a letter.
        payer.fields[2] = test::Ansi(value).substr(0, 15);
        payers.push_back(payer);
    }
    test::AppendPayers(payers);
    std::ostringstream err;
    ASSERT_EQ(RunPayersExport("excel.csv", err, PayerCsvDialect::kSpreadsheet), 0) << err.str();
    const std::string excel = ReadFileBytes("excel.csv");
    // The CR LF before and the separator after show that the value opens its row and is written
    // without quotes.
    EXPECT_NE(excel.find("\r\n'=1+1;"), std::string::npos);
    EXPECT_NE(excel.find("\r\n'-5;"), std::string::npos);
    EXPECT_NE(excel.find("\r\n'@SUM(A1);"), std::string::npos);
    EXPECT_NE(excel.find(test::Ansi("\r\n'уже;")), std::string::npos)
        << "no apostrophe before text";
    ASSERT_EQ(RunPayersExport("plain.csv", err), 0) << err.str();
    EXPECT_NE(ReadFileBytes("plain.csv").find("\r\n=1+1,"), std::string::npos)
        << "the UTF-8 export writes values as they are";

    fs::create_directory("other");
    fs::current_path("other");
    // The apostrophes added by the export must be gone again, so the records have to equal the
    // originals in every field.
    ASSERT_EQ(RunPayersImport("../excel.csv", err), 0) << err.str();
    EXPECT_EQ(test::ReadPayers(), payers);
}

}  // namespace
}  // namespace pko
