#pragma once

#include "app/window_part.h"

namespace pko {

// Loads the library of `call.part` (beside the executable, else in the program's private
// library folder of the installed layout) and runs `call` in it. When the library cannot be loaded,
// prints a message naming it and the reason on stderr and returns 1.
int RunWindowPart(const WindowPartCall& call);

}  // namespace pko
