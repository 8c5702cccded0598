// The payer list over a table whose file holds more than its header counts: the user is told,
// over the list, where the whole file was copied before the cut.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "file_bytes.h"
#include "order/order_record.h"
#include "payer_fixture.h"
#include "payers/payer_command.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_table.h"

namespace pko {
namespace {

// One test damages a table of two payers and opens the list over it through PayerCommand. The
// steps are nested in the order the windows appear: the step for the list queues the one for the
// message box, and that one queues the closing of the list, without which the command would not
// return. Afterwards the rescue file is looked up in the payer directory and compared with the
// damaged bytes and with the path the box named.
class PayerCommandNoticeTest : public test::PayerDirectoryTest {};

void OnNextModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no modal window";
        step(modal);
    });
}

TEST_F(PayerCommandNoticeTest, TheListNamesTheRescueFileOfACutTable) {
    test::AppendPayers({test::SamplePayer("Альфа"), test::SamplePayer("Бета")});
    std::string damaged = test::ReadFileBytes(kPayerTableName);
    // Byte 4 is the lowest of the header's little-endian record count, so 2 becomes 1.
    damaged[4] = 1;  // the header counts one of the two
    test::WriteFileBytes(kPayerTableName, damaged);

    QString notice;
    bool listUnder = false;
    OnNextModal([&](QWidget* list) {
        ASSERT_NE(qobject_cast<PayerListDialog*>(list), nullptr);
        // `list` is captured by value, as the parameter is gone by the time the box appears.
        OnNextModal([&, list](QWidget* box) {
            ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
            notice = qobject_cast<QMessageBox*>(box)->text();
            listUnder = box->parentWidget() == list;
            box->close();
            OnNextModal([](QWidget* again) { again->close(); });
        });
    });
    OrderRecord order;
    EXPECT_FALSE(PayerCommand(nullptr, order).orderChanged);

    std::filesystem::path rescue;
    for (const auto& entry : std::filesystem::directory_iterator(kPayerDirectory)) {
        if (entry.path().filename().string().starts_with("~yb_clt-")) rescue = entry.path();
    }
    ASSERT_FALSE(rescue.empty());
    EXPECT_EQ(test::ReadFileBytes(rescue), damaged);
    EXPECT_TRUE(notice.contains(QString::fromStdString(rescue.generic_string())))
        << notice.toStdString();
    // Two records stored less one counted leaves one.
    EXPECT_TRUE(notice.contains(QStringLiteral("ещё 1 запись"))) << notice.toStdString();
    EXPECT_TRUE(listUnder);
}

}  // namespace
}  // namespace pko
