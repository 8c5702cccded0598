/*
 * Reads a typed date, tests it against the calendar and formats it. ParseTypedDate settles only
 * the shape of the text, so its result may name no real day until IsRealDate confirms it.
 */
#include "words/calendar_date.h"

#include <cstddef>
#include <cstdio>

namespace pko {
namespace {

// Reads 1..maxDigits digits of `text` from `pos` up to the next point or the end.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, std::size_t minDigits,
                              std::size_t maxDigits) {
    int value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] != '.') {
        const char c = text[pos++];
        if (c < '0' || c > '9' || ++digits > maxDigits) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (digits < minDigits) return std::nullopt;
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the array; IsRealDate tests it first.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<CalendarDate> ParseTypedDate(std::string_view text) {
    std::size_t pos = 0;
    const std::optional<int> day = ReadNumber(text, pos, 1, 2);
    // Stopping at the end means no point followed; otherwise `pos` is on the point, which the next
    // line skips.
    if (!day || pos == text.size()) return std::nullopt;
    ++pos;
    const std::optional<int> month = ReadNumber(text, pos, 1, 2);
    if (!month || pos == text.size()) return std::nullopt;
    ++pos;
    const std::size_t yearStart = pos;
    std::optional<int> year = ReadNumber(text, pos, 2, 4);
    if (!year || pos != text.size()) return std::nullopt;
    const std::size_t yearDigits = pos - yearStart;
    // The limits of 2 and 4 given to ReadNumber let 3 digits through, so they are refused here.
    if (yearDigits == 3) return std::nullopt;
    if (yearDigits == 2) *year += 2000;
    return CalendarDate{*year, *month, *day};
}

bool IsRealDate(const CalendarDate& date) {
    if (date.month < 1 || date.month > 12) return false;
    return date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::string FormatDate(const CalendarDate& date) {
    // Three ints of at most 11 characters, two points and the final zero take 36.
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
    return text;
}

}  // namespace pko
