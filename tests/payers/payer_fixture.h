#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "payers/payer_structure.h"

namespace pko::test {

// Each test works in a fresh directory of its own, the current directory while it runs.
class PayerDirectoryTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
};

// CP1251 of UTF-8 test text (which must convert).
std::string Ansi(std::string_view utf8);

// A payer whose name is `name` (UTF-8) and whose other fields are derived from it.
PayerRecord SamplePayer(std::string_view name);

// Writes the payer table (creating "attr" as the dialogs do) holding `payers` after what it
// holds already.
void AppendPayers(const std::vector<PayerRecord>& payers);

// The bytes of a new empty table of `structure` (structure-file lines, CR LF each) as the
// engine creates it, up to where its first record begins; makes "attr" for it.
std::string NewTableHeader(std::string_view structure);

// Writes the payer table in another program's structure: one character field of 10 bytes,
// one record holding "Ivanov".
void WriteTableOfAnotherStructure();

// Every record of the payer table: its ten field texts as the engine returns them, CP1251.
std::vector<PayerRecord> ReadPayers();

}  // namespace pko::test
