#pragma once

#include <QString>

#include <optional>

class QPrinter;

namespace pko {

// True when a page drawn on `printer` ends as a job handed to a queue of the print system:
// the printer's own print engine (not a preview's) drawing for a named queue, not into a
// file.
bool PrintsToQueue(const QPrinter& printer);

// The print system's reason, in its own words, for refusing the job handed to it last on
// this thread for `printer`'s queue, or nullopt when it took the job. Meaningful only right
// after the painter on a printer for which PrintsToQueue held has ended: the print system
// keeps only the status of its latest call, so at any other moment the answer may describe
// some older, unrelated call.
std::optional<QString> SubmittedJobRefusal(const QPrinter& printer);

}  // namespace pko
