/*
 * Splits a date text at its first two points into day, month and year, then replaces the month
 * number with its name. The text is not validated, and a month that matches no number from 1 to 12
 * stays as typed.
 */
#include "words/date_words.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "words/month_names.h"
#include "words/number_text.h"

namespace pko {
namespace {

constexpr std::size_t kDayLength = 2;
constexpr std::size_t kMonthLength = 2;
constexpr std::size_t kYearLength = 4;

// The month numbers as texts, for the comparison by number.
constexpr std::string_view kMonthNumbers[] = {"1", "2", "3", "4",  "5",  "6",
                                              "7", "8", "9", "10", "11", "12"};

}  // namespace

void DateWords(std::string_view text, std::string& day, std::string& month, std::string& year) {
    // Clearing first leaves absent parts empty, and means `text` must not view any of the three
    // strings.
    day.clear();
    month.clear();
    year.clear();

    const std::size_t firstPoint = text.find('.');
    if (firstPoint == std::string_view::npos) {
        day = text.substr(0, kDayLength);
        return;
    }
    const std::string_view rest = text.substr(firstPoint + 1);
    const std::size_t secondPoint = rest.find('.');
    if (secondPoint == std::string_view::npos) {
        day = text.substr(0, firstPoint);
        month = rest.substr(0, kMonthLength);
    } else {
        day = text.substr(0, std::min(firstPoint, kDayLength));
        month = rest.substr(0, std::min(secondPoint, kMonthLength));
        // Anything past four characters of the year is dropped.
        year = rest.substr(secondPoint + 1, kYearLength);
    }

    if (month.empty()) return;
    for (std::size_t number = 1; number <= std::size(kMonthNumbers); ++number) {
        if (CompareNumberTexts(month, kMonthNumbers[number - 1]) == kNumberEqual) {
            // MonthNames is indexed by the month number itself, while kMonthNumbers starts at 0.
            month = MonthNames[number];
            return;
        }
    }
}

}  // namespace pko
