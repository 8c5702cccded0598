/*
 * Runs the open and save commands for order files against real files in the current directory.
 * Most tests replace the prompts with scripted ones: file names are taken from a queue in the
 * fixture, and whatever the commands propose, ask or report is recorded there for the checks. Each
 * test starts from fresh "po" and "work" folders, so what one leaves on disk cannot change the
 * next. The last two tests use the real Qt dialogs instead, and queue their answers before the
 * call that blocks until the dialog closes.
 */
#include "files/order_file_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "file_bytes.h"
#include "file_size_limit.h"
#include "io/file_error.h"
#include "modal_steps.h"
#include "order/order_files.h"
#include "sample_order.h"
#include "text/code_pages.h"

namespace pko {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The size is passed along with the pointer because an image may hold zero bytes, which would end
// a plain C string early.
std::string ImageBytes(const OrderRecord& record) {
    const OrderRecord::Image image = record.ToImage();
    return {image.data(), image.size()};
}

// The tests make their files by relative name, while the dialogs propose and return absolute ones;
// this joins the two.
QString Absolute(const char* file) { return QDir::current().absoluteFilePath(file); }

// Prompts that answer with scripted file names and keep what the commands showed.
class OrderFileCommandsTest : public testing::Test {
  protected:
    struct Asked {
        OrderFileDialog dialog;
        QString proposed;
    };
    struct Failure {
        QString title;
        QString message;
    };

    // "po" is removed but not made again, because the commands have to create it for their first
    // dialog and a test checks that they do.
    void SetUp() override {
        fs::remove_all("po");
        fs::remove_all("work");
        fs::create_directory("work");
    }

    // The three callbacks are, in order, the file choice, the failure message and the yes/no
    // question. They capture the fixture, so it has to outlive the commands built from them.
    OrderFilePrompts Prompts() {
        return {[this](QWidget*, OrderFileDialog dialog, const QString& proposed) {
                    asked_.push_back({dialog, proposed});
                    const QString answer = answers_.empty() ? QString() : answers_.front();
                    // Each dialog uses up one answer, so a test lists its answers in the order of
                    // its Save and Open calls.
                    if (!answers_.empty()) answers_.erase(answers_.begin());
                    return answer;
                },
                [this](QWidget*, const QString& title, const QString& message) {
                    failures_.push_back({title, message});
                },
                [this](QWidget*, const QString&, const QString& question) {
                    questions_.push_back(question);
                    return yes_;
                }};
    }

