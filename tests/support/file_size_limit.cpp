/*
 * Lowers the process's file size limit around one callback, then restores the limit and the signal
 * action.
 */
#include "file_size_limit.h"

#include <sys/resource.h>

#include <csignal>

namespace pko::test {

bool RunWithFileSizeLimit(std::uint64_t bytes, const std::function<void()>& write) {
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
    rlimit limited = saved;
    // Just the soft limit is lowered, so an unprivileged process can raise it again afterwards.
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const bool limitedNow = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    if (limitedNow) {
        write();
        setrlimit(RLIMIT_FSIZE, &saved);
    }
    std::signal(SIGXFSZ, previousHandler);
    return limitedNow;
}

}  // namespace pko::test
