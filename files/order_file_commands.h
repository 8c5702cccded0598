#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "order/order_files.h"
#include "order/order_record.h"

class QWidget;

namespace pko {

enum class OrderFileDialog { kOpen, kSave };

// How the order-file commands talk to the user. The default is the real dialogs; tests put
// their own in.
struct OrderFilePrompts {
    // Asks for a file: the open dialog takes existing files only, the save dialog new names
    // too, and asks before it names an existing file. `proposed` is where the dialog starts:
    // the folder of the order files, or a file in the save dialog. Returns the chosen file,
    // or an empty string when the user cancelled.
    std::function<QString(QWidget* parent, OrderFileDialog dialog, const QString& proposed)>
        chooseFile;
    // Tells the user why a command failed; `message` names the file and the reason.
    std::function<void(QWidget* parent, const QString& title, const QString& message)> showFailure;
};

// QFileDialog (filter "Приходный кассовый ордер (*.zet)") and QMessageBox.
OrderFilePrompts FileDialogPrompts();

// "Открыть" and "Сохранить" of the order files. Both dialogs start in "po" of the current
// directory, which is created when missing; a name typed without an extension gets ".zet".
// Within one run the save dialog proposes the file last opened or saved.
class OrderFileCommands {
  public:
    explicit OrderFileCommands(OrderFilePrompts prompts = FileDialogPrompts());

    // Asks for an order file and reads it. Returns nullopt when the user cancelled or the
    // file could not be read (too short, unreadable: a message names the file and the
    // reason); the caller's order is then to stay as it is.
    std::optional<OrderRecord> Open(QWidget* parent);
    // Reads `file` as Open reads the file chosen, for a file named elsewhere (the recent
    // orders, the journal).
    std::optional<OrderRecord> OpenFile(QWidget* parent, const QString& file);

    // Asks for a file name and writes `record` to it, replacing a file the user agreed to
    // replace. Returns false when the user cancelled or the file could not be written (a
    // message names the file and the reason; an old file stays whole).
    bool Save(QWidget* parent, const OrderRecord& record);

    // The file last opened or saved in this run; empty before.
    const QString& LastFile() const { return lastFile_; }

  private:
    OrderFilePrompts prompts_;
    QString lastFile_;
};

}  // namespace pko