    std::vector<QString> answers_;  // empty: the user cancels
    std::vector<QString> questions_;
    bool yes_ = false;  // how the user answers a question
    std::vector<Asked> asked_;
    std::vector<Failure> failures_;
};

TEST_F(OrderFileCommandsTest, SavedOrderOpensAgainByteForByte) {
    const OrderRecord order = test::SampleOrder();
    OrderFileCommands commands(Prompts());
    // Only the first name is bare: the second one can be opened just because Save added the
    // extension.
    answers_ = {Absolute("po/first"), Absolute("po/first.zet")};

    ASSERT_TRUE(commands.Save(nullptr, order));
    EXPECT_EQ(ReadFileBytes("po/first.zet"), ImageBytes(order)) << "\".zet\" added to a bare name";
    const std::optional<OrderRecord> opened = commands.Open(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(ImageBytes(*opened), ImageBytes(order));
    EXPECT_TRUE(failures_.empty());
}

TEST_F(OrderFileCommandsTest, DialogsStartInPoAndSaveProposesTheLastFile) {
    OrderFileCommands commands(Prompts());
    OrderRecord order;
    order.Clear();
    WriteFileBytes("work/kept.zet", ImageBytes(order));

    // These serve Save, Open, Save and Open in turn; the empty name at the end cancels the last
    // one.
    answers_ = {Absolute("po/a.zet"), Absolute("work/kept.zet"), Absolute("po/b.zet"), {}};
    ASSERT_TRUE(commands.Save(nullptr, order));
    EXPECT_TRUE(fs::is_directory("po")) << "made for the first dialog";
    ASSERT_TRUE(commands.Open(nullptr));
    ASSERT_TRUE(commands.Save(nullptr, order));
    EXPECT_FALSE(commands.Open(nullptr)) << "cancelled";

    ASSERT_EQ(asked_.size(), 4u);
    const QString po = Absolute("po");
    EXPECT_EQ(asked_[0].dialog, OrderFileDialog::kSave);
    // A cleared order yields no file name of its own, so the folder alone is proposed.
    EXPECT_EQ(asked_[0].proposed, po) << "nothing opened or saved yet";
    EXPECT_EQ(asked_[1].dialog, OrderFileDialog::kOpen);
    EXPECT_EQ(asked_[1].proposed, po);
    EXPECT_EQ(asked_[2].proposed, Absolute("work/kept.zet")) << "the file last opened";
    // Open is offered the folder, not the file just saved, and cancelling it leaves LastFile() at
    // that file.
    EXPECT_EQ(asked_[3].proposed, po);
    EXPECT_EQ(commands.LastFile(), Absolute("po/b.zet"));
    EXPECT_TRUE(failures_.empty());
}

OrderRecord Order(const char* number, const char* date) {
    OrderRecord order = test::SampleOrder();
    // The record keeps its text in code page 1251, so a number with Cyrillic letters has to be
    // converted from the UTF-8 of this source; the dates are plain ASCII.
    order.docNumber = Utf8ToCp1251(number).text;
    order.docDate = date;
    return order;
}

TEST_F(OrderFileCommandsTest, SaveProposesANameOfTheOrdersOwnAndItsFileOnlyForTheSameOrder) {
    OrderFileCommands commands(Prompts());
    OrderRecord order = Order("18", "24.12.2026");
    EXPECT_EQ(ProposedOrderFileName(order), QStringLiteral("ПКО-18 от 24.12.2026.zet"));
    // The two empty names cancel the last two saves, which are there only for the names they
    // propose.
    answers_ = {Absolute("po/ПКО-18 от 24.12.2026.zet"), Absolute("po/mine.zet"), {}, {}};
    yes_ = true;  // one more order 18
    ASSERT_TRUE(commands.Save(nullptr, order));
    // Choosing mine.zet makes a second file with number 18 of 2026 beside the first, which raises
    // the question that yes_ answers.
    ASSERT_TRUE(commands.Save(nullptr, order));
    // The number and the date decide whether it is the same order, not the payer, so the file last
    // saved, mine.zet, is proposed again.
    order.payerName = "Another payer";  // still order 18 of that day
    EXPECT_FALSE(commands.Save(nullptr, order));
    // With another number mine.zet no longer belongs to the order, and the proposal goes back to a
    // name built from number and date, in "po".
    order.docNumber = "19";
    EXPECT_FALSE(commands.Save(nullptr, order));

    ASSERT_EQ(asked_.size(), 4u);
    EXPECT_EQ(asked_[0].proposed, Absolute("po/ПКО-18 от 24.12.2026.zet"));
    EXPECT_EQ(asked_[1].proposed, Absolute("po/ПКО-18 от 24.12.2026.zet"));
    EXPECT_EQ(asked_[2].proposed, Absolute("po/mine.zet"));
    EXPECT_EQ(asked_[3].proposed, Absolute("po/ПКО-19 от 24.12.2026.zet"));

    // Another order 18 of that day is never proposed the first one's file.
    OrderFileCommands another(Prompts());
    // These commands have saved nothing yet, so they build the name from the order; that name is
    // taken on disk, and " (2)" is added.
    EXPECT_FALSE(another.Save(nullptr, Order("18", "24.12.2026")));
    ASSERT_EQ(asked_.size(), 5u);
    EXPECT_EQ(asked_[4].proposed, Absolute("po/ПКО-18 от 24.12.2026 (2).zet"));

    // Spaces around the number are dropped and the slash, which would split the path, becomes a
    // hyphen. An empty number or date leaves out its part, and with both empty there is no name at
    // all.
    EXPECT_EQ(ProposedOrderFileName(Order(" 41/к ", "")), QStringLiteral("ПКО-41-к.zet"));
    EXPECT_EQ(ProposedOrderFileName(Order("", "24.12.2026")),
              QStringLiteral("ПКО от 24.12.2026.zet"));
    EXPECT_EQ(ProposedOrderFileName(Order("", "")), QString());
}

TEST_F(OrderFileCommandsTest, SavingANumberTheYearHoldsAlreadyAsksFirst) {
    fs::create_directory("po");
    // WriteOrderFile returns an error when it fails, so a false result means the file was written.
    ASSERT_FALSE(WriteOrderFile("po/ПКО-18.zet", Order("18", "01.12.2026")));
    ASSERT_FALSE(WriteOrderFile("po/last year.zet", Order("19", "01.12.2025")));
    OrderFileCommands commands(Prompts());

    answers_ = {Absolute("po/other.zet")};
    // "018" counts as the same number as the "18" on disk, though the question quotes it as it
    // stands in the order. yes_ is still false, so the save is declined.
    EXPECT_FALSE(commands.Save(nullptr, Order("018", "24.12.2026")));
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(
        questions_[0],
        QStringLiteral("Ордер № 018 за 2026 год уже есть: «ПКО-18.zet». Сохранить ещё один?"));
    EXPECT_FALSE(fs::exists("po/other.zet")) << "declined";

    yes_ = true;
    answers_ = {Absolute("po/other.zet")};
    EXPECT_TRUE(commands.Save(nullptr, Order("18", "24.12.2026")));
    EXPECT_TRUE(fs::exists("po/other.zet"));
    EXPECT_EQ(questions_.size(), 2u);

    // Its own file again, another year's number, a number no order has: nothing to ask.
    questions_.clear();
    answers_ = {Absolute("po/ПКО-18.zet"), Absolute("po/x.zet"), Absolute("po/y.zet")};
    // The answer is the existing ПКО-18.zet, which is left out of the search for the same number
    // because it is the file being replaced.
    EXPECT_TRUE(commands.Save(nullptr, Order("18", "02.12.2026")));
    // po/other.zet holds 18 of 2026 now: the file saved over is not the one asked about.
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_TRUE(questions_[0].contains(QStringLiteral("other.zet"))) << questions_[0].toStdString();
    questions_.clear();
    // Number 19 exists only in a file dated 2025, and 20 in none, so neither save has anything to
    // ask.
    EXPECT_TRUE(commands.Save(nullptr, Order("19", "24.12.2026")));
    EXPECT_TRUE(commands.Save(nullptr, Order("20", "24.12.2026")));
    EXPECT_TRUE(questions_.empty());
}

TEST_F(OrderFileCommandsTest, CancellingWritesNothingAndSaysNothing) {
    OrderFileCommands commands(Prompts());
    EXPECT_FALSE(commands.Save(nullptr, test::SampleOrder()));
    EXPECT_FALSE(commands.Open(nullptr));
    // The folder exists although nothing was saved: it is made before the dialog is shown, not
    // after a name is chosen.
    EXPECT_TRUE(fs::is_empty("po"));
    EXPECT_TRUE(failures_.empty());
    EXPECT_TRUE(commands.LastFile().isEmpty());
}

TEST_F(OrderFileCommandsTest, UnreadableFilesAreNamedWithTheReason) {
    const std::string image = ImageBytes(test::SampleOrder());
    // One byte short of the full image, 1247 of 1248, is already refused.
    WriteFileBytes("work/short.zet", image.substr(0, OrderRecord::kImageSize - 1));
    fs::create_directory("work/folder.zet");
    struct Case {
        const char* file;
        std::string reason;
    };
    // The system's reasons are built from errno values through FileErrorText, so the expected text
    // is the same one the commands produce.
    std::vector<Case> cases = {{"work/short.zet", "файл короче 1248 байт"},
                               {"work/folder.zet", FileErrorText(EISDIR)},
                               {"work/missing.zet", FileErrorText(ENOENT)}};
    if (::geteuid() != 0) {  // permissions do not stop root
        WriteFileBytes("work/locked.zet", image);
        // The next SetUp can still delete this file, since removing it needs rights on its folder
        // and not on the file.
        fs::permissions("work/locked.zet", fs::perms::none);
        cases.push_back({"work/locked.zet", FileErrorText(EACCES)});
    }
    for (const Case& c : cases) {
        failures_.clear();
        // New commands for each case, so that an empty LastFile() shows this failure left it alone
        // and not an earlier one.
        OrderFileCommands commands(Prompts());
        answers_ = {Absolute(c.file)};
        EXPECT_FALSE(commands.Open(nullptr)) << c.file;
        ASSERT_EQ(failures_.size(), 1u) << c.file;
        EXPECT_EQ(failures_[0].title, QStringLiteral("Открыть"));
        EXPECT_EQ(failures_[0].message.toStdString(),
                  QStringLiteral("Не удалось прочитать файл ордера «%1»: %2")
                      .arg(Absolute(c.file), QString::fromStdString(c.reason))
                      .toStdString());
        EXPECT_TRUE(commands.LastFile().isEmpty()) << c.file;
    }
}

TEST_F(OrderFileCommandsTest, FileThatCannotBeWrittenIsNamedAndAnOldOneStaysWhole) {
    // The first case shows that missing folders on a chosen path are not created; only "po" is
    // made by the commands.
    std::vector<std::pair<const char*, std::string>> cases = {
        {"work/no/such/folder/x.zet", FileErrorText(ENOENT)},
        {"work/folder.zet", FileErrorText(EISDIR)}};
    fs::create_directory("work/folder.zet");
    if (::geteuid() != 0) {
        fs::create_directory("work/locked");
        WriteFileBytes("work/locked/old.zet", "old");
        // The folder loses its write right while old.zet keeps its own. The save is still refused,
        // because it has to create a new file in the folder before it can replace the old one.
        fs::permissions("work/locked", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"work/locked/old.zet", FileErrorText(EACCES)});
    }
    for (const auto& [file, reason] : cases) {
        failures_.clear();
        OrderFileCommands commands(Prompts());
        answers_ = {Absolute(file)};
        EXPECT_FALSE(commands.Save(nullptr, test::SampleOrder())) << file;
        ASSERT_EQ(failures_.size(), 1u) << file;
        EXPECT_EQ(failures_[0].title, QStringLiteral("Сохранить"));
        EXPECT_EQ(failures_[0].message.toStdString(),
                  QStringLiteral("Не удалось сохранить ордер в файл «%1»: %2")
                      .arg(Absolute(file), QString::fromStdString(reason))
                      .toStdString());
        EXPECT_TRUE(commands.LastFile().isEmpty()) << file;
    }
    if (::geteuid() != 0) {
        EXPECT_EQ(ReadFileBytes("work/locked/old.zet"), "old");
        // Without the write right back on the folder, remove_all in the next SetUp could not
        // delete old.zet.
        fs::permissions("work/locked", fs::perms::owner_all);
    }
}

// A disk that fills up halfway (here a file size limit): the old order stays on disk.
TEST_F(OrderFileCommandsTest, SaveCutShortByTheDiskKeepsTheOldFile) {
    OrderRecord old;
    old.Clear();
    WriteFileBytes("work/order.zet", ImageBytes(old));
    OrderFileCommands commands(Prompts());
    answers_ = {Absolute("work/order.zet")};

    // Starts as true so that the check below fails if Save was never reached.
    bool savedOrder = true;
    // 1000 bytes is less than the 1248 of an order, so the write begins and then stops with EFBIG.
    ASSERT_TRUE(test::RunWithFileSizeLimit(
        1000, [&] { savedOrder = commands.Save(nullptr, test::SampleOrder()); }));

    EXPECT_FALSE(savedOrder);
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0].message.toStdString(),
              QStringLiteral("Не удалось сохранить ордер в файл «%1»: %2")
                  .arg(Absolute("work/order.zet"), QString::fromStdString(FileErrorText(EFBIG)))
                  .toStdString());
    EXPECT_EQ(ReadFileBytes("work/order.zet"), ImageBytes(old));
    // The one entry counted is order.zet itself.
    EXPECT_EQ(std::distance(fs::directory_iterator("work"), fs::directory_iterator{}), 1)
        << "no temporary file left beside it";
}

