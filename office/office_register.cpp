/*
 * Keeps the orders table on the server: records an order, finds the highest number in use, lists
 * the journal and reads one order back. The operations on the server first have the session check
 * its connection, then run their statements. Recording goes from MakeOrderRow, which turns the
 * order into twelve parameters, through an update or insert inside a transaction. When the server
 * reports the number as taken, the transaction is rolled back and NumberHolder asks who has it and
 * which number comes next. Other functions pick parameters by position, so their order in
 * MakeOrderRow must not change.
 */
#include "office/office_register.h"

#include <algorithm>

#include "office/office_session.h"
#include "office/order_row.h"
#include "office/server_text.h"
#include "words/number_text.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

// The caller sees to the connection. Orders without a number value are left out, so success with
// `highest` empty means that nothing is numbered yet.
OfficeResult HighestOf(OfficeSession& session, const OfficeParameter& organisation, int year,
                       std::optional<OrderNumber>& highest) {
    highest.reset();
    const OfficeParameter parameters[] = {organisation, std::to_string(year)};
    OfficeRows rows;
    if (OfficeResult r = session.Run("SELECT number_value, number FROM pko_orders WHERE "
                                     "organisation = $1 AND year = $2 AND number_value IS NOT NULL "
                                     "ORDER BY number_value DESC, length(number) DESC LIMIT 1",
                                     parameters, &rows);
        !r.Ok()) {
        return r;
    }
    if (rows.size() == 1) {
        // The value comes from the numeric column, but the width only from the number as typed, so
        // that text is read again. If it cannot be read, the width is 0 and the value still
        // counts.
        const std::optional<OrderNumber> written = ReadOrderNumber(FromServerText(rows.Text(0, 1)));
        highest = OrderNumber{static_cast<std::uint64_t>(rows.Number(0, 0)),
                              written ? written->width : 0};
    }
    return {};
}

// Must run between Begin and Commit: the row lock taken by the SELECT lasts only as long as the
// transaction. The first failure ends it, and the caller rolls back.
OfficeResult RecordInTransaction(OfficeSession& session, const OrderRow& row,
                                 RecordedOrder& recorded) {
    OfficeRows rows;
    // Positions 10 and 11 are the file and the desk, which together tell whether this order was
    // recorded before. FOR UPDATE makes a second save of the same row wait for this one; of
    // several matching rows the oldest is taken.
    const OfficeParameter mine[] = {row.parameters[10], row.parameters[11]};
    if (OfficeResult r = session.Run("SELECT id FROM pko_orders WHERE file = $1 AND saved_by = $2 "
                                     "ORDER BY id LIMIT 1 FOR UPDATE",
                                     mine, &rows);
        !r.Ok()) {
        return r;
    }
    if (rows.size() == 1) {
        // The twelve parameters stay as they are and the row's id is added as $13, for the WHERE
        // only.
        std::vector<OfficeParameter> parameters = row.parameters;
        parameters.emplace_back(std::string(rows.Text(0, 0)));
        // Saving again under the same number does not clash with the unique constraint, since the
        // row that holds it is the one updated. Changing to a number held by another row does, and
        // comes back as kNumberTaken.
        if (OfficeResult r = session.Run("UPDATE pko_orders SET (" + std::string(kOrderColumns) +
                                             ", saved_at) = ($1, $2, $3, $4, $5, $6, $7, $8, $9, "
                                             "$10::bytea, $11, $12, now()) WHERE id = $13",
                                         parameters);
            !r.Ok()) {
            return r;
        }
        recorded.id = rows.Number(0, 0);
        recorded.replaced = true;
        return {};
    }
    // The insert leaves saved_at to the column's default, now(). RETURNING puts the new id into
    // `rows`, replacing the empty answer of the SELECT.
    if (OfficeResult r = session.Run("INSERT INTO pko_orders (" + std::string(kOrderColumns) +
                                         ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, "
                                         "$10::bytea, $11, $12) RETURNING id",
                                     row.parameters, &rows);
        !r.Ok()) {
        return r;
    }
    recorded.id = rows.Number(0, 0);
    return {};
}

}  // namespace

// The result is compared for equality in SQL, so different spacing of one name must give one text:
// "A  " and " B" become "A B". Two empty lines give an empty text, not a blank.
std::string OrderOrganisation(const OrderRecord& order) {
    const std::string joined =
        std::string(order.orgNameLine1.View()) + " " + std::string(order.orgNameLine2.View());
    std::string organisation;
    for (const char c : joined) {
        const bool blank = c == ' ' || c == '\t';
        // Dropping a blank at the start or after another blank leaves at most one at the end,
        // which the pop_back below removes.
        if (blank && (organisation.empty() || organisation.back() == ' ')) continue;
        organisation += blank ? ' ' : c;
    }
    if (!organisation.empty() && organisation.back() == ' ') organisation.pop_back();
    return organisation;
}

