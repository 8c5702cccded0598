// The yardstick of the window's start: the least a Qt program with pko's kind of window
// does, a main window with a menu bar and one widget that draws lines and text, ended as
// soon as its first paint is done, as the window benchmark's one-start form ends. Timed as a
// whole process beside that form.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class Painted final : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawLine(10, 40, 400, 40);
        painter.drawText(10, 30, QStringLiteral("Приходный кассовый ордер"));
        if (!painted_) {
            painted_ = true;
            // Once the paint is done; the teardown is no part of the start.
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
    }

  private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a caller's choice wins
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Файл"))->addAction(QStringLiteral("Выход"));
    window.menuBar()->addMenu(QStringLiteral("Правка"));
    window.setCentralWidget(new Painted);
    window.resize(1156, 840);
    window.show();
    return application.exec();
}
