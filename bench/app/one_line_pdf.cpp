// The yardstick of `pko --export-pdf`: the least a Qt program writing a PDF does, one line of
// text into the file its argument names, with Qt's own font set-up. Timed as a whole process
// beside the export.
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a caller's choice wins
    QGuiApplication application(argc, argv);
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    QPainter(&writer).drawText(100, 100, QStringLiteral("Приходный кассовый ордер № 17"));
    return 0;
}
