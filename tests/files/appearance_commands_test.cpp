/*
 * Runs the appearance commands on settings held by the fixture, then compares those settings with
 * what was saved to the file. Commands that show a dialog or a message block until it closes, so
 * its answer is queued in ModalSteps before Run is called. The result of Run tells whether the
 * settings changed, which is a separate matter from whether they were saved.
 */
#include "files/appearance_commands.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "file_bytes.h"
#include "files/appearance_file.h"
#include "files/text_color_dialog.h"
#include "io/file_error.h"
#include "modal_steps.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

// Semibold blank, bold text, red 0x11 green 0x22 blue 0x33, and reserved bytes a save keeps.
const AppearanceSettings kStored{700, 1000, 0x00332211u, 0xA1B2C3D4u};

class AppearanceCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Nothing is on disk when a test starts, so a file found later proves a save. remove_all
        // also clears the plain file that the failed save test puts in the folder's place.
        fs::remove_all(AppearanceFile().parent_path());
        settings_ = kStored;
        colorState_ = ColorDialogState::FromTextColor(kStored.TextColor);
    }
    void TearDown() override { fs::remove_all(AppearanceFile().parent_path()); }

    bool Run(int command) { return RunAppearanceCommand(command, settings_, colorState_, nullptr); }

    AppearanceSettings settings_;
    ColorDialogState colorState_;
};

// 211 to 213 set the blank and 221, 222 and 224 the text, to bold (1000), thin (1) or semibold
// (700). 213 and 221 choose the weight already set, so the saved file is what shows that they ran.
TEST_F(AppearanceCommandsTest, WeightCommandsSetTheirWeightAndSaveIt) {
    struct Case {
        int command;
        std::int16_t blankWeight;
        std::int16_t textWeight;
    };
    // From semibold blank, bold text.
    const Case cases[] = {
        {211, 1000, 1000}, {212, 1, 1000}, {213, 700, 1000},
        {221, 700, 1000},  {222, 700, 1},  {224, 700, 700},
    };
    for (const Case& c : cases) {
        // Starts each case from kStored again. Otherwise the thin blank of 212 would still be
        // there where later cases expect 700.
        SetUp();
        EXPECT_TRUE(IsAppearanceCommand(c.command)) << c.command;
        Run(c.command);
        AppearanceSettings expected = kStored;
        expected.BlankWeight = c.blankWeight;
        expected.TextWeight = c.textWeight;
        EXPECT_EQ(settings_, expected) << c.command;
        EXPECT_EQ(LoadAppearance(AppearanceFile()), expected) << c.command << " saved";
    }
}

TEST_F(AppearanceCommandsTest, TellsWhetherTheSettingsChangedAndSavesEveryChoice) {
    EXPECT_TRUE(Run(212));
    // With the first save removed, the file can only come back through the second run.
    fs::remove(AppearanceFile());
    EXPECT_FALSE(Run(212)) << "the blank is thin already";
    EXPECT_TRUE(fs::exists(AppearanceFile())) << "a repeated choice saves again";
}

TEST_F(AppearanceCommandsTest, OtherCommandsAreNotItsOwn) {
    // These include the numbers just outside and between the two groups, such as 210, 214, 220 and
    // 225.
    for (const int command : {101, 201, 210, 214, 220, 225, 401}) {
        EXPECT_FALSE(IsAppearanceCommand(command)) << command;
        EXPECT_FALSE(Run(command)) << command;
    }
    // Only asked about here, since running 223 opens the colour dialog.
    EXPECT_TRUE(IsAppearanceCommand(223));
    EXPECT_EQ(settings_, kStored);
    EXPECT_FALSE(fs::exists(AppearanceFile()));
}

// Moves the red bar of the colour dialog to 200 and ends the dialog with `button`.
void MoveRedAndPress(QWidget* modal, const char* button) {
    auto* dialog = qobject_cast<TextColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->RedBar()->setValue(200);
    dialog->findChild<QPushButton*>(button)->click();
}

