#pragma once

#include <string>
#include <string_view>

namespace pko {

// Splits a date typed in digits ("15.03.2000") at its points into day, month and year for the
// written form of the date, and puts the month's genitive name (MonthNames) in place of a
// month number 1 to 12, compared as a number ("03", "3" and "a3" are all March). All three
// outputs are cleared first; any text gives some result:
// - without a point, day is the first 2 characters;
// - with one, day is the text before it and month the first 2 characters after it;
// - with two or more, month is the text between the first two points and year the first 4
//   characters after the second; day and month are then cut to 2 characters.
// Only "." separates; the day and the year, and a month that is no number 1 to 12, stay as
// typed.
void DateWords(std::string_view text, std::string& day, std::string& month, std::string& year);

}  // namespace pko
