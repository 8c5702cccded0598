/*
 * Shows the About window and opens the home page. A single static QPointer tracks the open window,
 * so a repeated request raises that window instead of building a second one. Each repaint draws
 * paper, picture and texts in that order through one QPainter, which the canvas shares.
 */
#include "about/about_window.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "about/about_drawing.h"
#include "form/painter_canvas.h"
#include "text/qt_text.h"

// The picture lives in a static library; this keeps the linker from dropping it.
static void InitAboutResources() { Q_INIT_RESOURCE(about); }

namespace pko {
namespace {

// The one open About window; cleared by Qt when it is destroyed.
QPointer<AboutWindow>& OpenAboutWindow() {
    static QPointer<AboutWindow> window;
    return window;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      okButton_(new QPushButton(QStringLiteral("O.K."), this)) {
    // Must run before the image is loaded: until the resource is registered, the ":/" path finds
    // nothing and the picture stays null.
    InitAboutResources();
    picture_ = QImage(QStringLiteral(":/BITMAP_4.png"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Информация о программе"));
    setFixedSize(kAboutWidth, kAboutHeight);
    move(100, 100);
    okButton_->setGeometry(192, 80, 120, 20);
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PainterCanvas canvas(painter);
    DrawAboutPaper(canvas);
    // A bitwise AND lets the paper show through white: 255 & 250 gives 250, while black gives 0.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(kAboutPictureX, kAboutPictureY, picture_);
    // The canvas draws with this same painter, so without the reset the texts would be ANDed too.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A version that CP1251 cannot hold becomes empty, and the program's name is still drawn.
    DrawAboutTexts(canvas, Cp1251FromQString(QCoreApplication::applicationVersion()).value_or(""));
}

AboutWindow* ShowAboutWindow(QWidget* owner) {
    QPointer<AboutWindow>& window = OpenAboutWindow();
    // `owner` counts only when a window is created; an open one keeps the parent it has.
    if (!window) {
        window = new AboutWindow(owner);
        window->show();
    }
    window->raise();
    window->activateWindow();
    return window;
}

bool OpenHomePage(QWidget* parent) {
    const QString address = QString::fromLatin1(kHomePageAddress);
    if (QDesktopServices::openUrl(QUrl(address))) return true;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Программные продукты"),
                    QStringLiteral("Не удалось открыть страницу %1: в системе не запускается "
                                   "ни один веб-браузер.")
                        .arg(address),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(
        QStringLiteral("Адрес можно выделить здесь, скопировать и открыть в браузере."));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.addButton(QStringLiteral("Закрыть"), QMessageBox::AcceptRole);
    box.exec();
    return false;
}

}  // namespace pko
