#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace pko::test {

// Reports a fault and closes every modal window still open 20 s after it was made, so that a
// test never hangs on a dialog a step failed to end.
class ModalWatchdog {
  public:
    ModalWatchdog();

  private:
    QTimer timer_;
};

// Answers the modal windows a test opens, one queued step each, in order, from inside their
// own event loops. A modal window with no step left is a fault: it is reported and closed, as
// is every modal window still open after 20 s, so a test never hangs on a dialog.
class ModalSteps {
  public:
    ModalSteps();
    ~ModalSteps();
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    // Queues `step` for the next modal window that shows. A step that opens a nested modal
    // window (by pressing a button) leaves the next step to answer it.
    void Then(std::function<void(QWidget* modal)> step);

    // How many modal windows showed, answered or not.
    int Seen() const { return static_cast<int>(seen_.size()); }

  private:
    void Poll();

    QTimer poll_;
    ModalWatchdog watchdog_;
    std::deque<std::function<void(QWidget*)>> steps_;
    std::vector<QPointer<QWidget>> seen_;
};

// Clicks the button of `box` whose text is `button`. A box without one is a fault: it is
// reported and closed.
void PressButton(QMessageBox* box, const QString& button);

}  // namespace pko::test
