/*
 * Runs tables of good and damaged Russian bank details through three checks of single numbers and
 * through the check of a whole payer record. The first two tests pass plain strings and compare a
 * yes or no. The last one fills a PayerRecord and compares which fields are reported, in which
 * order, and the wording of the first problem. The tests share no state, so a row can be added to
 * one table without touching the others.
 */
#include "payers/bank_checks.h"

#include <gtest/gtest.h>

namespace pko {
namespace {

// A plain sum of digits would miss the swapped pair, since 8 and 3 trading places leave it
// unchanged; the digits have to be weighted by position. Changing just the 12th digit leaves the
// first eleven right, so that row fails only if the second check digit is compared too.
TEST(InnCheckDigitsTest, AgreeForRealNumbersOnly) {
    const struct {
        const char* inn;
        bool valid;
    } cases[] = {
        {"7707083893", true},     // Сбербанк
        {"7728168971", true},     // Альфа-Банк
        {"7702070139", true},     // ВТБ
        {"500100732259", true},   // a person: both check digits
        {"7707083894", false},    // the check digit changed
        {"7707038893", false},    // two digits swapped
        {"500100732269", false},  // the 11th digit wrong, the 12th as before
        {"500100732258", false},  // the 12th digit wrong
        {"77070838931", false},   // 11 digits
        {"770708389", false},     // 9 digits
        {"77070838a3", false},   {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(InnCheckDigitsAgree(c.inn), c.valid) << c.inn;
}

// The key ties an account to one bank: 40702810563000001234 agrees with БИК 042809679 and is
// refused with 044525225, though its own digits are the same.
TEST(AccountControlKeyTest, AgreesWithItsBank) {
    const struct {
        const char* account;
        const char* bik;
        // Picks which of the two functions gets the row; the other is not tried on it.
        bool settlement;  // else correspondent
        bool valid;
    } cases[] = {
        {"30101810400000000225", "044525225", false, true},  // Сбербанк, Москва
        {"30101810700000000679", "042809679", false, true},  // Сбербанк, Тверь
        {"30101810700000000187", "044525187", false, true},  // ВТБ
        {"30101810200000000593", "044525593", false, true},  // Альфа-Банк
        {"30101810500000000653", "044030653", false, true},  // Сбербанк, Петербург
        {"30101810500000000653", "042809679", false, false},  // another bank's
        {"30101810400000000226", "044525225", false, false},
        {"40702810563000001234", "042809679", true, true},
        {"40702810800000012345", "044525593", true, true},
        {"40702810563000001234", "044525225", true, false},  // the right account, another bank
        {"40702810563000001235", "042809679", true, false},
        {"4070281056300000123", "042809679", true, false},  // 19 digits
        {"40702810563000001234", "04280967", true, false},  // a short БИК
    };
    for (const auto& c : cases) {
        // The same account stands in several rows, so a failure needs both this trace and the БИК
        // printed below to point to its row.
        SCOPED_TRACE(c.account);
        const bool agrees = c.settlement ? SettlementAccountAgrees(c.account, c.bik)
                                         : CorrespondentAccountAgrees(c.account, c.bik);
        EXPECT_EQ(agrees, c.valid) << c.bik;
    }
}

// Length is checked without a usable БИК, the key only with one: a БИК of 8 digits hides the wrong
// key of a 20-digit account, yet accounts "1" and "2" are still reported beside БИК "ABC". Blanks
// are forgiven around a number, not inside it.
TEST(CheckBankDetailsTest, NamesEachFieldABankWouldReject) {
    const struct {
        const char* name;
        const char* inn;
        const char* bik;
        const char* account;
        const char* correspondent;
        // Compared as a whole, so order counts: with everything wrong, 3 must come before 7, 8 and
        // 9.
        std::vector<std::size_t> fields;
        const char* reason;  // a part of the first problem's text
    } cases[] = {
        {"right",
         "7707083893",
         "042809679",
         "40702810563000001234",
         "30101810700000000679",
         {},
         ""},
        {"empty fields are not checked", "", "", "", "", {}, ""},
        {"blanks around numbers",
         " 500100732259 ",
         "042809679 ",
         " 40702810563000001234",
         "30101810700000000679",
         {},
         ""},
        {"wrong ИНН", "7707083894", "042809679", "", "", {7}, "ИНН: контрольная цифра"},
        {"ИНН of 11 digits", "77070838931", "", "", "", {7}, "а их 11"},
        {"letters in the ИНН", "77070 83893", "", "", "", {7}, "только цифры"},
        {"short БИК: accounts not held against it",
         "",
         "04280967",
         "40702810563000001235",
         "30101810400000000225",
         {8},
         "БИК: должно быть 9 цифр, а их 8"},
        {"settlement account of another bank",
         "",
         "044525225",
         "40702810563000001234",
         "",
         {3},
         "Р/Счет: счёт не сходится с БИК"},
        {"correspondent account of another bank",
         "",
         "042809679",
         "",
         "30101810500000000653",
         {9},
         "К/Счет: счёт не сходится с БИК"},
        {"short account",
         "",
         "042809679",
         "4070281056300000123",
         "",
         {3},
         "Р/Счет: должно быть 20 цифр, а их 19"},
        {"everything wrong", "1234567890", "ABC", "1", "2", {3, 7, 8, 9}, "Р/Счет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayerRecord payer;
        // The indexes set here are the numbers the expected lists use, so both must change
        // together.
        payer.fields[0] = "name";
        payer.fields[7] = c.inn;
        payer.fields[8] = c.bik;
        payer.fields[3] = c.account;
        payer.fields[9] = c.correspondent;
        const std::vector<BankDetailProblem> problems = CheckBankDetails(payer);
        std::vector<std::size_t> fields;
        for (const BankDetailProblem& problem : problems) fields.push_back(problem.field);
        EXPECT_EQ(fields, c.fields);
        // Calling front() on an empty vector is undefined, and rows without problems do get here.
        if (!problems.empty()) {
            EXPECT_NE(problems.front().reason.find(c.reason), std::string::npos)
                << problems.front().reason;
        }
    }
}

}  // namespace
}  // namespace pko
