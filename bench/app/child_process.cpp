/*
 * Runs other programs for the benchmarks and measures them. Each layer adds one thing to the one
 * below: spawning, waiting, the clock, the check for a product, and on top repeated pairs reduced
 * to medians. Failure travels up through the layers as a negative number, which the pairs turn
 * into a flag. The last two functions stand apart: one looks for a program, the other reads a
 * process's memory.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

extern char** environ;

namespace pko::bench {

pid_t StartChild(const std::vector<std::string>& arguments, const std::string& outputFile) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // posix_spawnp wants char* entries; they point into `arguments`, which must hold at least
        // the program and stay unchanged until the spawn.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

int WaitForExit(pid_t child) {
    int status = 0;
    // waitpid gives 0 and negative pids a wider meaning (-1 is any child), so the -1 of a failed
    // start must not reach it.
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

int RunToExit(const std::vector<std::string>& arguments, const std::string& outputFile) {
    const pid_t child = StartChild(arguments, outputFile);
    return child < 0 ? -1 : WaitForExit(child);
}

double TimedRun(const std::vector<std::string>& arguments, const std::string& outputFile) {
    const auto start = std::chrono::steady_clock::now();
    const int exitCode = RunToExit(arguments, outputFile);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return exitCode == 0 ? took.count() : -1;
}

double TimedRunMaking(const std::vector<std::string>& arguments, const std::string& outputFile,
                      const std::filesystem::path& product) {
    if (product.empty()) return TimedRun(arguments, outputFile);
    std::error_code ignored;
    // Done before the clock starts; without it a file left by an earlier run would pass the check
    // below.
    std::filesystem::remove(product, ignored);
    const double seconds = TimedRun(arguments, outputFile);
    return std::filesystem::exists(product, ignored) ? seconds : -1;
}

namespace {

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    // Seven values give index 3, the middle one; four give index 2, the upper of the two middle
    // ones, with no averaging.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

PairedRuns RunPaired(const std::vector<std::string>& first, const std::string& firstOutput,
                     const std::vector<std::string>& second, const std::string& secondOutput,
                     int pairs, const std::filesystem::path& firstProduct,
                     const std::filesystem::path& secondProduct) {
    std::vector<double> firsts;
    std::vector<double> seconds;
    std::vector<double> ratios;
    PairedRuns runs;
    for (int i = 0; i < pairs; ++i) {
        const double a = TimedRunMaking(first, firstOutput, firstProduct);
        const double b = TimedRunMaking(second, secondOutput, secondProduct);
        // b must be above zero because it divides below; on failure the medians stay 0.
        if (a < 0 || b <= 0) {
            runs.failed = true;
            return runs;
        }
        firsts.push_back(a);
        seconds.push_back(b);
        // Each pair keeps its own ratio: (1, 2), (4, 1), (3, 4) give 0.5, 4 and 0.75 with the
        // median 0.75, while dividing the medians 3 and 2 would give 1.5.
        ratios.push_back(a / b);
    }
    runs.firstMedian = Median(firsts);
    runs.secondMedian = Median(seconds);
    runs.ratioMedian = Median(ratios);
    return runs;
}

bool ProgramExists(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0;
    }
    const char* path = std::getenv("PATH");
    std::istringstream directories(path != nullptr ? path : "");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        if (!directory.empty() && access((directory + '/' + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

long long ResidentBytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // In "VmRSS:   2048 kB" the label takes six characters; stoll skips the blanks and
            // stops at the unit, so the result is 2097152.
            return std::stoll(line.substr(6)) * 1024;  // the kernel reports kB
        }
    }
    return -1;
}

}  // namespace pko::bench
