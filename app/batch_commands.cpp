#include <QFile>
#include <QTextStream>

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/command_line.h"
#include "app/start_order.h"
#include "files/appearance_file.h"
#include "files/form_appearance_of.h"
#include "form/form_export.h"
#include "payers/payers_batch.h"

namespace pko {
namespace {

using Export = std::optional<QString> (*)(const QString&, const OrderRecord&,
                                          const FormAppearance&);

void ReportError(const QString& message) { QTextStream(stderr) << "pko: " << message << Qt::endl; }

// OUT [ORDER.zet]: the order the window would show, or the given order file, into OUT.
int RunExport(const std::vector<std::string>& operands, Export write) {
    std::optional<std::filesystem::path> orderFile;
    if (operands.size() > 1) orderFile = operands[1];
    const StartOrder start = LoadStartOrder(orderFile);
    if (!start.error.isEmpty()) {
        ReportError(start.error);
        return 1;
    }
    const FormAppearance appearance = ToFormAppearance(LoadAppearance(AppearanceFile()));
    if (const auto failure =
            write(QFile::decodeName(operands[0].c_str()), start.record, appearance)) {
        ReportError(*failure);
        return 1;
    }
    return 0;
}

int RunExportPdf(const std::vector<std::string>& operands) {
    return RunExport(operands, ExportPdf);
}
int RunExportPng(const std::vector<std::string>& operands) {
    return RunExport(operands, ExportPng);
}

int RunPayersExportCommand(const std::vector<std::string>& operands) {
    return RunPayersExport(operands[0], std::cerr);
}
int RunPayersImportCommand(const std::vector<std::string>& operands) {
    return RunPayersImport(operands[0], std::cerr);
}

constexpr BatchCommand kBatchCommands[] = {
    {"--export-pdf", "OUT.pdf [ORDER.zet]", "напечатать ордер в файл PDF, как печатает «Печатать»",
     1, 2, RunExportPdf},
    {"--export-png", "OUT.png [ORDER.zet]", "записать картинку бланка, как её показывает окно", 1,
     2, RunExportPng},
    {"--payers-export", "FILE.csv", "выгрузить таблицу плательщиков в файл CSV (UTF-8)", 1, 1,
     RunPayersExportCommand, false},
    {"--payers-import", "FILE.csv", "дописать плательщиков из файла CSV в таблицу плательщиков", 1,
     1, RunPayersImportCommand, false},
};

}  // namespace

std::span<const BatchCommand> BatchCommands() { return kBatchCommands; }

}  // namespace pko
