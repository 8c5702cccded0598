#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace pko::test {

// A CUPS scheduler of the test's own: configuration, spool, logs and its one socket live in a
// temporary directory, so it neither needs nor disturbs a system scheduler. Clients reach it
// through SocketPath() (as CUPS_SERVER or lpadmin's -h).
class PrivateCupsScheduler {
  public:
    // Starts /usr/sbin/cupsd in the foreground and waits (bounded) until it answers. Returns
    // nullptr and puts the reason in whyNot when this machine cannot run one: not root, cups
    // not installed, or a scheduler that does not come up.
    static std::unique_ptr<PrivateCupsScheduler> Start(QString& whyNot);

    // Stops the scheduler this object started, by its pid, and removes its directory.
    ~PrivateCupsScheduler();

    PrivateCupsScheduler(const PrivateCupsScheduler&) = delete;
    PrivateCupsScheduler& operator=(const PrivateCupsScheduler&) = delete;

    QString SocketPath() const;

    // A directory the scheduler may write job files into.
    QString OutputDirectory() const;

    // Adds an enabled PostScript queue whose device is outputFile (inside OutputDirectory()).
    // Returns an empty string on success, otherwise lpadmin's message.
    QString AddFileQueue(const QString& queue, const QString& outputFile);

    // Waits until the queue holds no pending or processing job. False when the bound passes
    // first.
    bool WaitUntilQueueEmpty(const QString& queue, std::chrono::milliseconds bound);

    // The last lines of the scheduler's error log, for failure messages.
    QString ErrorLogTail() const;

    // Runs a CUPS client or admin program (lpstat, cupsreject, lpadmin, ...) against this
    // scheduler; returns its exit code (-1 when it did not run or finish in time) and its
    // combined output.
    int RunClient(const QString& program, QStringList arguments, QString& output) const;

  private:
    PrivateCupsScheduler() = default;

    QTemporaryDir dir_;
    QProcess cupsd_;
};

}  // namespace pko::test
