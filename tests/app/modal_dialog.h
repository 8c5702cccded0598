#pragma once

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pko::test {

// Acts on the next modal dialog of type Dialog once it shows, from the dialog's own event
// loop: a command that opens one modal dialog after another gets one call of this for each,
// all made before the command runs. Fails the test when no such dialog shows.
template <typename Dialog>
void WhenModalShows(std::function<void(Dialog&)> act) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act = std::move(act)] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 400) return;
        timer->stop();
        timer->deleteLater();
        ASSERT_NE(dialog, nullptr) << "no " << Dialog::staticMetaObject.className() << " showed";
        act(*dialog);
    });
    timer->start(5);
}

}  // namespace pko::test
