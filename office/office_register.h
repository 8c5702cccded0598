#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/office_connection.h"
#include "office/office_result.h"
#include "order/order_record.h"
#include "words/calendar_date.h"
#include "words/order_number.h"

namespace pko {

// The register of orders on the office server: every desk's orders, numbered within their
// organisation and year, one number per order (the server's unique constraint holds that
// across desks). Texts are CP1251 unless said otherwise.

// The organisation an order is numbered in: its two organisation lines joined by a blank,
// blanks at the ends dropped and runs of blanks made one (CP1251).
std::string OrderOrganisation(const OrderRecord& order);

// The highest number the register holds for `organisation` in `year`, with the width it was
// written in; no value (and success) when it holds none. "Новый ордер" proposes the one after.
OfficeResult HighestOfficeNumber(OfficeConnection& connection, std::string_view organisation,
                                 int year, std::optional<OrderNumber>& highest);

// What recording an order did or why not.
struct RecordedOrder {
    std::int64_t id = 0;    // the register's key of the order
    bool replaced = false;  // the order was this desk's, recorded from the same file before
    // On kNumberTaken: the next free number of the organisation and year (the highest + 1,
    // as wide as the order's own), and who holds the number (UTF-8, "user@host").
    std::optional<OrderNumber> nextFree;
    std::string holder;
};

// Records `order` saved as `file` (its name as shown, UTF-8) under its organisation, the
// year of its date and its number, with this desk as who saved it and the server's time as
// when. An order recorded before from this desk and this file is replaced in place (saving an
// order again). A number the register holds for another order is kNumberTaken, with the
// next free number in `recorded` and a message "Номер N за YYYY год уже занят ... Следующий
// свободный номер — M"; nothing is written then. An order without a number (as
// ReadOrderNumber reads one) or without a date typed in digits is recorded all the same and
// numbers nothing, as the folder's journal counts it nowhere.
OfficeResult RecordOrder(OfficeConnection& connection, const OrderRecord& order,
                         std::string_view file, RecordedOrder& recorded);

// One order of the register as the journal lists it.
struct OfficeJournalRow {
    std::int64_t id = 0;
    std::string organisation;
    std::string number;  // the texts as typed in the order
    std::string date;
    std::string payer;   // the payer line
    std::string amount;  // as typed
    std::string basis;   // both lines of the basis, joined by a blank
    std::optional<CalendarDate> parsedDate;
    std::optional<std::int64_t> kopecks;  // when the amount can be read (ReadTypedAmount)
    std::string file;                     // UTF-8: the file it was saved as on its desk
    std::string savedBy;                  // UTF-8: "user@host"
    std::string savedAt;  // UTF-8: the server's time of the saving, "dd.mm.yyyy hh:mm:ss"
};

// Every order of the register, every desk's, sorted as the folder's journal sorts: by date,
// then by number as a number, then by file; orders without a readable date last.
OfficeResult ReadOfficeJournal(OfficeConnection& connection, std::vector<OfficeJournalRow>& rows);

// The whole order `id` of the register, as it was saved (opening it from the journal).
OfficeResult ReadRecordedOrder(OfficeConnection& connection, std::int64_t id, OrderRecord& order);

}  // namespace pko