// Types `name` into the name line of a real file dialog, as the user does.
void TypeFileName(QFileDialog* dialog, const char* name) {
    // "fileNameEdit" is the object name inside Qt's own file dialog; a native dialog of the
    // platform has no such child. The assertion leaves only this helper, not the step that called
    // it.
    auto* line = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(line, nullptr);
    line->clear();
    QTest::keyClicks(line, name);
}

// The real dialogs, answered from their own event loops.
TEST_F(OrderFileCommandsTest, RealSaveDialogAddsTheExtensionAndAsksBeforeReplacing) {
    fs::create_directory("po");
    WriteFileBytes("po/old.zet", "old");
    const OrderFilePrompts prompts = FileDialogPrompts();
    // Steps are queued before chooseFile, which does not return until its dialog is closed. Each
    // step receives the modal window open at its turn.
    test::ModalSteps steps;
    QString question;

    steps.Then([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(), Absolute("po"));
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Приходный кассовый ордер (*.zet)"});
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        TypeFileName(dialog, "new");
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(prompts.chooseFile(nullptr, OrderFileDialog::kSave, Absolute("po")),
              Absolute("po/new.zet"));

    steps.Then([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        TypeFileName(dialog, "old");
        // This call does not return until the question box is closed: the step queued next runs
        // inside it and presses "No". Only then is the dialog checked and rejected.
        QMetaObject::invokeMethod(dialog, "accept");  // asks first; after "No" it stays
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    steps.Then([&question](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(prompts.chooseFile(nullptr, OrderFileDialog::kSave, Absolute("po")), QString());
    EXPECT_TRUE(question.contains("old.zet")) << question.toStdString();
    EXPECT_EQ(ReadFileBytes("po/old.zet"), "old");
    // Two file dialogs and one question; the new name was accepted without asking.
    EXPECT_EQ(steps.Seen(), 3);
}

TEST_F(OrderFileCommandsTest, RealOpenDialogTakesExistingOrderFilesByTheirBareName) {
    WriteFileBytes("work/kept.zet", "order");
    const OrderFilePrompts prompts = FileDialogPrompts();
    test::ModalSteps steps;
    steps.Then([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(), Absolute("work"));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Приходный кассовый ордер (*.zet)"});
        TypeFileName(dialog, "kept");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(prompts.chooseFile(nullptr, OrderFileDialog::kOpen, Absolute("work")),
              Absolute("work/kept.zet"));

    // As with saving, the message box opens inside accept() and is closed by the following step,
    // so the dialog is still there to be rejected afterwards.
    steps.Then([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        TypeFileName(dialog, "missing");
        QMetaObject::invokeMethod(dialog, "accept");  // refused: the file must exist
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    steps.Then([](QWidget* modal) {
        ASSERT_NE(qobject_cast<QMessageBox*>(modal), nullptr);
        modal->close();
    });
    EXPECT_EQ(prompts.chooseFile(nullptr, OrderFileDialog::kOpen, Absolute("work")), QString());
}

}  // namespace
}  // namespace pko
