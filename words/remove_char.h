#pragma once

#include <string>

namespace pko {

// Removes every occurrence of c from text; the other characters keep their order.
void RemoveChar(std::string& text, char c);

}  // namespace pko
