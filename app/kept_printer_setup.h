#pragma once

#include "files/printer_setup.h"

class QPrintDialog;
class QPrinter;

namespace pko {

// What of `printer` a set-up keeps.
PrinterSetup SetupOf(const QPrinter& printer);

// Gives `printer` the kept set-up: the printer while the print system still has it, the
// paper when it is a size Qt knows, and the orientation.
void ApplySetup(const PrinterSetup& setup, QPrinter& printer);

// Runs the print `dialog` over `printer` (exec) so that the paper survives it. Qt's dialog
// puts the printer's default paper in unless its properties are opened; the user who did
// not open them did not choose another paper. Returns what exec returned.
int ExecKeepingPaper(QPrintDialog& dialog, QPrinter& printer);

}  // namespace pko
