/*
 * Moves a folder's payers and orders into the office register inside one transaction. Payers go
 * first: those the server holds field for field are dropped and the rest inserted in batches. Then
 * the orders table is locked, the numbers and images it holds are read into memory, and each
 * incoming order is checked against them and against the orders before it in the same folder. The
 * survivors are inserted together at the end, so a failure anywhere undoes payers and orders
 * alike.
 */
#include "office/office_import.h"

#include <map>
#include <set>
#include <tuple>

#include "office/office_session.h"
#include "office/order_row.h"
#include "office/payer_batches.h"
#include "office/server_text.h"

namespace pko {
namespace {

// So many orders go in one statement: a few megabytes of images.
constexpr std::size_t kOrderBatch = 1000;

using NumberKey = std::tuple<std::string, std::string, std::string>;  // organisation, year, number

// The NUL after each field keeps the borders apart: "ab", "c" and "a", "bc" would otherwise both
// join to "abc".
std::string JoinedFields(const OfficePayerFields& fields) {
    std::string joined;
    for (const std::string& field : fields) joined.append(field).push_back('\0');
    return joined;
}

// Compares whole payers in the program's own encoding, after converting the server's text back.
// The held set isn't extended with the payers let through, so a new payer listed twice in the
// folder is added twice.
OfficeResult SkipHeldPayers(OfficeSession& session, std::span<const OfficePayerFields> payers,
                            std::vector<OfficePayerFields>& fresh) {
    OfficeRows rows;
    if (OfficeResult r =
            session.Run("SELECT name, address, telephone, account, bank, bank2, bank3, "
                        "inn, bik, correspondent FROM pko_payers",
                        {}, &rows);
        !r.Ok()) {
        return r;
    }
    std::set<std::string> held;
    for (int row = 0; row < rows.size(); ++row) {
        OfficePayerFields fields;
        for (std::size_t field = 0; field < kOfficePayerFieldCount; ++field) {
            fields[field] = FromServerText(rows.Text(row, static_cast<int>(field)));
        }
        held.insert(JoinedFields(fields));
    }
    for (const OfficePayerFields& payer : payers) {
        if (!held.contains(JoinedFields(payer))) fresh.push_back(payer);
    }
    return {};
}

// Turns rows into columns: each batch sends one array per column, and unnest lines them up into
// rows again on the server. With 2500 orders that makes statements of 1000, 1000 and 500; with
// none, nothing is sent. ORDER BY n inserts them in the order given.
OfficeResult InsertOrders(OfficeSession& session, const std::vector<OrderRow>& rows) {
    for (std::size_t start = 0; start < rows.size(); start += kOrderBatch) {
        const std::size_t end = std::min(rows.size(), start + kOrderBatch);
        // Twelve arrays for $1 to $12; their order has to stay that of OrderRow's parameters and
        // of the unnest list below. The image travels as text, and the statement's substr(image,
        // 3) cuts its two leading characters "\x" before decoding the hex.
        std::vector<std::string> arrays(12, "{");
        for (std::size_t n = start; n < end; ++n) {
            for (std::size_t column = 0; column < arrays.size(); ++column) {
                AppendArrayElement(arrays[column], rows[n].parameters[column]);
            }
        }
        std::vector<OfficeParameter> parameters;
        parameters.reserve(arrays.size() + 1);
        for (std::string& array : arrays) parameters.emplace_back(std::move(array += '}'));
        if (OfficeResult r = session.Run(
                "INSERT INTO pko_orders (" + std::string(kOrderColumns) +
                    ") SELECT organisation, year, number_value, number, date, payer, amount, "
                    "kopecks, "
                    "basis, decode(substr(image, 3), 'hex'), file, saved_by FROM "
                    "unnest($1::text[], "
                    "$2::integer[], $3::bigint[], $4::text[], $5::text[], $6::text[], $7::text[], "
                    "$8::bigint[], $9::text[], $10::text[], $11::text[], $12::text[]) WITH "
                    "ORDINALITY "
                    "AS i(organisation, year, number_value, number, date, payer, amount, kopecks, "
                    "basis, image, file, saved_by, n) ORDER BY n",
                parameters);
            !r.Ok()) {
            return r;
        }
    }
    return {};
}

// Needs an open transaction, which ImportFolder begins and ends: the table lock lasts until that
// end, and the report's counts hold only once it commits.
OfficeResult Import(OfficeSession& session, const std::string& desk,
                    std::span<const OfficePayerFields> payers, std::span<const FolderOrder> orders,
                    OfficeImportReport& report) {
    std::vector<OfficePayerFields> fresh;
    if (OfficeResult r = SkipHeldPayers(session, payers, fresh); !r.Ok()) return r;
    // InsertPayerBatches asks for this count, but the report doesn't use it: payers skipped here
    // are those equal in all ten fields, not just in name and ИНН.
    std::size_t alreadyHeld = 0;
    if (OfficeResult r = InsertPayerBatches(session, fresh, alreadyHeld); !r.Ok()) return r;
    report.payersAdded = fresh.size();
    report.payersSkipped = payers.size() - fresh.size();

    // No desk records an order while the numbers held are looked at and added to.
    if (OfficeResult r = session.Run("LOCK TABLE pko_orders IN SHARE ROW EXCLUSIVE MODE"); !r.Ok())
        return r;
    OfficeRows rows;
    if (OfficeResult r = session.Run("SELECT organisation, year, number_value, file, saved_by FROM "
                                     "pko_orders WHERE number_value IS NOT NULL",
                                     {}, &rows);
        !r.Ok()) {
        return r;
    }
    // Maps each taken number to the text that names its holder, file and desk, ready for the skip
    // message.
    std::map<NumberKey, std::string> holders;
    for (int row = 0; row < rows.size(); ++row) {
        holders.emplace(
            NumberKey(rows.Text(row, 0), rows.Text(row, 1), rows.Text(row, 2)),
            "«" + std::string(rows.Text(row, 3)) + "» (" + std::string(rows.Text(row, 4)) + ")");
    }
    if (OfficeResult r = session.Run(
            "SELECT encode(image, 'hex') FROM pko_orders WHERE number_value IS NULL", {}, &rows);
        !r.Ok()) {
        return r;
    }
    std::set<std::string> unnumbered;
    // The prefix brings the server's hex to the form of an order's image parameter, so the two
    // compare as plain strings.
    for (int row = 0; row < rows.size(); ++row)
        unnumbered.insert("\\x" + std::string(rows.Text(row, 0)));

    std::vector<OrderRow> added;
    for (const FolderOrder& order : orders) {
        OrderRow row = MakeOrderRow(order.order, order.file, desk);
        if (!row.parameters[2]) {
            // Nothing numbers it: it is skipped only when the register holds it whole already.
            if (!unnumbered.insert(*row.parameters[9]).second) {
                report.skipped.push_back("«" + order.file + "»: этот ордер уже есть в журнале");
                continue;
            }
        } else {
            const NumberKey key(*row.parameters[0], *row.parameters[1], *row.parameters[2]);
            // emplace leaves an existing holder in place and otherwise claims the number for this
            // file. If two files of the folder carry number 15 of one year and organisation, the
            // first is added and the second is reported as taken by the first.
            const auto [held, isNew] = holders.emplace(key, "«" + order.file + "»");
            if (!isNew) {
                report.skipped.push_back(
                    "«" + order.file + "»: номер " + FormatOrderNumber(*row.number) + " за " +
                    std::to_string(*row.year) + " год уже занят ордером " + held->second);
                continue;
            }
        }
        added.push_back(std::move(row));
    }
    if (OfficeResult r = InsertOrders(session, added); !r.Ok()) return r;
    report.ordersAdded = added.size();
    return {};
}

}  // namespace

// The connection is checked before Begin, since a transaction can't carry over to a new
// connection. A failed commit takes the same path as a failed import: rollback, and a report set
// back to zero because Import has already filled it. The caller gets the first failure, not the
// outcome of the rollback.
OfficeResult ImportFolder(OfficeConnection& connection, std::span<const OfficePayerFields> payers,
                          std::span<const FolderOrder> orders, OfficeImportReport& report) {
    report = {};
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    if (OfficeResult r = session.Begin(); !r.Ok()) return r;
    OfficeResult done = Import(session, connection.Desk(), payers, orders, report);
    if (done.Ok()) done = session.Commit();
    if (!done.Ok()) {
        session.Rollback();
        report = {};
    }
    return done;
}

}  // namespace pko
