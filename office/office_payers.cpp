/*
 * Reads, searches, changes and imports the payers kept on the office server. Text is converted to
 * the server's encoding on the way in and back on the way out, and a search key made from the name
 * is stored beside the fields. Single changes are one statement each and rely on the version
 * number: an update or delete that matches no row is followed by a fresh read, which tells a payer
 * changed elsewhere from one deleted. Imports send payers in batches of arrays within a
 * transaction.
 */
#include "office/office_payers.h"

#include <algorithm>

#include "office/office_session.h"
#include "office/payer_batches.h"
#include "office/server_text.h"

namespace pko {
namespace {

// The order is that of the indexes in OfficePayerFields, since values are bound by position;
// moving a name here would store fields in the wrong columns.
constexpr char kFields[] =
    "name, address, telephone, account, bank, bank2, bank3, inn, bik, correspondent";
// id and version come first, which is why PayerAt reads the fields two columns further on.
constexpr char kSelectPayer[] =
    "SELECT id, version, name, address, telephone, account, bank, bank2, bank3, inn, bik, "
    "correspondent FROM pko_payers";

// So many payers go in one statement of an import: a few hundred kilobytes of text.
constexpr std::size_t kImportBatch = 2000;

// Fits only rows selected with kSelectPayer. Field 7, the ИНН, for example, is read from column 9.
OfficePayer PayerAt(const OfficeRows& rows, int row) {
    OfficePayer payer;
    payer.id = rows.Number(row, 0);
    payer.version = rows.Number(row, 1);
    for (std::size_t field = 0; field < kOfficePayerFieldCount; ++field) {
        payer.fields[field] = FromServerText(rows.Text(row, static_cast<int>(field) + 2));
    }
    return payer;
}

// `field` counts from 0 and the message from 1, so index 7 is shown as field 8.
OfficeResult Invalid(std::size_t field) {
    return OfficeFailure(
        OfficeFault::kInvalid,
        "Плательщик не записан на сервер конторы: поле " + std::to_string(field + 1) +
            " содержит нулевой символ, которого текст на сервере хранить не может");
}

// The ten fields and the search key, as parameters; `first` receives them from there on.
OfficeResult ServerFields(const OfficePayerFields& fields,
                          std::vector<OfficeParameter>& parameters) {
    // Appends $1 to $10 here and the key as $11, so whatever a caller adds afterwards starts at
    // $12. On a failure `parameters` is left partly filled.
    for (std::size_t field = 0; field < kOfficePayerFieldCount; ++field) {
        std::string text;
        if (!ToServerText(fields[field], text)) return Invalid(field);
        parameters.emplace_back(std::move(text));
    }
    // The key is rebuilt from the name at each write; a name stored without it would no longer be
    // found by SearchPayers.
    parameters.emplace_back(SearchKey(fields[0]));
    return {};
}

// Serves plain reading and also the step after a missed update or delete, where kNotFound means
// the row is gone and success means it has another version. `payer` is left alone on failure.
OfficeResult ReadCurrent(OfficeSession& session, std::int64_t id, OfficePayer& payer) {
    OfficeRows rows;
    const OfficeParameter parameters[] = {std::to_string(id)};
    if (OfficeResult r =
            session.Run(std::string(kSelectPayer) + " WHERE id = $1", parameters, &rows);
        !r.Ok()) {
        return r;
    }
    if (rows.size() == 0) {
        return OfficeFailure(OfficeFault::kNotFound,
                             "Этого плательщика на сервере конторы больше нет: его удалили с "
                             "другого рабочего места");
    }
    payer = PayerAt(rows, 0);
    return {};
}

}  // namespace

OfficeResult ListPayerNames(OfficeConnection& connection, std::vector<OfficePayerName>& names) {
    // Cleared before connecting, so a failure leaves an empty list and not the previous one.
    names.clear();
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    OfficeRows rows;
    if (OfficeResult r =
            session.Run("SELECT id, version, name FROM pko_payers ORDER BY id", {}, &rows);
        !r.Ok()) {
        return r;
    }
    names.reserve(static_cast<std::size_t>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        names.push_back(
            {rows.Number(row, 0), rows.Number(row, 1), FromServerText(rows.Text(row, 2))});
    }
    return {};
}

// Like ListPayerNames, but fetches all ten fields of each payer, so it moves far more text.
OfficeResult ListPayers(OfficeConnection& connection, std::vector<OfficePayer>& payers) {
    payers.clear();
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    OfficeRows rows;
    if (OfficeResult r = session.Run(std::string(kSelectPayer) + " ORDER BY id", {}, &rows);
        !r.Ok())
        return r;
    payers.reserve(static_cast<std::size_t>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) payers.push_back(PayerAt(rows, row));
    return {};
}

OfficeResult SearchPayers(OfficeConnection& connection, std::string_view text,
                          std::vector<std::int64_t>& ids) {
    ids.clear();
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    std::string plain;
    // Text the server cannot store can't be part of a stored payer either, so this is an empty
    // result and not an error.
    if (!ToServerText(text, plain)) return {};
    // $1 is the search key, matched against name_key so that case doesn't matter; $2 is the text
    // as typed, matched against the ИНН. strpos looks for it literally, so % and _ are ordinary
    // characters, unlike in LIKE.
    const OfficeParameter parameters[] = {SearchKey(text), plain};
    OfficeRows rows;
    if (OfficeResult r = session.Run("SELECT id FROM pko_payers WHERE strpos(name_key, $1) > 0 "
                                     "OR strpos(inn, $2) > 0 ORDER BY id",
                                     parameters, &rows);
        !r.Ok()) {
        return r;
    }
    ids.reserve(static_cast<std::size_t>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) ids.push_back(rows.Number(row, 0));
    return {};
}

OfficeResult ReadPayer(OfficeConnection& connection, std::int64_t id, OfficePayer& payer) {
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    return ReadCurrent(session, id, payer);
}

OfficeResult InsertPayer(OfficeConnection& connection, const OfficePayerFields& fields,
                         OfficePayer& stored) {
    OfficeSession& session = connection.Session();
    std::vector<OfficeParameter> parameters;
    // The fields are checked before the server is contacted, so a payer that can't be stored is
    // refused even when the server is out of reach.
    if (OfficeResult r = ServerFields(fields, parameters); !r.Ok()) return r;
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    OfficeRows rows;
    if (OfficeResult r = session.Run(std::string("INSERT INTO pko_payers (") + kFields +
                                         ", name_key) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, "
                                         "$10, $11) RETURNING id, version",
                                     parameters, &rows);
        !r.Ok()) {
        return r;
    }
    // Only id and version come from the server; the fields are the caller's own, which saves
    // reading the row back.
    stored = {rows.Number(0, 0), rows.Number(0, 1), fields};
    return {};
}

// Say two desks hold version 3. The first update matches and raises it to 4; the second, still
// asking for version 3, matches no row, reads the payer as it now is and returns kConflict with
// version 4 in `stored`.
OfficeResult UpdatePayer(OfficeConnection& connection, const OfficePayer& edited,
                         OfficePayer& stored) {
    OfficeSession& session = connection.Session();
    std::vector<OfficeParameter> parameters;
    if (OfficeResult r = ServerFields(edited.fields, parameters); !r.Ok()) return r;
    // These become $12 and $13 of the statement, after the eleven values from ServerFields.
    parameters.emplace_back(std::to_string(edited.id));
    parameters.emplace_back(std::to_string(edited.version));
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    OfficeRows rows;
    // The version is compared and raised in the one statement, so of two desks writing over
    // the same version one finds the row changed.
    if (OfficeResult r =
            session.Run("UPDATE pko_payers SET name = $1, address = $2, telephone = $3, "
                        "account = $4, bank = $5, bank2 = $6, bank3 = $7, inn = $8, "
                        "bik = $9, correspondent = $10, name_key = $11, "
                        "version = version + 1 WHERE id = $12 AND version = $13 "
                        "RETURNING version",
                        parameters, &rows);
        !r.Ok()) {
        return r;
    }
    // One returned row means both id and version matched, and it carries the raised version.
    if (rows.size() == 1) {
        stored = {edited.id, rows.Number(0, 0), edited.fields};
        return {};
    }
    // No row matched, so nothing was written. If the payer is gone, ReadCurrent's kNotFound is
    // returned; otherwise `stored` receives the other desk's state. This is a separate statement,
    // so it shows the payer as of now, possibly changed more than once.
    if (OfficeResult r = ReadCurrent(session, edited.id, stored); !r.Ok()) return r;
    return OfficeFailure(OfficeFault::kConflict,
                         "Этого плательщика изменили с другого рабочего места, пока он был "
                         "открыт здесь; ничего не записано");
}

// Follows the same version check as UpdatePayer: the row goes only if nobody changed it since it
// was read. `current` is filled only on a conflict.
OfficeResult DeletePayer(OfficeConnection& connection, std::int64_t id, std::int64_t version,
                         OfficePayer& current) {
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    const OfficeParameter parameters[] = {std::to_string(id), std::to_string(version)};
    OfficeRows rows;
    if (OfficeResult r =
            session.Run("DELETE FROM pko_payers WHERE id = $1 AND version = $2 RETURNING id",
                        parameters, &rows);
        !r.Ok()) {
        return r;
    }
    if (rows.size() == 1) return {};
    if (OfficeResult r = ReadCurrent(session, id, current); !r.Ok()) return r;
    return OfficeFailure(OfficeFault::kConflict,
                         "Этого плательщика изменили с другого рабочего места, пока он был "
                         "открыт здесь; он не удалён");
}

// Shared by ImportPayers and the folder import. It opens no transaction itself, so the caller must
// have begun one; otherwise the batches already sent would stay when a later one fails.
// `alreadyHeld` is added to and not reset, so it has to start at zero.
OfficeResult InsertPayerBatches(OfficeSession& session, std::span<const OfficePayerFields> payers,
                                std::size_t& alreadyHeld) {
    OfficeRows rows;
    if (OfficeResult r = session.Run("SELECT coalesce(max(id), 0) FROM pko_payers", {}, &rows);
        !r.Ok())
        return r;
    // The highest id before the first batch marks off the payers that were there already; an empty
    // table gives 0. If it is 40, the rows the first batch adds get ids above 40, and the second
    // batch doesn't count them as held.
    const std::string before = std::string(rows.Text(0, 0));
    // For 4500 payers the batches hold 2000, 2000 and 500.
    for (std::size_t start = 0; start < payers.size(); start += kImportBatch) {
        const std::span<const OfficePayerFields> batch =
            payers.subspan(start, std::min(kImportBatch, payers.size() - start));
        // One array for each field and a last one for the search key; each starts with the opening
        // brace and gets its closing one when moved into the parameters.
        std::vector<std::string> arrays(kOfficePayerFieldCount + 1, "{");
        for (std::size_t n = 0; n < batch.size(); ++n) {
            for (std::size_t field = 0; field < kOfficePayerFieldCount; ++field) {
                std::string text;
                if (!ToServerText(batch[n][field], text)) {
                    // The payer's place is counted over the whole import: with start 2000 and n 4
                    // the message names payer 2005. Earlier batches may already be sent, and the
                    // caller's rollback removes them.
                    return OfficeFailure(
                        OfficeFault::kInvalid,
                        "Плательщики не записаны на сервер конторы: у плательщика " +
                            std::to_string(start + n + 1) + " поле " + std::to_string(field + 1) +
                            " содержит нулевой символ, которого текст на сервере хранить не может");
                }
                AppendArrayElement(arrays[field], text);
            }
            AppendArrayElement(arrays[kOfficePayerFieldCount], SearchKey(batch[n][0]));
        }
        std::vector<OfficeParameter> parameters;
        parameters.reserve(arrays.size() + 1);
        for (std::string& array : arrays) parameters.emplace_back(std::move(array += '}'));
        // Bound as $12. The statement counts the input payers whose name and ИНН equal those of a
        // row up to this id, ignoring spaces at the ends; they are inserted all the same.
        parameters.emplace_back(before);
        // Those the server held before the import began are counted as the statement's
        // snapshot sees them: none of the rows it adds.
        if (OfficeResult r = session.Run(
                std::string(
                    "WITH input AS (SELECT * FROM unnest($1::text[], $2::text[], $3::text[], "
                    "$4::text[], $5::text[], $6::text[], $7::text[], $8::text[], $9::text[], "
                    "$10::text[], $11::text[]) WITH ORDINALITY AS i(") +
                    kFields + ", name_key, n)), added AS (INSERT INTO pko_payers (" + kFields +
                    ", name_key) SELECT " + kFields +
                    ", name_key FROM input ORDER BY n RETURNING 1) SELECT (SELECT count(*) FROM "
                    "input WHERE EXISTS (SELECT 1 FROM pko_payers p WHERE p.id <= $12::bigint AND "
                    "btrim(p.name, ' ') = btrim(input.name, ' ') AND btrim(p.inn, ' ') = "
                    "btrim(input.inn, ' '))), (SELECT count(*) FROM added)",
                parameters, &rows);
            !r.Ok()) {
            return r;
        }
        // Each input payer counts at most once, however many stored rows it matches, because the
        // statement tests with EXISTS.
        alreadyHeld += static_cast<std::size_t>(rows.Number(0, 0));
    }
    return {};
}

// The report stays zero until the commit has succeeded, so a caller can't take payers undone by
// the rollback for added ones.
OfficeResult ImportPayers(OfficeConnection& connection, std::span<const OfficePayerFields> payers,
                          OfficePayerImport& report) {
    report = {};
    OfficeSession& session = connection.Session();
    if (OfficeResult r = session.EnsureConnected(); !r.Ok()) return r;
    if (OfficeResult r = session.Begin(); !r.Ok()) return r;
    std::size_t alreadyHeld = 0;
    OfficeResult done = InsertPayerBatches(session, payers, alreadyHeld);
    if (done.Ok()) done = session.Commit();
    if (!done.Ok()) {
        session.Rollback();
        return done;
    }
    // All payers went in, so the number given is the number added: 10 payers of which the server
    // knew 3 are reported as 10 added, 3 already held.
    report = {payers.size(), alreadyHeld};
    return {};
}

}  // namespace pko
