#pragma once

#include "app/window_part.h"

namespace pko {

// The way to the window: main() (app/main.cpp) reads the command line with no Qt loaded and
// calls this; it dlopens libpko_window.so (app/window_part.cpp; libpko_export.so for the
// exports, app/export_part.cpp) and calls its one exported entry, pko_run_window_part, which
// makes the OrderApplication, loads the order to start with (app/start_order.h) and runs
// the OrderWindow (app/order_window.h) until it closes.
//
// Loads the library of `call.part` (beside the executable, else in the program's private
// library folder of the installed layout) and runs `call` in it. When the library cannot be loaded,
// prints a message naming it and the reason on stderr and returns 1.
int RunWindowPart(const WindowPartCall& call);

}  // namespace pko
