#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pko::bench {

// Starts `arguments[0]` (looked up in PATH when it has no slash) with the rest as its
// arguments and its output thrown away. Returns its pid, or -1 when it could not be started.
pid_t StartChild(const std::vector<std::string>& arguments);

// Waits for a child started above. Returns its exit code, or -1 when it ended by a signal.
int WaitForExit(pid_t child);

// StartChild and WaitForExit in one; -1 also when it could not be started.
int RunToExit(const std::vector<std::string>& arguments);

// True when `program` names an executable file, directly or through PATH.
bool ProgramExists(const std::string& program);

// The resident memory of a running process in bytes (VmRSS), or -1 when it cannot be read.
long long ResidentBytes(pid_t process);

}  // namespace pko::bench
