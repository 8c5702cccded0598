#pragma once

#include <string>
#include <vector>

namespace pko::bench {

// Starts `arguments[0]` (looked up in PATH when it has no slash) with the rest as its
// arguments, its output thrown away, and waits for it. Returns its exit code, or -1 when it
// could not be started or ended by a signal.
int RunToExit(const std::vector<std::string>& arguments);

// True when `program` names an executable file, directly or through PATH.
bool ProgramExists(const std::string& program);

}  // namespace pko::bench
