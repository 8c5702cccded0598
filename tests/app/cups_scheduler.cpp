/*
 * Runs a cupsd of its own for one test, rooted in a temporary directory. Start checks that the
 * machine can do it, lays out the directory, writes both configuration files, launches the daemon
 * and polls it with lpstat. Queue setup and waiting then go through RunClient, which aims each
 * command at the socket under dir_. The object owns both the process and the directory, so queues
 * and job files last no longer than it does.
 */
#include "cups_scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

namespace pko::test {
namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
constexpr int kClientTimeoutMs = 30000;

// The count is compared in UTF-8 bytes, not in characters: a Cyrillic letter in a path is one
// QChar but two bytes. False when the file cannot be opened or takes fewer bytes.
bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

// Everything the scheduler writes stays under root; FileDevice lets a queue print to a file.
QString FilesConfig(const QString& root) {
    // QString::arg fills every %1 at once, so the single root argument reaches all the paths.
    return QStringLiteral(
               "FileDevice Yes\n"
               "ServerRoot %1/etc\n"
               "RequestRoot %1/spool\n"
               "TempDir %1/spool/tmp\n"
               "CacheDir %1/cache\n"
               "StateDir %1/state\n"
               "Printcap %1/printcap\n"
               "ErrorLog %1/log/error_log\n"
               "AccessLog %1/log/access_log\n"
               "PageLog %1/log/page_log\n"
               "SystemGroup root\n")
        .arg(root);
}

// Only the local socket, no browsing, and every operation open to its clients: the scheduler
// lives for one test run on a private socket. A failed job is aborted rather than stopping
// the queue, so a filter error shows at once instead of as a timeout.
QString SchedulerConfig(const QString& socket) {
    // Listen with a file path instead of an address makes cupsd open a Unix domain socket there.
    return QStringLiteral(
               "Listen %1\n"
               "LogLevel info\n"
               "Browsing No\n"
               "WebInterface No\n"
               "ErrorPolicy abort-job\n"
               "DefaultAuthType None\n"
               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        .arg(socket);
}

}  // namespace

// whyNot is written on the failure paths and left alone on success. An early return after the
// object exists destroys it, which stops a cupsd already started and removes the directory.
std::unique_ptr<PrivateCupsScheduler> PrivateCupsScheduler::Start(QString& whyNot) {
    if (geteuid() != 0) {
        whyNot = QStringLiteral("not running as root: a private CUPS scheduler needs root");
        return nullptr;
    }
    // lpadmin is checked as well, so that its absence is a reason not to start rather than a later
    // failure of AddFileQueue.
    if (!QFileInfo(kCupsd).isExecutable() ||
        !QFileInfo(QStringLiteral("/usr/sbin/lpadmin")).isExecutable()) {
        whyNot = QStringLiteral(
            "CUPS is not installed (apt-get install cups cups-client cups-filters ghostscript)");
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<PrivateCupsScheduler> scheduler(new PrivateCupsScheduler);
    QTemporaryDir& dir = scheduler->dir_;
    if (!dir.isValid()) {
        whyNot = QStringLiteral("cannot create a temporary directory: ") + dir.errorString();
        return nullptr;
    }
    // QTemporaryDir creates its directory for the owner alone; the mode set next is 0755.
    const QString root = dir.path();
    // The filters run as the unprivileged lp user and must reach the spool below root.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    // mkpath creates missing parents, so "spool/tmp" makes the spool too. "out" appears in neither
    // configuration file; it is there for OutputDirectory().
    for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "out"}) {
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    }
    const QString filesConfig = root + QStringLiteral("/cups-files.conf");
    const QString schedulerConfig = root + QStringLiteral("/cupsd.conf");
    if (!WriteText(filesConfig, FilesConfig(root)) ||
        !WriteText(schedulerConfig, SchedulerConfig(scheduler->SocketPath()))) {
        whyNot = QStringLiteral("cannot write the scheduler's configuration in ") + root;
        return nullptr;
    }