// Reads the typed texts without asking the server. A date, number or amount that cannot be read
// becomes NULL in its own column, while the text as typed is stored beside it.
OrderRow MakeOrderRow(const OrderRecord& order, std::string_view file, const std::string& desk) {
    OrderRow row;
    row.organisation = OrderOrganisation(order);
    const std::optional<CalendarDate> date = ParseTypedDate(order.docDate.View());
    if (date) row.year = date->year;
    row.number = ReadOrderNumber(order.docNumber.View());
    std::string basis(order.basisLine1.View());
    if (!order.basisLine2.View().empty()) basis.append(" ").append(order.basisLine2.View());
    const std::optional<std::int64_t> kopecks = TypedAmountInKopecks(order.amountText.View());
    const OrderImage image = order.ToImage();
    // The order must match kOrderColumns and the $1 to $12 of both statements; positions 0 to 2,
    // 10 and 11 are also used by index elsewhere.
    row.parameters = {
        ToServerTextDroppingNul(row.organisation),
        row.year ? OfficeParameter(std::to_string(*row.year)) : std::nullopt,
        row.number && row.year ? OfficeParameter(std::to_string(row.number->value)) : std::nullopt,
        ToServerTextDroppingNul(order.docNumber.View()),
        ToServerTextDroppingNul(order.docDate.View()),
        ToServerTextDroppingNul(order.payerName.View()),
        ToServerTextDroppingNul(order.amountText.View()),
        kopecks ? OfficeParameter(std::to_string(*kopecks)) : std::nullopt,
        ToServerTextDroppingNul(basis),
        ToByteaText(std::string_view(image.data(), image.size())),
        std::string(file),
        desk,
    };
    return row;
}

// Needs both row.number and row.year, which are dereferenced here, and a session whose failed
// transaction has been rolled back, because PostgreSQL refuses queries in an aborted one.
OfficeResult NumberHolder(OfficeSession& session, const OrderRow& row, std::string& holder,
                          OrderNumber& nextFree) {
    const OfficeParameter parameters[] = {row.parameters[0], row.parameters[1], row.parameters[2]};
    OfficeRows rows;
    if (OfficeResult r =
            session.Run("SELECT file, saved_by FROM pko_orders WHERE organisation = $1 "
                        "AND year = $2 AND number_value = $3",
                        parameters, &rows);
        !r.Ok()) {
        return r;
    }
    // The holder may have been deleted or renumbered since the clash; the message then speaks of
    // another order without naming it.
    holder = rows.size() == 1
                 ? "«" + std::string(rows.Text(0, 0)) + "» (" + std::string(rows.Text(0, 1)) + ")"
                 : "другой ордер";
    std::optional<OrderNumber> highest;
    if (OfficeResult r = HighestOf(session, row.parameters[0], *row.year, highest); !r.Ok())
        return r;
    // If the register no longer holds any number for the year, counting goes on from the order's
    // own. The larger width wins: a highest of width 1 and an own number of width 3 give at least
    // width 3.
    OrderNumber next = NumberAfter(highest.value_or(*row.number));
    next.width = std::max(next.width, row.number->width);
    nextFree = next;
    return {};
}

// `organisation` has to be in the form OrderOrganisation gives, since it is matched exactly
// against the stored text.
OfficeResult HighestOfficeNumber(OfficeConnection& connection, std::string_view organisation,
                                 int year, std::optional<OrderNumber>& highest) {
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    return HighestOf(session, ToServerTextDroppingNul(organisation), year, highest);
}

OfficeResult RecordOrder(OfficeConnection& connection, const OrderRecord& order,
                         std::string_view file, RecordedOrder& recorded) {
    recorded = {};
    OfficeSession& session = connection.Session();
    const OrderRow row = MakeOrderRow(order, file, connection.Desk());
    // The connection is renewed here, before BEGIN, because a reconnect later would lose the open
    // transaction.
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    if (OfficeResult r = session.Begin(); !r.Ok()) return r;
    OfficeResult done = RecordInTransaction(session, row, recorded);
    if (done.Ok()) done = session.Commit();
    if (done.Ok()) return done;
    // The rollback has to come before NumberHolder's queries. `recorded` is cleared because the id
    // may already be set when it is the commit that fails.
    session.Rollback();
    recorded = {};
    // Only a taken number is explained further; other failures go back as they are.
    if (FaultOf(done) != OfficeFault::kNumberTaken || !row.number || !row.year) return done;
    OrderNumber nextFree;
    // If this lookup fails, its failure is returned instead of the taken number.
    if (OfficeResult r = NumberHolder(session, row, recorded.holder, nextFree); !r.Ok()) return r;
    recorded.nextFree = nextFree;
    return OfficeFailure(OfficeFault::kNumberTaken,
                         "Номер " + FormatOrderNumber(*row.number) + " за " +
                             std::to_string(*row.year) + " год уже занят: его записал ордер " +
                             recorded.holder + ". Следующий свободный номер — " +
                             FormatOrderNumber(nextFree));
}

