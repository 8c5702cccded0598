/*
 * Carries termination signals from a signal handler into the Qt event loop through a socket pair
 * shared by the whole process. The handlers are set only after the pair and its notifier exist,
 * and are taken back before either goes.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace pko {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the notifier.
int gSocketPair[2] = {-1, -1};

void WriteSignalByte(int) {
    // The handler may interrupt code that is about to check errno, so the value is put back after
    // the write.
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(gSocketPair[0], &byte, 1);
    errno = savedErrno;
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) ::sigaction(number, &action, nullptr);
}

void CloseSocketPair() {
    for (int& descriptor : gSocketPair) {
        if (descriptor >= 0) ::close(descriptor);
        descriptor = -1;
    }
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSocketPair) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(gSocketPair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    SetHandlers(WriteSignalByte);
}

TerminationSignals::~TerminationSignals() {
    // Without a notifier the constructor stopped early and set no handlers.
    if (!notifier_) return;
    SetHandlers(SIG_DFL);
    delete notifier_;
    CloseSocketPair();
}

void TerminationSignals::Drain() {
    std::array<char, 64> bytes{};
    // Reads until the non-blocking socket is empty, so three signals that arrive before the loop
    // runs give one Received().
    while (::read(gSocketPair[1], bytes.data(), bytes.size()) > 0) {
    }
    emit Received();
}

}  // namespace pko