    scheduler->cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd does not fork into the background, so the process QProcess holds is the
    // scheduler itself and the destructor's signals reach it.
    scheduler->cupsd_.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), schedulerConfig,
                                     QStringLiteral("-s"), filesConfig});
    if (!scheduler->cupsd_.waitForStarted(10000)) {
        whyNot = QStringLiteral("cupsd did not start: ") + scheduler->cupsd_.errorString();
        return nullptr;
    }
    // The scheduler needs a moment to read its configuration and open the socket.
    QString output;
    // A hundred rounds with a 100 ms pause give about ten seconds, plus the time the lpstat calls
    // take.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (scheduler->cupsd_.state() != QProcess::Running) {
            break;
        }
        // The socket is looked for first, so no lpstat process is spent before cupsd has created
        // it.
        if (QFileInfo::exists(scheduler->SocketPath()) &&
            scheduler->RunClient(QStringLiteral("lpstat"), {QStringLiteral("-r")}, output) == 0) {
            return scheduler;
        }
        QThread::msleep(100);
    }
    whyNot = QStringLiteral("cupsd did not come up: ") +
             QString::fromLocal8Bit(scheduler->cupsd_.readAll()) + scheduler->ErrorLogTail();
    return nullptr;
}

// The body runs before the members are destroyed, so cupsd is stopped before dir_ deletes the
// files it works on. It gets 10 seconds to end on request, then is killed.
PrivateCupsScheduler::~PrivateCupsScheduler() {
    if (cupsd_.state() == QProcess::NotRunning) {
        return;
    }
    cupsd_.terminate();  // SIGTERM to the pid started above
    if (!cupsd_.waitForFinished(10000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
}

QString PrivateCupsScheduler::SocketPath() const {
    return dir_.path() + QStringLiteral("/cups.sock");
}

QString PrivateCupsScheduler::OutputDirectory() const {
    return dir_.path() + QStringLiteral("/out");
}

QString PrivateCupsScheduler::AddFileQueue(const QString& queue, const QString& outputFile) {
    QString output;
    const int code =
        RunClient(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                   QStringLiteral("file://") + outputFile, QStringLiteral("-m"),
                   QStringLiteral("drv:///sample.drv/generic.ppd")},
                  output);
    if (code != 0) {
        return QStringLiteral("lpadmin failed (%1): %2").arg(code).arg(output);
    }
    return {};
}

// An aborted job leaves the not-completed list too, so true does not mean that the job printed.
// The bound is checked between polls: a bound of zero returns false without asking, and an lpstat
// already running can carry past it.
bool PrivateCupsScheduler::WaitUntilQueueEmpty(const QString& queue,
                                               std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        QString output;
        if (RunClient(QStringLiteral("lpstat"),
                      {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"),
                       queue},
                      output) == 0 &&
            output.trimmed().isEmpty()) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

QString PrivateCupsScheduler::ErrorLogTail() const {
    QFile log(dir_.path() + QStringLiteral("/log/error_log"));
    if (!log.open(QIODevice::ReadOnly)) {
        return QStringLiteral("(no scheduler error log)");
    }
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'));
    // The newline at the end of the log yields an empty last entry: 50 lines split into 51
    // entries, of which the last 20 are 19 lines and the empty one. The max keeps a short log from
    // giving a negative start.
    return lines.mid(std::max(0, static_cast<int>(lines.size()) - 20)).join(QLatin1Char('\n'));
}

// The two prepends run in reverse, so the command line begins with -h and the socket, ahead of the
// caller's arguments. The list is taken by value, so the caller's stays as it was.
int PrivateCupsScheduler::RunClient(const QString& program, QStringList arguments,
                                    QString& output) const {
    arguments.prepend(SocketPath());
    arguments.prepend(QStringLiteral("-h"));
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program, arguments);
    // A program that cannot start, runs past the timeout or crashes ends here. The -1 cannot be
    // mistaken for an exit code, which lies between 0 and 255.
    if (!client.waitForFinished(kClientTimeoutMs) || client.exitStatus() != QProcess::NormalExit) {
        client.kill();
        client.waitForFinished(1000);
        output = client.errorString();
        return -1;
    }
    output = QString::fromLocal8Bit(client.readAll());
    return client.exitCode();
}

}  // namespace pko::test
