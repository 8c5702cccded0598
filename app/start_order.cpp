/*
 * Picks the order to start with: the last one, its amount text applied again, or the given file's,
 * where a failed read is reported in the error text.
 */
#include "app/start_order.h"

#include <string>

#include "order/order_files.h"
#include "words/amount_entry.h"

namespace pko {

StartOrder LoadStartOrder(const std::optional<std::filesystem::path>& file) {
    StartOrder start;
    start.record.Clear();
    if (!file) {
        LoadLastOrder(start.record);
        // A separate copy, so the text passed in stays the same while the record is changed.
        const std::string amount = start.record.amountText.Str();
        ApplyAmountText(start.record, amount);
        return start;
    }
    if (const auto failure = ReadOrderFile(*file, start.record)) {
        start.error = QStringLiteral("Не удалось прочитать файл ордера «%1»: %2")
                          .arg(QString::fromLocal8Bit(file->c_str()),
                               QString::fromStdString(failure->reason));
    }
    return start;
}

}  // namespace pko
