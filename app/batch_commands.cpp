/*
 * Holds the table of batch forms and the handlers of those that run without the window library. A
 * table row gives the parser its operand limits, the help its texts, and names either a handler or
 * a window part. The payer handlers offer the job to the office first and turn to the local table
 * only when no exit code comes back. Handlers here return 2 for a wrong operand.
 */
#include <iostream>
#include <limits>

#include "app/command_line.h"
#include "app/office_commands.h"
#include "journal/order_journal.h"
#include "order/order_files.h"
#include "payers/payers_batch.h"

namespace pko {
namespace {

constexpr std::string_view kSpreadsheetOption = "--excel";

// operands[0] is read unchecked here and in the handlers below: the table's minimum of one
// operand, enforced by the parser, guarantees it.
int RunPayersExportCommand(const std::vector<std::string>& operands) {
    if (operands.size() > 1 && operands[1] != kSpreadsheetOption) {
        std::cerr << "pko: --payers-export ожидает: FILE.csv [--excel], а не " << operands[1]
                  << '\n';
        return 2;
    }
    const PayerCsvDialect dialect =
        operands.size() > 1 ? PayerCsvDialect::kSpreadsheet : PayerCsvDialect::kUtf8;
    // A value means the office dealt with the request, successfully or not, and is the final exit
    // code; only an empty result leads to the local export.
    if (const auto office = ExportOfficePayers(operands[0], dialect)) return *office;
    return RunPayersExport(operands[0], std::cerr, dialect);
}
constexpr std::string_view kForceOption = "--force";

int RunPayersImportCommand(const std::vector<std::string>& operands) {
    if (operands.size() > 1 && operands[1] != kForceOption) {
        std::cerr << "pko: --payers-import ожидает: FILE.csv [--force], а не " << operands[1]
                  << '\n';
        return 2;
    }
    // Any second operand other than --force was rejected above, so the count alone tells whether
    // it was given.
    if (const auto office = ImportOfficePayers(operands[0], operands.size() > 1)) return *office;
    return RunPayersImport(operands[0], std::cerr, operands.size() > 1, &std::cout);
}

// FILE.csv [FOLDER] [--excel]: the journal of the orders in FOLDER, "po" by default.
int RunJournalCommand(const std::vector<std::string>& operands) {
    std::filesystem::path folder = kOrderFolderName;
    JournalCsvDialect dialect = JournalCsvDialect::kUtf8;
    for (std::size_t i = 1; i < operands.size(); ++i) {
        // The option is tested before the folder, so it may directly follow the file. "a.csv dir
        // --excel" and "a.csv --excel" pass; "a.csv --excel dir" fails, because a folder is
        // accepted only at index 1, and so does a repeated --excel.
        if (operands[i] == kSpreadsheetOption && dialect == JournalCsvDialect::kUtf8) {
            dialect = JournalCsvDialect::kSpreadsheet;
        } else if (i == 1) {
            folder = operands[i];
        } else {
            std::cerr << "pko: --journal ожидает: FILE.csv [FOLDER] [--excel], а не " << operands[i]
                      << '\n';
            return 2;
        }
    }
    std::string problem;
    const OrderJournal journal = ReadOrderJournal(folder, problem);
    // The CSV is written only after a clean read, so a journal that failed to load does not
    // replace an existing file.
    if (problem.empty()) {
        if (const auto failure = WriteJournalCsv(operands[0], journal, dialect)) problem = *failure;
    }
    if (problem.empty()) return 0;
    std::cerr << "pko: " << problem << '\n';
    return 1;
}

// The two numbers in a row are the least and the most operands, not counting the option itself. A
// null handler marks a form that the window library runs as the part named after it.
constexpr BatchCommand kBatchCommands[] = {
    {"--export-pdf", "OUT.pdf [--two-per-page] [ORDER.zet...]",
     "напечатать ордер (или все названные ордера, по порядку) в файл PDF, как печатает "
     "«Печатать»; с --two-per-page - по два ордера на листе A4",
     1, std::numeric_limits<std::size_t>::max(), nullptr, WindowPart::kExportPdf},
    {"--export-png", "OUT.png [ORDER.zet]", "записать картинку бланка, как её показывает окно", 1,
     2, nullptr, WindowPart::kExportPng},
    {"--payers-export", "FILE.csv [--excel]",
     "выгрузить таблицу плательщиков (с сервером конторы - его плательщиков) в файл CSV (UTF-8; с "
     "--excel - через «;» в Windows-1251, "
     "как его открывает табличный редактор)",
     1, 2, RunPayersExportCommand},
    {"--payers-import", "FILE.csv [--force]",
     "дописать плательщиков из файла CSV в таблицу плательщиков (или на сервер конторы); ИНН, БИК "
     "и счета проверяются, "
     "как при «Ввести» (с --force файл загружается и с ошибками в них)",
     1, 2, RunPayersImportCommand},
    {"--journal", "FILE.csv [FOLDER] [--excel]",
     "записать журнал ордеров папки FOLDER (без неё - папки «po») в файл CSV (UTF-8; с --excel - "
     "через «;» в Windows-1251, суммы числами)",
     1, 3, RunJournalCommand},
    {"--office-import", "[FOLDER]",
     "перенести на сервер конторы таблицу плательщиков и ордера папки FOLDER (без неё - папки "
     "«po»); ордера с уже занятыми номерами называются и пропускаются",
     0, 1, RunOfficeImport},
};

}  // namespace

// The table has static storage, so pointers to its rows, such as CommandLine::batch, stay valid.
std::span<const BatchCommand> BatchCommands() { return kBatchCommands; }

}  // namespace pko
