#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pko {

// A day of the Gregorian calendar, as the order's date names it.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// A date typed as day, month and year in digits between points: 1 or 2 digits of day and of
// month, 2 or 4 of year (2 digits mean 20yy). No value for any other text. The date itself is
// not checked: 31.02.2026 gives day 31 of month 2.
std::optional<CalendarDate> ParseTypedDate(std::string_view text);

// Whether the day exists: month 1 to 12, day 1 to the month's length, leap years counted.
bool IsRealDate(const CalendarDate& date);

// "dd.mm.yyyy".
std::string FormatDate(const CalendarDate& date);

}  // namespace pko
