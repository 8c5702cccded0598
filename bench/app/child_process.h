#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pko::bench {

// Starts `arguments[0]` (looked up in PATH when it has no slash) with the rest as its
// arguments and its output thrown away, or its standard output into `outputFile` (created or
// emptied) when one is given. Returns its pid, or -1 when it could not be started.
pid_t StartChild(const std::vector<std::string>& arguments, const std::string& outputFile = {});

// Waits for a child started above. Returns its exit code, or -1 when it ended by a signal.
int WaitForExit(pid_t child);

// StartChild and WaitForExit in one; -1 also when it could not be started.
int RunToExit(const std::vector<std::string>& arguments, const std::string& outputFile = {});

// The wall-clock seconds of one RunToExit, or a negative number when the run failed.
double TimedRun(const std::vector<std::string>& arguments, const std::string& outputFile = {});

// TimedRun of a command that must write `product`: the file is removed first, and a run that
// leaves none has failed whatever its exit code (an office suite exits with 0 when it could
// not load the document). An empty `product` is TimedRun.
double TimedRunMaking(const std::vector<std::string>& arguments, const std::string& outputFile,
                      const std::filesystem::path& product);

// Figures of two commands run in pairs, one right after the other, so that both meet the
// same state of the machine; for whole-process comparisons. A product is a file each run of
// its command must write (see TimedRunMaking).
struct PairedRuns {
    double firstMedian = 0;   // seconds
    double secondMedian = 0;  // seconds
    double ratioMedian = 0;   // the median over the pairs of first / second
    bool failed = false;      // a run of either command failed
};
PairedRuns RunPaired(const std::vector<std::string>& first, const std::string& firstOutput,
                     const std::vector<std::string>& second, const std::string& secondOutput,
                     int pairs, const std::filesystem::path& firstProduct = {},
                     const std::filesystem::path& secondProduct = {});

// True when `program` names an executable file, directly or through PATH.
bool ProgramExists(const std::string& program);

// The resident memory of a running process in bytes (VmRSS), or -1 when it cannot be read.
long long ResidentBytes(pid_t process);

}  // namespace pko::bench
