/*
 * Exercises the real About window and the opening of the home page inside a running Qt
 * application. The window tests follow one window from showing through closing to deletion, and
 * compare a grabbed image with the expected paper, picture and texts. The home page tests replace
 * what the desktop would do, first with a URL handler and then with a useless PATH, and both undo
 * their change to the process afterwards.
 */
#include "about/about_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include "about/about_drawing.h"

namespace pko {
namespace {

int AboutWindowCount() {
    int count = 0;
    // Hidden top-level windows are listed too, so a count of zero means the window was destroyed,
    // not merely closed.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<AboutWindow*>(widget) != nullptr) ++count;
    }
    return count;
}

// A deletion put off with deleteLater waits for an event loop, which these tests do not run, so it
// is delivered by hand here.
void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(AboutWindow, OpensOnceNotModalAndOkClosesIt) {
    QWidget owner;
    owner.show();
    AboutWindow* first = ShowAboutWindow(&owner);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ShowAboutWindow(&owner), first);
    EXPECT_EQ(AboutWindowCount(), 1);

    EXPECT_EQ(first->windowTitle(), QStringLiteral("Информация о программе"));
    EXPECT_EQ(first->size(), QSize(350, 140));
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->parentWidget(), &owner);
    EXPECT_EQ(first->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(first->OkButton()->text(), QStringLiteral("O.K."));
    EXPECT_EQ(first->OkButton()->geometry(), QRect(192, 80, 120, 20));

    QTest::mouseClick(first->OkButton(), Qt::LeftButton);
    DeleteClosedWindows();
    EXPECT_EQ(AboutWindowCount(), 0);

    AboutWindow* second = ShowAboutWindow(&owner);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(AboutWindowCount(), 1);
    second->close();
    DeleteClosedWindows();
}

// Destroying a QWidget deletes its children at once, so no deferred deletion has to be delivered
// before counting. The second owner must then get a window of its own, not a pointer to the dead
// one.
TEST(AboutWindow, GoesWithItsOwner) {
    auto owner = std::make_unique<QWidget>();
    ShowAboutWindow(owner.get());
    owner.reset();
    EXPECT_EQ(AboutWindowCount(), 0);
    auto next = std::make_unique<QWidget>();
    EXPECT_EQ(ShowAboutWindow(next.get())->parentWidget(), next.get());
}

TEST(AboutWindow, PaintsThePaperWithThePictureAndedIn) {
    QWidget owner;
    AboutWindow* window = ShowAboutWindow(&owner);
    window->OkButton()->hide();
    // Both images get the same opaque format, so their pixels can be compared and ANDed as plain
    // numbers.
    const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = QImage(":/BITMAP_4.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(155, 100));

    EXPECT_EQ(painted.pixel(0, 0), qRgb(0, 0, 0)) << "the frame";
    EXPECT_EQ(painted.pixel(349, 139), qRgb(0, 0, 0));
    EXPECT_EQ(painted.pixel(200, 5), qRgb(250, 250, 250)) << "the paper";
    EXPECT_EQ(painted.pixel(200, 10), qRgb(220, 220, 200)) << "a line of the squares";
    EXPECT_EQ(painted.pixel(347, 5), qRgb(250, 250, 250)) << "past the last vertical line";
    // Inside the picture: on the paper, on a horizontal and a vertical line, at its far corner.
    const QRgb paper = qRgb(250, 250, 250);
    const QRgb line = qRgb(220, 220, 200);
    // Squares' lines lie at y = 10i and x = 10i - 3: (12, 20) is on the second horizontal line,
    // (77, 55) on the eighth vertical one, and (12, 15) and (161, 111) fall between lines.
    const std::pair<QPoint, QRgb> under[] = {{QPoint(12, 15), paper},
                                             {QPoint(12, 20), line},
                                             {QPoint(77, 55), line},
                                             {QPoint(161, 111), paper}};
    for (const auto& [at, background] : under) {
        // With AND, a white picture pixel leaves the background as it was and a black one turns it
        // black.
        const QRgb source = picture.pixel(at - QPoint(kAboutPictureX, kAboutPictureY));
        EXPECT_EQ(painted.pixel(at), source & background) << at.x() << "," << at.y();
    }
    // Paper has a grey level of 250 and the squares' lines about 216, so below 100 only text
    // counts; the scanned area stays clear of the black frame.
    int dark = 0;
    for (int y = 30; y < 70; ++y) {
        for (int x = 190; x < 345; ++x) dark += qGray(painted.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 20) << "the year and the maker are written";
    dark = 0;
    for (int y = 114; y < 138; ++y) {
        for (int x = 7; x < 345; ++x) dark += qGray(painted.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 100) << "the program's name and version are written";
    window->close();
    DeleteClosedWindows();
}

// The desktop services call the handler's method by name, so it has to be a slot of a class with
// Q_OBJECT.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public slots:
    void Open(const QUrl& url) { opened << url; }
};

TEST(HomePage, AsksTheDesktopToOpenTheMakersAddress) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    EXPECT_TRUE(OpenHomePage(nullptr));
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(kHomePageAddress)});
}

TEST(HomePage, SaysSoWhenNoBrowserStarts) {
    // Nothing on the path: the desktop's opener cannot be started.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    QString told;
    // Queued before the call because the message box blocks in its own event loop, where this
    // timer fires. If no box appears, the text stays empty and the checks below fail.
    QTimer::singleShot(0, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->buttons().front()->click();
        }
    });
    EXPECT_FALSE(OpenHomePage(nullptr));
    qputenv("PATH", path);
    EXPECT_TRUE(told.contains(QString::fromLatin1(kHomePageAddress))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("браузер"))) << told.toStdString();
}

}  // namespace
}  // namespace pko

#include "about_window_test.moc"
