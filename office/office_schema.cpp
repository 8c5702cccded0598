/*
 * Creates or upgrades the database's tables inside one transaction. MakeSchemaCurrent opens it and
 * Migrate takes a lock, finds the version, refuses a database it does not recognise or that is
 * newer, and runs the steps still lacking. PostgreSQL undoes table creation with the transaction,
 * so a failed step leaves the schema as it was.
 */
#include "office/office_schema.h"

#include <array>
#include <string>

#include "office/office_connection.h"

namespace pko {
namespace {

// Any number that no other program's advisory lock on the database is likely to take.
constexpr char kSchemaLock[] = "SELECT pg_advisory_xact_lock(7346201)";

// Each step brings the schema from the version before it to its own; a database of an older
// version runs the steps it lacks. Texts are UTF-8; the image and the ten payer fields are the
// program's own, the rest is what the journal lists and searches.
constexpr std::array<const char*, kOfficeSchemaVersion> kSteps = {
    R"(CREATE TABLE pko_schema (version integer NOT NULL);
INSERT INTO pko_schema VALUES (0);
CREATE TABLE pko_payers (
    id bigserial PRIMARY KEY,
    version bigint NOT NULL DEFAULT 1,
    name text NOT NULL,
    address text NOT NULL,
    telephone text NOT NULL,
    account text NOT NULL,
    bank text NOT NULL,
    bank2 text NOT NULL,
    bank3 text NOT NULL,
    inn text NOT NULL,
    bik text NOT NULL,
    correspondent text NOT NULL,
    name_key text NOT NULL);
CREATE INDEX pko_payers_inn ON pko_payers (inn);
CREATE TABLE pko_orders (
    id bigserial PRIMARY KEY,
    organisation text NOT NULL,
    year integer,
    number_value bigint,
    number text NOT NULL,
    date text NOT NULL,
    payer text NOT NULL,
    amount text NOT NULL,
    kopecks bigint,
    basis text NOT NULL,
    image bytea NOT NULL CHECK (length(image) = 1248),
    file text NOT NULL,
    saved_by text NOT NULL,
    saved_at timestamptz NOT NULL DEFAULT now(),
    CONSTRAINT pko_orders_number UNIQUE (organisation, year, number_value));
CREATE INDEX pko_orders_desk_file ON pko_orders (saved_by, file);)",
};

OfficeResult SchemaFailure(const OfficeSession& session, const std::string& reason) {
    return OfficeFailure(OfficeFault::kSchema,
                         "База на сервере конторы «" + session.ShownServer() + "» " + reason);
}

// Runs inside the caller's transaction, which also holds the lock until it ends.
OfficeResult Migrate(OfficeSession& session) {
    OfficeRows rows;
    // The lock comes before the look at the tables; otherwise two desks could both find none and
    // both try to create them.
    if (OfficeResult r = session.Run(kSchemaLock); !r.Ok()) return r;
    // to_regclass gives NULL for a missing table, where selecting from it would fail and abort the
    // transaction.
    if (OfficeResult r = session.Run("SELECT to_regclass('pko_schema') IS NOT NULL, "
                                     "to_regclass('pko_payers') IS NOT NULL OR "
                                     "to_regclass('pko_orders') IS NOT NULL",
                                     {}, &rows);
        !r.Ok()) {
        return r;
    }
    int version = 0;
    // Booleans arrive as text, "t" for true.
    if (rows.Text(0, 0) == "t") {
        if (OfficeResult r = session.Run("SELECT max(version) FROM pko_schema", {}, &rows); !r.Ok())
            return r;
        // max() over an empty table still returns one row, holding NULL, so the row count alone
        // does not show that the version is missing.
        if (rows.size() != 1 || rows.IsNull(0, 0)) {
            return SchemaFailure(session, "не называет версию своей схемы: это не база программы");
        }
        version = static_cast<int>(rows.Number(0, 0));
    } else if (rows.Text(0, 1) == "t") {
        return SchemaFailure(session,
                             "уже содержит таблицы pko_payers или pko_orders, "
                             "но без версии схемы: это не база программы");
    }
    if (version > kOfficeSchemaVersion) {
        return SchemaFailure(session, "записана более новой версией программы (схема " +
                                          std::to_string(version) + ", эта версия знает схемы до " +
                                          std::to_string(kOfficeSchemaVersion) +
                                          "); обновите программу на этом рабочем месте");
    }
    // kSteps[n] leads from version n to n + 1, so a new database starts at index 0 and one at
    // version 1 starts at index 1. A step may hold several statements because it is run without
    // parameters.
    for (int step = version; step < kOfficeSchemaVersion; ++step) {
        if (OfficeResult r = session.Run(kSteps[static_cast<std::size_t>(step)]); !r.Ok()) return r;
    }
    if (version == kOfficeSchemaVersion) return {};
    // The first step inserts the version row, so there is a row to update even in a new database.
    return session.Run("UPDATE pko_schema SET version = " + std::to_string(kOfficeSchemaVersion));
}

}  // namespace

OfficeResult MakeSchemaCurrent(OfficeSession& session) {
    if (OfficeResult begun = session.Begin(); !begun.Ok()) return begun;
    OfficeResult migrated = Migrate(session);
    if (migrated.Ok()) migrated = session.Commit();
    // A failed commit is rolled back like a failed step, leaving the session free of an open
    // transaction.
    if (!migrated.Ok()) session.Rollback();
    return migrated;
}

}  // namespace pko
