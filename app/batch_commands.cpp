#include <iostream>

#include "app/command_line.h"
#include "payers/payers_batch.h"

namespace pko {
namespace {

constexpr std::string_view kSpreadsheetOption = "--excel";

int RunPayersExportCommand(const std::vector<std::string>& operands) {
    if (operands.size() > 1 && operands[1] != kSpreadsheetOption) {
        std::cerr << "pko: --payers-export ожидает: FILE.csv [--excel], а не " << operands[1]
                  << '\n';
        return 2;
    }
    return RunPayersExport(
        operands[0], std::cerr,
        operands.size() > 1 ? PayerCsvDialect::kSpreadsheet : PayerCsvDialect::kUtf8);
}
int RunPayersImportCommand(const std::vector<std::string>& operands) {
    return RunPayersImport(operands[0], std::cerr);
}

constexpr BatchCommand kBatchCommands[] = {
    {"--export-pdf", "OUT.pdf [ORDER.zet]", "напечатать ордер в файл PDF, как печатает «Печатать»",
     1, 2, nullptr, WindowPart::kExportPdf},
    {"--export-png", "OUT.png [ORDER.zet]", "записать картинку бланка, как её показывает окно", 1,
     2, nullptr, WindowPart::kExportPng},
    {"--payers-export", "FILE.csv [--excel]",
     "выгрузить таблицу плательщиков в файл CSV (UTF-8; с --excel - через «;» в Windows-1251, "
     "как его открывает табличный редактор)",
     1, 2, RunPayersExportCommand},
    {"--payers-import", "FILE.csv", "дописать плательщиков из файла CSV в таблицу плательщиков", 1,
     1, RunPayersImportCommand},
};

}  // namespace

std::span<const BatchCommand> BatchCommands() { return kBatchCommands; }

}  // namespace pko
