#pragma once

#include <QObject>

class QSocketNotifier;

namespace pko {

// Turns SIGTERM, SIGINT and SIGHUP into the Qt signal Received() on the thread that owns
// this object. The signal handler only writes one byte into a socket pair; a QSocketNotifier
// on the other end brings it into the event loop. One instance at a time; destroying it puts
// the default handlers back. When no socket pair can be made the signals keep their default
// action.
class TerminationSignals final : public QObject {
    Q_OBJECT

  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void Received();

  private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pko
