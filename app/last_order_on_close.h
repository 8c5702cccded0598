#pragma once

#include <QString>

#include <filesystem>
#include <functional>

#include "files/order_file_commands.h"
#include "io/result.h"
#include "order/order_record.h"

class QWidget;

namespace pko {

// What the user answers when the order on the screen cannot be kept at closing.
enum class UnkeptOrderAnswer { kSaveAs, kRetry, kCloseUnsaved };

// Asks the question; `message` names the file and the reason. A dialog closed without an
// answer counts as kRetry, so nothing closes unasked. The default is a real message box with
// "Сохранить как...", "Повторить" and "Закрыть без сохранения".
using AskUnkeptOrder = std::function<UnkeptOrderAnswer(QWidget* parent, const QString& message)>;
AskUnkeptOrder UnkeptOrderBox();

// Keeps `record` in `lastOrderFile` as the window closes. When the file cannot be written it
// asks, as long as the user wants: to save the order elsewhere through `orderFiles` (then it
// asks again, saying where the order now is), to try again, or to close without it; the
// window stays open while it asks. Returns whether the file was written. `stopAsking`,
// checked after each failure and each answer, ends the asking at once (a termination signal
// arrived). When it returns false, `failure` holds the message about the file.
bool KeepOrderOnClose(QWidget* parent, const OrderRecord& record,
                      const std::filesystem::path& lastOrderFile, OrderFileCommands& orderFiles,
                      const AskUnkeptOrder& ask, const std::function<bool()>& stopAsking,
                      QString& failure);

// The message for an order that could not be written to `file`, with the Russian reason.
QString UnkeptOrderMessage(const std::filesystem::path& file, const Failure& error);

}  // namespace pko
