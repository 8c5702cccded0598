#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "files/order_register.h"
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
    // Asks a question that "Да" answers and "Нет" (the default) declines; true for "Да".
    std::function<bool(QWidget* parent, const QString& title, const QString& question)> confirm;
};

// QFileDialog (filter "Приходный кассовый ордер (*.zet)") and QMessageBox.
OrderFilePrompts FileDialogPrompts();

// The name the save dialog proposes for `order`: "ПКО-18 от 24.12.2026.zet" from its number
// and date, without the part of a field left empty (a "/" typed in them becomes "-"); empty
// when both are.
QString ProposedOrderFileName(const OrderRecord& order);

// "Открыть" and "Сохранить" of the order files. Both dialogs start in "po" of the current
// directory, which is created when missing; a name typed without an extension gets ".zet".
// The save dialog proposes the file the order was last opened from or saved to in this run
// when it is still the same order (the same number and date), else ProposedOrderFileName in
// "po" ("ПКО-18 от 24.12.2026 (2).zet" when that file is there already).
class OrderFileCommands {
  public:
    // A prompt left empty is the real dialog's.
    explicit OrderFileCommands(OrderFilePrompts prompts = FileDialogPrompts());

    // Asks for an order file and reads it. Returns nullopt when the user cancelled or the
    // file could not be read (too short, unreadable: a message names the file and the
    // reason); the caller's order is then to stay as it is.
    std::optional<OrderRecord> Open(QWidget* parent);
    // Reads `file` as Open reads the file chosen, for a file named elsewhere (the recent
    // orders, the journal).
    std::optional<OrderRecord> OpenFile(QWidget* parent, const QString& file);

    // Asks for a file name and writes `record` to it, replacing a file the user agreed to
    // replace. When another order of the register holds the same number in the same year (in
    // the folder: another order file in "po", as the journal reads them), asks first whether
    // to save one more. Returns false when the user cancelled or declined, or the file could
    // not be written (a message names the file and the reason; an old file stays whole).
    //
    // The order is recorded in the register before its file is written. A number another
    // desk took meanwhile is refused there: the user is offered the next free number, and
    // with "Да" the order is recorded and written under it (and the file proposed takes it
    // too), and TakeRenumbered gives it to the caller; with "Нет" nothing is saved. A register
    // that cannot be reached is named in a message and the file is written all the same, so
    // that opening and saving it again records it later.
    bool Save(QWidget* parent, const OrderRecord& record);
    // The order the last Save wrote when it took another number than it was given, once.
    std::optional<OrderRecord> TakeRenumbered() { return std::exchange(renumbered_, {}); }

    // Where the numbers are checked and a saved order recorded; the folder "po" until set.
    // `numbers` must outlive the commands.
    void UseRegister(OrderRegister& numbers) { register_ = &numbers; }
    OrderRegister& Register() { return register_ != nullptr ? *register_ : folderRegister_; }

    // The file last opened or saved in this run; empty before.
    const QString& LastFile() const { return lastFile_; }
    // The order on the screen comes from no file any more ("Новый ордер", "Очистить все
    // поля"): the save dialog proposes no file of an earlier order for it.
    void ForgetLastFile() { lastFile_.clear(); }

  private:
    bool MaySaveAnotherWithItsNumber(QWidget* parent, const OrderRecord& record,
                                     const QString& file);
    // Records `record` in the register, renumbering it when the user takes the next free
    // number (and `file` with it when it is the name proposed); false when nothing is to be
    // saved.
    bool RecordInRegister(QWidget* parent, OrderRecord& record, QString& file);
    void Remember(const QString& file, const OrderRecord& record);

    OrderFilePrompts prompts_;
    FolderOrderRegister folderRegister_;
    OrderRegister* register_ = nullptr;  // the folder's while null: the commands are copied
    std::optional<OrderRecord> renumbered_;
    QString lastFile_;
    // The number and date of the order last opened or saved.
    std::string lastNumber_;
    std::string lastDate_;
};

}  // namespace pko
