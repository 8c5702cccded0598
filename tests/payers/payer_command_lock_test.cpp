// The payer list holds the payer table while it is open: another program cannot change it
// meanwhile, and a list cannot open while another program changes it.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "file_bytes.h"
#include "order/order_record.h"
#include "payer_fixture.h"
#include "payers/payer_command.h"
#include "payers/payer_csv.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_table.h"
#include "payers/payers_batch.h"

namespace pko {
namespace {

using test::ReadFileBytes;

// Both tests run PayerCommand, which does not return while a modal window is open. Each one
// therefore queues a step with OnNextModal first and calls the command after it; the step looks at
// the window and closes it, and only then can the checks below the call run. In the first test the
// list is the holder and an import runs against it from a child process. In the second the test
// holds the lock itself and expects a message box in place of the list.
class PayerCommandLockTest : public test::PayerDirectoryTest {};

// Runs `step` on the modal window on top once the event loop runs again.
void OnNextModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no modal window";
        step(modal);
    });
}

TEST_F(PayerCommandLockTest, AnImportWhileTheListIsOpenIsRefused) {
    test::AppendPayers({test::SamplePayer("ООО Альфа")});
    test::WriteFileBytes("more.csv", PayerCsvHeader() + "ЗАО Бета\r\n");
    int importExit = -1;
    std::string message;
    OnNextModal([&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<PayerListDialog*>(dialog), nullptr);
        // A second process meets the table as another program would. It shares no memory with the
        // test, so its answer comes back as an exit code and a file.
        const pid_t child = ::fork();
        if (child == 0) {
            std::ostringstream err;
            const int code = RunPayersImport("more.csv", err);
            // The temporary stream is closed at the end of this statement; _exit would flush
            // nothing.
            std::ofstream("import.err") << err.str();
            ::_exit(code);
        }
        // Waiting here keeps the list open until the import has ended.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal gives -1, which cannot pass for the expected 1.
        importExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        message = ReadFileBytes("import.err");
        dialog->close();
    });
    OrderRecord order;
    EXPECT_FALSE(PayerCommand(nullptr, order).orderChanged);
    EXPECT_EQ(importExit, 1);
    EXPECT_NE(message.find(kPayerTableBusy), std::string::npos) << message;
    EXPECT_EQ(test::ReadPayers().size(), 1u);
}

TEST_F(PayerCommandLockTest, TheListDoesNotOpenWhileAnotherProgramHoldsTheTable) {
    test::AppendPayers({test::SamplePayer("ООО Альфа")});
    const std::string table = ReadFileBytes(kPayerTableName);
    DirectoryLock held;
    ASSERT_FALSE(LockPayerTable(held));
    QString shown;
    bool listOpened = false;
    OnNextModal([&](QWidget* modal) {
        listOpened = qobject_cast<PayerListDialog*>(modal) != nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
        modal->close();
    });
    OrderRecord order;
    EXPECT_FALSE(PayerCommand(nullptr, order).orderChanged);
    EXPECT_FALSE(listOpened);
    EXPECT_TRUE(shown.contains(QString::fromUtf8(kPayerTableBusy))) << shown.toStdString();
    EXPECT_EQ(ReadFileBytes(kPayerTableName), table);
}

}  // namespace
}  // namespace pko
