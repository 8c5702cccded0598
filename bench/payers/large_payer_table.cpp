/*
 * Fills the payer table with made-up payers numbered from 0, passing each through the table's
 * single record buffer to its place on disk. The header is written once, after the last record.
 * Any failure prints a message and ends the program, so callers get no result to check.
 */
#include "large_payer_table.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dbf/dbf_table.h"
#include "payers/payer_table.h"
#include "text/code_pages.h"

namespace pko::bench {
namespace {

std::string Ansi(const std::string& utf8) { return Utf8ToCp1251(utf8).text; }

[[noreturn]] void Stop(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

PayerRecord Payer(std::uint32_t n) {
    const std::string number = std::to_string(n);
    PayerRecord payer;
    payer.fields[0] = Ansi("ООО Торговый дом №" + number + " и партнёры");
    payer.fields[1] = Ansi("г. Тверь, ул. Советская, д. " + number + ", кв. 12");
    payer.fields[2] = "8-4822-" + number;
    payer.fields[3] = "4070281000000" + number;
    payer.fields[4] = Ansi("ПАО Сбербанк, Тверское отделение № 8607");
    payer.fields[5] = Ansi("г. Тверь, ул. Трёхсвятская, д. 6");
    // Ten digits always, as an organisation's ИНН has: the import refuses a shorter one.
    char inn[16];
    // Zero padding keeps the length fixed while n has at most eight digits: 42 becomes 6900000042.
    std::snprintf(inn, sizeof inn, "69%08u", static_cast<unsigned>(n));
    payer.fields[7] = inn;
    payer.fields[8] = "042809679";
    payer.fields[9] = "30101810700000000679";
    return payer;
}

}  // namespace

void WriteLargePayerTable(std::uint32_t count) {
    DbfTable table;
    if (auto error = PreparePayerTable(table)) Stop(*error);
    for (std::uint32_t n = 0; n < count; ++n) {
        // Both calls return true on failure, and a payer that does not convert is never written.
        if (PayerBuffersToRecord(table, Payer(n)) ||
            table.WriteRecord(0, static_cast<std::int32_t>(n))) {
            Stop("cannot write the payer table");
        }
        // Record n is the one just written, so the count becomes n + 1.
        table.SetRecordCount(0, n + 1);
    }
    if (table.UpdateHeader(0)) Stop("cannot write the payer table");
}

}  // namespace pko::bench
