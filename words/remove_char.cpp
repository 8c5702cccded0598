/*
 * Deletes a character from a string in place, using std::erase.
 */
#include "words/remove_char.h"

namespace pko {

void RemoveChar(std::string& text, char c) { std::erase(text, c); }

}  // namespace pko
