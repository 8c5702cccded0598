/*
 * Runs the batch commands that move payers and orders between local files and the office server.
 * Each command hands its work to OnOffice as a function; OnOffice finds the setting, opens the
 * connection and passes on the exit code, or gives no value when there is no setting. The export
 * and the CSV import return that empty value to their caller, while RunOfficeImport turns it into
 * an error. Local input is read into memory first, and one import call then sends it to the
 * server.
 */
#include "app/office_commands.h"

#include <functional>
#include <iostream>
#include <memory>

#include "journal/order_journal.h"
#include "office/office_connection.h"
#include "office/office_import.h"
#include "office/office_payers.h"
#include "office/office_register.h"
#include "office/office_setting.h"
#include "order/order_files.h"
#include "payers/payer_structure.h"
#include "payers/payers_batch.h"

namespace pko {
namespace {

// Returns the exit code along with printing, so a caller can end with "return Fail(...)".
int Fail(const std::string& message) {
    std::cerr << "pko: " << message << '\n';
    return 1;
}

// Runs `command` on a connection made from the office setting; no value without one.
std::optional<int> OnOffice(const std::function<int(OfficeConnection&)>& command) {
    // Three outcomes must stay apart: an unreadable setting or a failed connection gives 1, a
    // missing setting gives no value, and otherwise the result is the command's own code.
    std::optional<OfficeSetting> setting;
    if (const OfficeResult found = FindOfficeSetting(setting)) return Fail(OfficeMessage(found));
    if (!setting) return std::nullopt;
    // Owned here, so the connection lasts until the command has returned; a command must not keep
    // the reference.
    std::unique_ptr<OfficeConnection> office;
    if (const OfficeResult opened = OfficeConnection::Open(*setting, office)) {
        return Fail(OfficeMessage(opened));
    }
    return command(*office);
}

}  // namespace

std::optional<int> ExportOfficePayers(const std::filesystem::path& csvFile,
                                      PayerCsvDialect dialect) {
    return OnOffice([&](OfficeConnection& office) {
        std::vector<OfficePayer> payers;
        // The CSV file is not touched until the whole list has arrived, so a failed listing leaves
        // an existing file as it was.
        if (const OfficeResult listed = ListPayers(office, payers))
            return Fail(OfficeMessage(listed));
        // Only the fields part is filled from the server; the rest of each record keeps its
        // initial value.
        std::vector<PayerRecord> records(payers.size());
        for (std::size_t n = 0; n < payers.size(); ++n)
            records[n].fields = std::move(payers[n].fields);
        return WritePayersCsvFile(records, csvFile, std::cerr, dialect);
    });
}

std::optional<int> ImportOfficePayers(const std::filesystem::path& csvFile, bool force) {
    return OnOffice([&](OfficeConnection& office) {
        PayerRecordBlocks records;
        // Read inside the command, so without a setting the file is not even opened here. The
        // Russian text says that nothing was changed on the server, which holds because nothing
        // has been sent yet.
        if (auto failed = ReadPayerCsvFile(csvFile, force, records,
                                           "на сервере конторы ничего не изменено")) {
            return Fail(*failed);
        }
        std::vector<OfficePayerFields> payers;
        payers.reserve(records.Count());
        for (const std::span<const char> block : records.Blocks()) {
            // A block holds records back to back, so its size must be a multiple of kRecordLength.
            // A block of three records is read at offsets 0, kRecordLength and 2 * kRecordLength;
            // a shorter tail would make the last span run past the end.
            for (std::size_t at = 0; at < block.size(); at += PayerRecordBlocks::kRecordLength) {
                payers.push_back(
                    PayerRecordBlocks::Payer(
                        std::span<const char>(block.data() + at, PayerRecordBlocks::kRecordLength))
                        .fields);
            }
        }
        OfficePayerImport report;
        if (const OfficeResult imported = ImportPayers(office, payers, report)) {
            return Fail("Файл «" + csvFile.generic_string() + "» не загружен. " +
                        OfficeMessage(imported));
        }
        std::cout << "Из файла «" << csvFile.generic_string()
                  << "» добавлено плательщиков на сервер конторы: " << report.added
                  << "; из них уже были там (то же название и ИНН): " << report.alreadyHeld
                  << ".\n";
        return 0;
    });
}

int RunOfficeImport(const std::vector<std::string>& operands) {
    // Without an operand the default order folder is used; operands after the first are ignored
    // here.
    const std::filesystem::path folder = operands.empty() ? std::filesystem::path(kOrderFolderName)
                                                          : std::filesystem::path(operands[0]);
    const std::optional<int> done = OnOffice([&](OfficeConnection& office) {
        std::vector<PayerRecord> tablePayers;
        if (auto failed = ReadTablePayers(tablePayers)) {
            return Fail(*failed + " Ничего не перенесено.");
        }
        std::vector<OfficePayerFields> payers;
        payers.reserve(tablePayers.size());
        for (PayerRecord& payer : tablePayers) payers.push_back(std::move(payer.fields));
        std::string problem;
        const OrderJournal journal = ReadOrderJournal(folder, problem);
        // A problem with the journal stops the import before anything is sent, unlike a single
        // unreadable order below.
        if (!problem.empty()) return Fail(problem + ". Ничего не перенесено.");
        std::vector<FolderOrder> orders;
        std::vector<std::string> unread;
        orders.reserve(journal.size());
        for (std::size_t n = 0; n < journal.size(); ++n) {
            // The key its desk records it under when it is saved again (see RecordOrder).
            const std::filesystem::path file =
                std::filesystem::absolute(journal.File(n)).lexically_normal();
            // The key is absolute and normalized so that one file gives one key however the folder
            // was written: in the directory /w, both "./po/x" and "po/x" become "/w/po/x".
            FolderOrder order{file.string(), {}};
            if (const auto error = ReadOrderFile(journal.File(n), order.order)) {
                // One unreadable order does not stop the others. It is left out of the import and
                // named once the import has succeeded; if the import fails, only the server's
                // message is shown.
                unread.push_back("«" + journal.File(n).string() + "»: " + error->reason);
                continue;
            }
            orders.push_back(std::move(order));
        }
        OfficeImportReport report;
        if (const OfficeResult imported = ImportFolder(office, payers, orders, report)) {
            return Fail(OfficeMessage(imported) + " Ничего не перенесено.");
        }
        std::cout << "На сервер конторы «" << office.ShownServer()
                  << "» перенесено плательщиков: " << report.payersAdded
                  << " (уже были там: " << report.payersSkipped << "), ордеров из папки «"
                  << folder.string() << "»: " << report.ordersAdded << ".\n";
        for (const std::string& line : unread) std::cout << "Не прочитан ордер " << line << '\n';
        for (const std::string& line : report.skipped)
            std::cout << "Пропущен ордер " << line << '\n';
        return 0;
    });
    // Tests whether there is a value, not whether it is nonzero: exit code 0 also returns here.
    // Only a missing setting reaches the message below.
    if (done) return *done;
    return Fail("сервер конторы не настроен: задайте строку подключения в переменной " +
                std::string(kOfficeSettingVariable) + " или в файле «" +
                OfficeSettingFile([](const char* name) -> const char* {
                    return std::getenv(name);
                }).string() +
                "» (см. README, «An office: several desks on one server»).");
}

}  // namespace pko
