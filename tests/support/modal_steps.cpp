#include "modal_steps.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

namespace pko::test {

ModalWatchdog::ModalWatchdog() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
        ADD_FAILURE() << "a modal window was left open";
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    timer_.start(20000);
}

ModalSteps::ModalSteps() {
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start();
}

ModalSteps::~ModalSteps() {
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal window(s) never showed";
}

void ModalSteps::Then(std::function<void(QWidget*)> step) { steps_.push_back(std::move(step)); }

void ModalSteps::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    // A window answered before is on top again once the one it opened has closed.
    for (const QPointer<QWidget>& seen : seen_) {
        if (seen.data() == modal) return;
    }
    seen_.emplace_back(modal);
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected modal window «" << modal->windowTitle().toStdString() << "»";
        modal->close();
        return;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    // Run from a timer of its own: Qt fires no timer again while its own slot runs, and a
    // step may open a modal window the poll has to see.
    QTimer::singleShot(0, modal, [step = std::move(step), modal] { step(modal); });
}

void PressButton(QMessageBox* box, const QString& button) {
    for (QAbstractButton* candidate : box->buttons()) {
        if (candidate->text() == button) {
            candidate->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << button.toStdString() << " in " << box->text().toStdString();
    box->close();
}

}  // namespace pko::test
