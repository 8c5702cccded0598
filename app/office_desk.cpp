/*
 * Gives the window its reads from the office server: the journal, one order, or a batch of orders.
 * Find decides whether there is a desk at all, and every read then goes through the single link_,
 * which register_ shares. The journal and single-order reads report a failure in a message box and
 * return no value. ReadOrders shows nothing itself and returns its failures as text beside the
 * records.
 */
#include "app/office_desk.h"

#include <QMessageBox>

#include <utility>

#include "app/server_wait.h"
#include "journal/register_journal.h"
#include "office/office_register.h"
#include "text/qt_text.h"

namespace pko {
namespace {

const QString kJournalTitle = QStringLiteral("Журнал ордеров");

}  // namespace

// register_ is built on link_, so link_ must stay declared before it in the class.
OfficeDesk::OfficeDesk(OfficeSetting setting, QWidget* window)
    : link_(std::move(setting), ServerWaitOver(window)), register_(link_) {}

std::unique_ptr<OfficeDesk> OfficeDesk::Find(QWidget* window, QString& problem) {
    std::optional<OfficeSetting> setting;
    if (const OfficeResult found = FindOfficeSetting(setting); !found.Ok()) {
        problem = QString::fromStdString(OfficeMessage(found));
        // Both kinds of failure return null; a caller tells them apart by `problem`, which is left
        // untouched when there is simply no setting.
        return nullptr;
    }
    if (!setting) return nullptr;
    return std::make_unique<OfficeDesk>(std::move(*setting), window);
}

std::optional<OrderJournal> OfficeDesk::ReadJournal(QWidget* parent) {
    std::vector<OfficeJournalRow> rows;
    const OfficeResult read = link_.Run(
        [&rows](OfficeConnection& connection) { return ReadOfficeJournal(connection, rows); });
    if (!read.Ok()) {
        QMessageBox::warning(parent, kJournalTitle,
                             QStringLiteral("Журнал ордеров не прочитан с сервера: %1")
                                 .arg(QString::fromStdString(OfficeMessage(read))));
        return std::nullopt;
    }
    return RegisterJournal(rows);
}

std::optional<OrderRecord> OfficeDesk::ReadOrder(QWidget* parent, std::int64_t id) {
    OrderRecord order;
    const OfficeResult read = link_.Run(
        [&](OfficeConnection& connection) { return ReadRecordedOrder(connection, id, order); });
    if (!read.Ok()) {
        QMessageBox::warning(parent, kJournalTitle,
                             QStringLiteral("Ордер не прочитан с сервера: %1")
                                 .arg(QString::fromStdString(OfficeMessage(read))));
        return std::nullopt;
    }
    return order;
}

OrderSelection OfficeDesk::ReadOrders(const std::vector<std::int64_t>& ids) {
    OrderSelection selection;
    // One wait for them all: a day's orders are read in one go.
    std::vector<std::pair<std::int64_t, OfficeResult>> failed;
    // Records keep the order of `ids`, with the orders not found left out.
    const OfficeResult read = link_.Run([&](OfficeConnection& connection) {
        for (const std::int64_t id : ids) {
            OrderRecord order;
            OfficeResult one = ReadRecordedOrder(connection, id, order);
            if (one.Ok()) {
                selection.records.push_back(order);
            } else if (FaultOf(one) == OfficeFault::kNotFound) {
                // An order that is not there concerns that order alone, so it is noted and the
                // loop goes on. Any other fault ends the batch.
                failed.emplace_back(id, std::move(one));
            } else {
                return one;
            }
        }
        return OfficeResult();
    });
    if (!read.Ok()) {
        // Drops what was already read, so a broken batch is not passed on as if complete. With ids
        // 5, 6 and 7, where 6 is not found and 7 fails otherwise, order 5 is discarded and the
        // list holds the server's message, then the line for 6.
        selection.records.clear();
        selection.unreadable << QString::fromStdString(OfficeMessage(read));
    }
    for (const auto& [id, result] : failed) {
        selection.unreadable << QStringLiteral("ордер %1 на сервере: %2")
                                    .arg(id)
                                    .arg(QString::fromStdString(OfficeMessage(result)));
    }
    return selection;
}

}  // namespace pko
