#include "payers/import_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "payers/bank_checks.h"

namespace pko {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    // Eight at a time, then a plain loop: it runs for every number of every payer of an
    // import. A byte is a digit when its high half is 3, and still is with 6 added (which
    // carries into no other byte while every high half is 3).
    constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0u;
    constexpr std::uint64_t kThrees = 0x3030303030303030u;
    constexpr std::uint64_t kSixes = 0x0606060606060606u;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((((word & kHighHalves) ^ kThrees) | (((word + kSixes) & kHighHalves) ^ kThrees)) != 0) {
            return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
    }
    return !text.empty();
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// Where the first of `a` or `b` stands in `text`. A search for either of a set would look
// for each character of the text in the set, through the library, and these run for every
// number of every payer of an import.
std::size_t FindEither(std::string_view text, char a, char b) {
    const auto found =
        std::find_if(text.begin(), text.end(), [a, b](char c) { return c == a || c == b; });
    return found == text.end() ? std::string_view::npos
                               : static_cast<std::size_t>(found - text.begin());
}

// "4.0702810938E+019", "4,07E+19": a number shown in exponent form.
bool InExponentForm(std::string_view text) {
    const std::size_t e = FindEither(text, 'e', 'E');
    if (e == std::string_view::npos || e == 0) return false;
    std::string_view mantissa = text.substr(0, e);
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        exponent.remove_prefix(1);
    }
    const std::size_t point = FindEither(mantissa, '.', ',');
    if (point != std::string_view::npos) {
        if (!AllDigits(mantissa.substr(point + 1))) return false;
        mantissa = mantissa.substr(0, point);
    }
    return AllDigits(mantissa) && AllDigits(exponent);
}

// "044525225.0", "40702810938000000000,00": a number given a decimal tail of zeros.
bool WithDecimalTail(std::string_view text) {
    const std::size_t point = FindEither(text, '.', ',');
    if (point == std::string_view::npos || point == 0) return false;
    const std::string_view tail = text.substr(point + 1);
    return AllDigits(text.substr(0, point)) && !tail.empty() &&
           tail.find_first_not_of('0') == std::string_view::npos;
}

struct NumberField {
    std::size_t field;
    const char* label;
    // Digit counts that are the right count less a leading zero a spreadsheet dropped.
    std::array<std::size_t, 2> shortened;
};
constexpr NumberField kNumberFields[] = {
    {kAccountField, "Р/Счет", {0, 0}},
    {kInnField, "ИНН", {9, 11}},
    {kBikField, "БИК", {8, 0}},
    {kCorrespondentField, "К/Счет", {0, 0}},
};

// The fields the import hands to these checks are these, no others.
static_assert([] {
    if (std::size(kNumberFields) != kImportCheckedFields.size()) return false;
    for (std::size_t i = 0; i < kImportCheckedFields.size(); ++i) {
        if (kNumberFields[i].field != kImportCheckedFields[i]) return false;
    }
    return true;
}());

constexpr char kRedo[] = "; задайте столбцу текстовый формат и выгрузите файл заново";

// Most numbers are digits alone, which only a dropped leading zero can have damaged.
bool PlainlyWhole(std::string_view text, const NumberField& number) {
    return text.empty() ||
           (AllDigits(text) && std::find(number.shortened.begin(), number.shortened.end(),
                                         text.size()) == number.shortened.end());
}

std::optional<std::string> SpreadsheetDamage(const PayerRecord& payer) {
    for (const NumberField& number : kNumberFields) {
        const std::string_view text = Trimmed(payer.fields[number.field]);
        if (PlainlyWhole(text, number)) continue;
        const bool digits = AllDigits(text);
        // Made only for a message: this runs for every payer of an import.
        const auto where = [&] {
            return std::string(number.label) + ": «" + std::string(text) + "» ";
        };
        if (InExponentForm(text)) {
            return where() +
                   "записан в экспоненциальной форме, как число табличного редактора, и его "
                   "цифры потеряны" +
                   kRedo;
        }
        if (WithDecimalTail(text)) {
            return where() + "записан как число с дробной частью" + kRedo;
        }
        if (digits) {
            return where() + "короче на одну цифру: табличный редактор отбросил ведущий ноль" +
                   kRedo;
        }
    }
    return std::nullopt;
}

}  // namespace

bool NumbersPlainlyWhole(const std::array<std::string_view, kImportCheckedFields.size()>& numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!PlainlyWhole(Trimmed(numbers[i]), kNumberFields[i])) return false;
    }
    return true;
}

std::optional<std::string> ImportedPayerFault(const PayerRecord& payer, bool force) {
    if (auto damage = SpreadsheetDamage(payer)) return damage;
    if (force) return std::nullopt;
    const std::vector<BankDetailProblem> problems = CheckBankDetails(payer);
    if (problems.empty()) return std::nullopt;
    std::string reason = problems.front().reason;
    if (reason.ends_with('.')) reason.pop_back();
    return reason + " (с --force файл загрузится и так)";
}

}  // namespace pko
