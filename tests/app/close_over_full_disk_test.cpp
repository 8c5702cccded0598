// Closing the window where "zet_p.dat" cannot be written: on a real full disk (a small file
// system filled up; mounting one needs root, else the tests are skipped).
#include <sys/mount.h>

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/order_window.h"
#include "file_bytes.h"
#include "modal_dialog.h"
#include "order/order_files.h"
#include "sample_order.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

std::string ImageOf(const OrderRecord& record) {
    const OrderImage image = record.ToImage();
    return {image.begin(), image.end()};
}

void Click(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString() << " in " << box.text().toStdString();
}

// The window works inside a full file system of its own.
class CloseOverFullDiskTest : public testing::Test {
  protected:
    void SetUp() override {
        outer_ = fs::current_path();
        fs::create_directory("full");
        if (::mount("tmpfs", "full", "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a small file system here";
        }
        mounted_ = true;
        fs::current_path("full");
        std::ofstream filler("filler", std::ios::binary);
        const std::string block(1024, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
        window_ = std::make_unique<OrderWindow>(test::SampleOrder(), AppearanceSettings{});
        window_->show();
        OrderFilePrompts prompts;
        prompts.chooseFile = [this](QWidget*, OrderFileDialog, const QString&) {
            return QString::fromStdString((outer_ / "kept.zet").string());
        };
        prompts.showFailure = [](QWidget*, const QString&, const QString& message) {
            ADD_FAILURE() << message.toStdString();
        };
        window_->OrderFiles() = OrderFileCommands(prompts);
    }
    void TearDown() override {
        window_.reset();
        fs::current_path(outer_);
        if (mounted_) ::umount("full");
    }

    fs::path outer_;
    bool mounted_ = false;
    std::unique_ptr<OrderWindow> window_;
};

TEST_F(CloseOverFullDiskTest, TheQuestionNamesTheReasonAndSaveAsKeepsTheOrder) {
    test::WhenModalShows<QMessageBox>([](QMessageBox& box) {
        EXPECT_TRUE(box.text().contains(QDir::current().absoluteFilePath("zet_p.dat")))
            << box.text().toStdString();
        EXPECT_TRUE(box.text().contains(QStringLiteral("диск переполнен")))
            << box.text().toStdString();
        Click(box, QStringLiteral("Сохранить как..."));
    });
    // Asked again, now knowing where the order is; only this answer closes.
    test::WhenModalShows<QMessageBox>([this](QMessageBox& box) {
        EXPECT_TRUE(box.text().contains(QString::fromStdString((outer_ / "kept.zet").string())))
            << box.text().toStdString();
        EXPECT_FALSE(window_->isHidden());
        Click(box, QStringLiteral("Закрыть без сохранения"));
    });
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(window_->isHidden());
    EXPECT_EQ(test::ReadFileBytes(outer_ / "kept.zet"), ImageOf(test::SampleOrder()));
    EXPECT_FALSE(fs::exists("zet_p.dat"));
    EXPECT_EQ(window_->ExitCode(), 0);
}

TEST_F(CloseOverFullDiskTest, RetryWritesTheFileOnceThereIsRoom) {
    test::WhenModalShows<QMessageBox>([](QMessageBox& box) {
        fs::remove("filler");
        Click(box, QStringLiteral("Повторить"));
    });
    EXPECT_TRUE(window_->close());
    EXPECT_EQ(test::ReadFileBytes("zet_p.dat"), ImageOf(test::SampleOrder()));
    // Written: destroying the window writes nothing more, and the file stays.
    window_.reset();
    EXPECT_EQ(test::ReadFileBytes("zet_p.dat"), ImageOf(test::SampleOrder()));
}

// A termination signal asks nothing: the window closes and the exit code says the order is lost.
TEST_F(CloseOverFullDiskTest, ASignalClosesWithoutAskingAndExitsWithOne) {
    window_->NoteTerminationSignal();
    window_->CloseOnSignal();
    EXPECT_TRUE(window_->isHidden());
    EXPECT_EQ(window_->ExitCode(), 1);
    EXPECT_FALSE(fs::exists("zet_p.dat"));
}

}  // namespace
}  // namespace pko
