/*
 * Checks that an order window carries its size and position from one run to the next through a
 * file, and that a file it cannot use leaves the start place in force. OpenWindow builds and shows
 * a window bound to a path, and closing the window is what stores the geometry. The path is
 * relative, so the fixture clears the config folder before a test begins.
 */
#include "app/window_geometry.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/order_window.h"
#include "file_bytes.h"
#include "sample_order.h"

namespace pko {
namespace {

const std::filesystem::path kFile = "config/pko/window.dat";

std::unique_ptr<OrderWindow> OpenWindow(const std::filesystem::path& file) {
    auto window = std::make_unique<OrderWindow>(test::SampleOrder(), AppearanceSettings{}, file);
    window->show();
    return window;
}

// The ASSERT macros return from this helper alone, so a failed write marks the test as failed but
// the caller still runs on.
void WriteBytes(const std::filesystem::path& file, const QByteArray& bytes) {
    std::filesystem::create_directories(file.parent_path());
    QFile stream(QString::fromStdString(file.string()));
    ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
    ASSERT_EQ(stream.write(bytes), bytes.size());
}

class WindowGeometry : public testing::Test {
  protected:
    void SetUp() override { std::filesystem::remove_all("config"); }
};

TEST_F(WindowGeometry, ComesBackAtItsLastSizeAndPositionThroughItsFile) {
    // Replaced whole: an older, longer file leaves nothing behind.
    WriteBytes(kFile, QByteArray(500, 'x'));
    const QRect placed(40, 30, 700, 500);
    {
        const auto first = OpenWindow(kFile);
        // Leaves a maximized state first, so that the rectangle set next is the one of a normal
        // window.
        first->showNormal();
        first->setGeometry(placed);
        first->close();
    }
    // Written whole, under its own name only: the temporary was renamed over it.
    ASSERT_TRUE(std::filesystem::is_regular_file(kFile));
    // Counts the entries of the folder; a leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kFile.parent_path()),
                            std::filesystem::directory_iterator()),
              1);

    const auto second = OpenWindow(kFile);
    EXPECT_FALSE(second->isMaximized());
    EXPECT_EQ(second->geometry(), placed);
}

TEST_F(WindowGeometry, AFileThatHoldsNoGeometryGivesTheStartPlace) {
    const auto reference = OpenWindow({});
    // Real geometry bytes, so the case that keeps their first half begins like a valid file and
    // fails later than foreign bytes do.
    QByteArray saved;
    {
        const auto window = OpenWindow({});
        window->showNormal();
        window->setGeometry(40, 30, 700, 500);
        saved = window->saveGeometry();
    }
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"empty", [] { WriteBytes(kFile, {}); }},
        {"other bytes", [] { WriteBytes(kFile, QByteArray(64, 'x')); }},
        {"cut short", [&] { WriteBytes(kFile, saved.left(saved.size() / 2)); }},
        {"a folder", [] { std::filesystem::create_directories(kFile); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("config");
        c.make();
        const auto window = OpenWindow(kFile);
        EXPECT_EQ(window->isMaximized(), reference->isMaximized()) << c.name;
        EXPECT_EQ(window->normalGeometry(), reference->normalGeometry()) << c.name;
    }
}

}  // namespace
}  // namespace pko
