/*
 * Tests a payer's ИНН, БИК and two accounts by shape and check digits alone, and words each fault
 * for the user. CheckBankDetails trims a field, passes over an empty one and tests its shape
 * before any arithmetic, since the sums mean something only for the right count of digits. The БИК
 * is judged before the accounts because its verdict decides whether their control keys are
 * compared at all.
 */
#include "payers/bank_checks.h"

#include <algorithm>
#include <array>
#include <span>

namespace pko {
namespace {

int Digit(char c) { return c - '0'; }

// A plain loop: an import runs it for every number of every payer.
bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The ИНН's check digit over its first weights.size() digits.
int InnDigit(std::string_view digits, std::span<const int> weights) {
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) sum += Digit(digits[i]) * weights[i];
    // The callers have made sure that `digits` is all digits and long enough for the weights. A
    // remainder of 10 does not fit one digit and counts as 0: for 5000000000 the sum is 5 * 2 =
    // 10, so the check digit is 0.
    return sum % 11 % 10;
}

// The 23 digits of a control key agree when the sum of their products with the weights
// 7, 1, 3 (repeated) ends in 0.
bool ControlKeyAgrees(std::string_view prefix, std::string_view account) {
    constexpr std::array<int, 3> kWeights = {7, 1, 3};
    int sum = 0;
    // The index runs on across both parts: a prefix of three digits uses up 7, 1, 3, so the
    // account starts at 7 again. Prefix 001 with an account of 1 and nineteen zeros gives 1 * 3 +
    // 1 * 7 = 10, which agrees.
    std::size_t i = 0;
    for (const std::string_view part : {prefix, account}) {
        for (const char c : part) sum += Digit(c) * kWeights[i++ % kWeights.size()];
    }
    return sum % 10 == 0;
}

bool IsAccount(std::string_view account, std::string_view bik) {
    return account.size() == 20 && bik.size() == 9 && AllDigits(account) && AllDigits(bik);
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// Why `number` is not `length` digits; empty when it is.
std::string ShapeProblem(std::string_view label, std::string_view number, std::size_t length) {
    // Digits first: past this test each byte is one digit, so size() is the count the user sees.
    if (!AllDigits(number)) return std::string(label) + ": в номере должны быть только цифры.";
    if (number.size() == length) return {};
    return std::string(label) + ": должно быть " + std::to_string(length) + " цифр, а их " +
           std::to_string(number.size()) + ".";
}

}  // namespace

bool InnCheckDigitsAgree(std::string_view digits) {
    if (!AllDigits(digits)) return false;
    if (digits.size() == 10) {
        constexpr std::array<int, 9> kWeights = {2, 4, 10, 3, 5, 9, 4, 6, 8};
        return InnDigit(digits, kWeights) == Digit(digits[9]);
    }
    if (digits.size() == 12) {
        // The twelfth digit is computed over the first eleven, the eleventh included. For
        // 100000000074: 1 * 7 gives 7, then 1 * 3 + 7 * 8 = 59, and 59 % 11 = 4.
        constexpr std::array<int, 10> kEleventh = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
        constexpr std::array<int, 11> kTwelfth = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
        return InnDigit(digits, kEleventh) == Digit(digits[10]) &&
               InnDigit(digits, kTwelfth) == Digit(digits[11]);
    }
    return false;
}

bool SettlementAccountAgrees(std::string_view account, std::string_view bik) {
    // The shape test must come first: substr throws when the БИК has fewer than six characters.
    return IsAccount(account, bik) && ControlKeyAgrees(bik.substr(6, 3), account);
}

bool CorrespondentAccountAgrees(std::string_view account, std::string_view bik) {
    if (!IsAccount(account, bik)) return false;
    const std::array<char, 3> prefix = {'0', bik[4], bik[5]};
    return ControlKeyAgrees(std::string_view(prefix.data(), prefix.size()), account);
}

std::vector<BankDetailProblem> CheckBankDetails(const PayerRecord& payer) {
    std::vector<BankDetailProblem> problems;
    const auto add = [&](std::size_t field, std::string reason) {
        if (!reason.empty()) problems.push_back({field, std::move(reason)});
    };

    if (const std::string_view inn = Trimmed(payer.fields[kInnField]); !inn.empty()) {
        if (!AllDigits(inn)) {
            add(kInnField, "ИНН: в номере должны быть только цифры.");
        } else if (inn.size() != 10 && inn.size() != 12) {
            add(kInnField, "ИНН: должно быть 10 цифр (у организации) или 12 (у человека), а их " +
                               std::to_string(inn.size()) + ".");
        } else if (!InnCheckDigitsAgree(inn)) {
            add(kInnField, "ИНН: контрольная цифра не сходится, в номере ошибка.");
        }
    }

    const std::string_view bik = Trimmed(payer.fields[kBikField]);
    if (!bik.empty()) add(kBikField, ShapeProblem("БИК", bik, 9));
    // False for an empty БИК too: the accounts are then checked for shape only, so a mistyped БИК
    // is not reported again as two wrong accounts.
    const bool bikRight = bik.size() == 9 && AllDigits(bik);

    struct Account {
        std::size_t field;
        const char* label;
        bool (*agrees)(std::string_view, std::string_view);
    };
    constexpr Account kAccounts[] = {
        {kAccountField, "Р/Счет", SettlementAccountAgrees},
        {kCorrespondentField, "К/Счет", CorrespondentAccountAgrees},
    };
    for (const Account& kind : kAccounts) {
        const std::string_view account = Trimmed(payer.fields[kind.field]);
        if (account.empty()) continue;
        std::string shape = ShapeProblem(kind.label, account, 20);
        if (!shape.empty()) {
            add(kind.field, std::move(shape));
        } else if (bikRight && !kind.agrees(account, bik)) {
            add(kind.field, std::string(kind.label) +
                                ": счёт не сходится с БИК по контрольному ключу, в счёте или "
                                "в БИК ошибка.");
        }
    }
    // The checks run in their own order, so the problems are put into field order here.
    std::sort(
        problems.begin(), problems.end(),
        [](const BankDetailProblem& a, const BankDetailProblem& b) { return a.field < b.field; });
    return problems;
}

}  // namespace pko