// The journal is emptied first, so a failure leaves it empty. The rows arrive unordered and are
// sorted here, because the dates are stored as typed text.
OfficeResult ReadOfficeJournal(OfficeConnection& connection,
                               std::vector<OfficeJournalRow>& journal) {
    journal.clear();
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    OfficeRows rows;
    if (OfficeResult r = session.Run("SELECT id, organisation, number, date, payer, amount, basis, "
                                     "kopecks, file, saved_by, to_char(saved_at, "
                                     "'DD.MM.YYYY HH24:MI:SS') FROM pko_orders",
                                     {}, &rows);
        !r.Ok()) {
        return r;
    }
    journal.resize(static_cast<std::size_t>(rows.size()));
    std::vector<std::uint64_t> numbers(journal.size());
    for (int n = 0; n < rows.size(); ++n) {
        OfficeJournalRow& row = journal[static_cast<std::size_t>(n)];
        row.id = rows.Number(n, 0);
        row.organisation = FromServerText(rows.Text(n, 1));
        row.number = FromServerText(rows.Text(n, 2));
        row.date = FromServerText(rows.Text(n, 3));
        row.payer = FromServerText(rows.Text(n, 4));
        row.amount = FromServerText(rows.Text(n, 5));
        row.basis = FromServerText(rows.Text(n, 6));
        // NULL leaves kopecks without a value; Number alone could not tell it from an amount of 0.
        if (!rows.IsNull(n, 7)) row.kopecks = rows.Number(n, 7);
        row.file = std::string(rows.Text(n, 8));
        row.savedBy = std::string(rows.Text(n, 9));
        row.savedAt = std::string(rows.Text(n, 10));
        row.parsedDate = ParseTypedDate(row.date);
    }
    // As the folder's journal: dates in calendar order, those without one after; then numbers
    // as numbers, then files.
    const auto key = [](const OfficeJournalRow& row) {
        // Year, month and day become one comparable number: 15 March 2024 gives (2024 * 100 + 3) *
        // 100 + 15 = 20240315. A row without a date gets the largest value and so sorts last.
        const std::int64_t date =
            row.parsedDate
                ? (std::int64_t{row.parsedDate->year} * 100 + row.parsedDate->month) * 100 +
                      row.parsedDate->day
                : INT64_MAX;
        return std::tuple(date, NumberTextValue(row.number));
    };
    // Indices are sorted instead of rows, so each key is worked out once and each row is moved
    // once.
    std::vector<std::size_t> order(journal.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<std::tuple<std::int64_t, std::uint64_t>> keys(journal.size());
    for (std::size_t i = 0; i < journal.size(); ++i) keys[i] = key(journal[i]);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        if (journal[a].file != journal[b].file) return journal[a].file < journal[b].file;
        // The id settles what is still equal, such as one file name used on two desks; std::sort
        // alone would leave their order open.
        return journal[a].id < journal[b].id;
    });
    std::vector<OfficeJournalRow> sorted;
    sorted.reserve(journal.size());
    for (const std::size_t i : order) sorted.push_back(std::move(journal[i]));
    journal = std::move(sorted);
    return {};
}

// `order` is changed only after the image has passed its checks.
OfficeResult ReadRecordedOrder(OfficeConnection& connection, std::int64_t id, OrderRecord& order) {
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    const OfficeParameter parameters[] = {std::to_string(id)};
    OfficeRows rows;
    if (OfficeResult r =
            session.Run("SELECT image FROM pko_orders WHERE id = $1", parameters, &rows);
        !r.Ok()) {
        return r;
    }
    std::string bytes;
    if (rows.size() != 1) {
        return OfficeFailure(OfficeFault::kNotFound,
                             "Этого ордера в журнале сервера конторы больше нет");
    }
    // The size must be checked before the copy, which writes as many bytes as arrived into an
    // array of fixed length.
    if (!FromByteaText(rows.Text(0, 0), bytes) || bytes.size() != OrderRecord::kImageSize) {
        return OfficeFailure(OfficeFault::kRefused, "Ордер в журнале сервера конторы повреждён");
    }
    OrderImage image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    order.FromImage(image);
    return {};
}

}  // namespace pko
