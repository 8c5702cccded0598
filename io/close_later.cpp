#include "io/close_later.h"

#include <system_error>
#include <thread>

namespace pko {

void CloseLater(std::unique_ptr<File> file) {
    if (!file) return;
    try {
        std::thread([closing = std::move(file)]() mutable { closing.reset(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the file went with the thread's function, closed as it was
        // destroyed.
    }
}

}  // namespace pko