// 200 is 0xC8 and red is the lowest byte, so 0x00332211 becomes 0x003322C8. The dialog state holds
// the same colour as blue, green, red.
TEST_F(AppearanceCommandsTest, ColourChosenInTheDialogIsSetAndSaved) {
    test::ModalSteps steps;
    steps.Then([](QWidget* modal) { MoveRedAndPress(modal, "chooseButton"); });
    EXPECT_TRUE(Run(223));
    EXPECT_EQ(steps.Seen(), 1);

    AppearanceSettings expected = kStored;
    expected.TextColor = 0x003322C8u;  // red 200, green and blue as stored
    EXPECT_EQ(settings_, expected);
    EXPECT_EQ(LoadAppearance(AppearanceFile()), expected);
    EXPECT_EQ(colorState_, (ColorDialogState{0x33, 0x22, 200})) << "the next dialog starts there";
}

// The dialog starts from the stored colour, so confirming it unmoved gives the same value and Run
// reports no change.
TEST_F(AppearanceCommandsTest, ChoosingWithoutMovingKeepsTheStoredColour) {
    test::ModalSteps steps;
    steps.Then([](QWidget* modal) {
        qobject_cast<TextColorDialog*>(modal)->findChild<QPushButton*>("chooseButton")->click();
    });
    EXPECT_FALSE(Run(223));
    EXPECT_EQ(settings_, kStored);
}

// The two steps answer the two runs in order: first the cancel button, then closing the window.
// Both move the red bar first, so a colour that leaked out would show in the settings or the
// dialog state.
TEST_F(AppearanceCommandsTest, CancelledColourDialogChangesAndSavesNothing) {
    test::ModalSteps steps;
    steps.Then([](QWidget* modal) { MoveRedAndPress(modal, "cancelButton"); });
    steps.Then([](QWidget* modal) {
        qobject_cast<TextColorDialog*>(modal)->RedBar()->setValue(200);
        modal->close();
    });
    EXPECT_FALSE(Run(223));
    EXPECT_FALSE(Run(223));
    EXPECT_EQ(settings_, kStored);
    EXPECT_EQ(colorState_, ColorDialogState::FromTextColor(kStored.TextColor));
    EXPECT_FALSE(fs::exists(AppearanceFile()));
}

TEST_F(AppearanceCommandsTest, FailedSaveNamesTheFileAndTheReasonOnce) {
    // The settings folder cannot be made: a file stands in its place.
    const fs::path folder = AppearanceFile().parent_path();
    // SetUp removed the folder itself, so its name is free for the plain file, but the parent may
    // be absent and has to exist first.
    fs::create_directories(folder.parent_path());
    test::WriteFileBytes(folder, "not a folder");

    QString message;
    test::ModalSteps steps;
    steps.Then([&message](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        message = box->text();
        box->accept();
    });
    // True although the save fails: the blank went from 700 to 1000 in memory and stays so.
    EXPECT_TRUE(Run(211));
    // One message for one failure.
    EXPECT_EQ(steps.Seen(), 1);
    EXPECT_TRUE(message.contains(QString::fromStdString(AppearanceFile().string())))
        << message.toStdString();
    // The reason in Russian, never the system's English inside the sentence.
    EXPECT_TRUE(message.contains(QString::fromStdString(FileErrorText(ENOTDIR))) ||
                message.contains(QString::fromStdString(FileErrorText(EEXIST))))
        << message.toStdString();
    // These words come from the English texts for ENOTDIR and EEXIST. The message also holds the
    // file's path, so the path must not contain them either.
    EXPECT_FALSE(message.contains("directory") || message.contains("exists"))
        << message.toStdString();
    EXPECT_EQ(settings_.BlankWeight, AppearanceSettings::kBold) << "kept for the run";
}

}  // namespace
}  // namespace pko
