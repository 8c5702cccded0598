// The journal of the office's register, read from the build's private server.
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "journal/journal_dialog.h"
#include "journal/journal_model.h"
#include "journal/order_numbers.h"
#include "journal/register_journal.h"
#include "office/office_connection.h"
#include "office/office_register.h"
#include "office_test_server.h"

namespace pko {
namespace {

OrderRecord Order(const char* number, const char* amount) {
    OrderRecord order;
    order.orgNameLine1 = "\xCE\xCE\xCE \xC0\xEB\xFC\xF4\xE0";  // "ООО Альфа"
    order.docNumber = number;
    order.docDate = "24.12.2026";
    order.payerName = "\xC8\xE2\xE0\xED\xEE\xE2";  // "Иванов"
    order.amountText = amount;
    return order;
}

// Every desk's orders, who saved each in a column of its own and in the CSV's last column,
// the file by its own name, the total as for a folder.
TEST(OfficeJournalTest, TheRegistersJournalShowsWhoSavedEachOrder) {
    test::OfficeTestDatabase database;
    std::unique_ptr<OfficeConnection> connection;
    ASSERT_TRUE(OfficeConnection::Open({database.Connection(), "test"}, connection).Ok());
    const struct {
        const char* desk;
        const char* number;
        const char* amount;
        const char* file;
    } saved[] = {{"касса 2", "1", "100", "/b/po/1.zet"}, {"касса 1", "2", "20,50", "/a/po/2.zet"}};
    for (const auto& order : saved) {
        connection->SetDesk(order.desk);
        RecordedOrder recorded;
        const OfficeResult result =
            RecordOrder(*connection, Order(order.number, order.amount), order.file, recorded);
        ASSERT_TRUE(result.Ok()) << OfficeMessage(result);
    }
    std::vector<OfficeJournalRow> rows;
    ASSERT_TRUE(ReadOfficeJournal(*connection, rows).Ok());

    JournalDialog dialog(RegisterJournal(rows), nullptr, [](QWidget*) {
        return JournalDialog::CsvChoice{QStringLiteral("j"), JournalCsvDialect::kUtf8};
    });
    const QAbstractItemModel* orders = dialog.Orders()->model();
    ASSERT_EQ(orders->columnCount(), JournalModel::kSavedBy + 1);
    EXPECT_EQ(orders->headerData(JournalModel::kSavedBy, Qt::Horizontal).toString(),
              QStringLiteral("Сохранил"));
    ASSERT_EQ(orders->rowCount(), 2);
    EXPECT_EQ(orders->index(0, JournalModel::kFile).data().toString(), QStringLiteral("1.zet"));
    EXPECT_TRUE(orders->index(0, JournalModel::kSavedBy)
                    .data()
                    .toString()
                    .startsWith(QStringLiteral("касса 2, ")));
    EXPECT_TRUE(dialog.Total()->text().startsWith(QStringLiteral("Ордеров: 2, на сумму 120,50")))
        << dialog.Total()->text().toStdString();

    dialog.ExportCsv();
    const std::string csv = test::ReadFileBytes("j.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\r')),
              "Номер,Дата,Плательщик,Сумма,Основание,Файл,Ошибка,Сохранил");
    EXPECT_NE(csv.find(",2.zet,,\"касса 1, "), std::string::npos) << csv;
}

// The register numbers each organisation apart: a number two organisations both hold is no
// duplicate, one an organisation holds twice is, and a gap is counted within an organisation.
TEST(OfficeJournalTest, NumbersAreMarkedWithinEachOrganisation) {
    const auto row = [](const char* organisation, const char* number) {
        OfficeJournalRow made;
        made.organisation = organisation;
        made.number = number;
        made.date = "24.12.2026";
        made.parsedDate = CalendarDate{2026, 12, 24};
        made.amount = "1";
        made.kopecks = 100;
        return made;
    };
    const std::vector<std::string> marks =
        JournalNumberMarks(RegisterJournal({row("Alpha", "1"), row("Beta", "1"), row("Beta", "2"),
                                            row("Beta", "2"), row("Alpha", "3")}));
    ASSERT_EQ(marks.size(), 5U);
    EXPECT_EQ(marks[0], "");
    EXPECT_EQ(marks[1], "");
    EXPECT_NE(marks[2].find("есть и в"), std::string::npos) << marks[2];
    EXPECT_NE(marks[3].find("есть и в"), std::string::npos) << marks[3];
    EXPECT_EQ(marks[4], "Пропущен № 2 за 2026 год");
}

}  // namespace
}  // namespace pko
