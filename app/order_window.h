#pragma once

#include <QMainWindow>
#include <QTimer>

#include <chrono>

#include <filesystem>
#include <memory>

#include "app/order_history.h"
#include "files/appearance_settings.h"
#include "files/color_dialog_state.h"
#include "files/order_file_commands.h"
#include "files/recent_orders.h"
#include "form/field_map.h"
#include "form/order_printout.h"
#include "form/page_layout.h"
#include "order/order_record.h"
#include "words/calendar_date.h"

class QAction;
class QMenu;
class QPrinter;

namespace pko {

class FieldEdit;
class FormView;
class OfficeDesk;

// The one main window: owns the order being edited, the appearance in effect, the view over
// the form and the printer, and routes every menu command by its number. Closing it stores
// the open editor's text and writes the order to "zet_p.dat", asking what to do when that
// file cannot be written; destroying it without closing writes the file as well.
//
// It opens at the size and position kept in `geometryFile` when that holds a geometry;
// otherwise large enough to show the whole blank at the screen's top-left, or maximised
// where the screen has no room for that. Closing it writes its geometry there. An empty
// path keeps no geometry.
//
// The order is typed in place: a click on an editable place of the form stores the open
// editor's text and opens a FieldEdit over the place clicked; while it is typed, the copies
// of the field on the receipt follow each keystroke, and the field itself takes the text
// when the editor closes or the text is stored for a command that reads the order.
class OrderWindow final : public QMainWindow {
  public:
    // How long after a step the window writes the order to "zet_p.dat".
    static constexpr std::chrono::milliseconds kLastOrderSaveDelay{1000};

    OrderWindow(const OrderRecord& startOrder, const AppearanceSettings& appearance,
                std::filesystem::path geometryFile = {});
    ~OrderWindow() override;

    // Runs menu command `command`, the "Поля" commands included; an unknown number does
    // nothing.
    void RunCommand(int command);
    // Whether RunCommand has something to run for `command`.
    static bool HandlesCommand(int command);

    // Closes the window as the user would, for a termination signal.
    void CloseOnSignal();
    // Called as soon as a termination signal arrives: from then on closing asks nothing, and
    // an order that cannot be kept is reported on stderr and makes the exit code 1.
    void NoteTerminationSignal() { terminating_ = true; }
    // 1 when a termination signal closed the window without keeping the order, else 0.
    int ExitCode() const { return exitCode_; }

    const OrderRecord& Record() const { return record_; }
    const AppearanceSettings& Appearance() const { return appearance_; }
    // "Открыть" and "Сохранить" ask and tell through these; a test puts its own prompts in.
    OrderFileCommands& OrderFiles() { return orderFiles_; }
    // The office server's side of the window; null without the office setting, when the
    // folder and the payer table serve.
    OfficeDesk* Office() const { return office_.get(); }
    FormView& View() const { return *view_; }
    // Made on first use: a printer loads the print system's libraries.
    QPrinter& Printer() const;
    // The open field editor, or nullptr.
    FieldEdit* Editor() const { return editor_; }
    const CurrentField& Current() const { return current_; }
    OrderHistory& History() { return history_; }
    const RecentOrders& Recent() const { return recent_; }

    // The day "Новый ордер" dates an order; today's by default, a test fixes its own.
    void SetClock(std::function<CalendarDate()> today) { today_ = std::move(today); }
    // Opens `file` as "Открыть" opens the file chosen; for "Последние ордера" and the journal.
    void OpenOrderFile(const std::filesystem::path& file);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Command {
        int number;
        void (OrderWindow::*run)();
    };
    static const Command kCommands[];
    static const Command* FindCommand(int command);

    void SetUpWindow();
    void KeepLastOrderWhileOpen();
    void PlaceAtStart();
    void SetUpMenu();
    void OnMenuAction(QAction* action);
    void RepaintForm();

    // The in-place editor.
    void ChooseFieldAt(QPoint formPoint);
    void OpenFieldEditor();
    void LoadEditorText();
    void StoreEditorText();
    // After the record changed under the open editor: it shows the record's text of its field.
    void ShowRecordInEditor();
    void SyncReceipt();
    void RedrawPlace(int place);
    void CloseFieldEditor();
    void MoveEditorByTab(bool forward);

    void Print();
    void PreviewPrint();
    void ExportPdfFile();
    // Asks for the PDF file and writes the order into it, with no question about mistakes.
    void WritePdfFile();
    void SetUpPrinter();
    void KeepPrinterSetup();
    void UseOnePerSheet();
    void UseTwoPerSheet();
    void ChoosePageLayout(PageLayout layout);
    void ShowPageLayout();
    void ClearAllFields();
    void ChoosePayer();
    void Exit();
    void OpenOrder();
    void SaveOrder();
    void ShowAbout();
    void ShowHomePage();
    void ChangeAppearance(int command);

    // Steps of the order that can be taken back (order_window_steps.cpp).
    void NewOrder();
    void Undo();
    void Redo();
    void FillVat();
    void ShowJournal();
    // The journal of the office's register; a row opens its order from this desk's file
    // when it is there, else from the register.
    void ShowRegisterJournal();
    void SetUpOffice();
    void RebuildRecentMenu();
    void RememberOrderFile(const QString& file);
    // Replaces the whole order, the open editor's text included, and shows it.
    void ReplaceOrder(const OrderRecord& order);
    // Records what changed the order since the last step as a step called `text`.
    void TakeStep(const QString& text);
    // Marks the date and the amount that cannot be right, on the form and in the editor.
    void UpdateMistakeMarks();
    // Before the order on the screen is replaced: true when it holds no change that is in no
    // order file, or the user saved it or let it go; false when the user cancelled.
    bool MayReplaceOrder();
    // Saves through the save dialog; true when the order was written.
    bool SaveToFile();
    // The order as it was started, opened, saved or made by "Новый ордер" last.
    void KeepAsUnchanged() { unchangedOrder_ = record_; }

    OrderRecord record_;
    // Whether closing has kept the order, or the user chose to close without it: destroying
    // the window then writes nothing more.
    bool lastOrderHandled_ = false;
    QTimer lastOrderSave_;  // saves "zet_p.dat" a moment after a step
    bool terminating_ = false;
    int exitCode_ = 0;
    AppearanceSettings appearance_;
    FormAppearance formAppearance_;  // appearance_ as the drawing takes it
    ColorDialogState colorState_;
    OrderFileCommands orderFiles_;
    std::unique_ptr<OfficeDesk> office_;
    FormView* view_ = nullptr;
    mutable std::unique_ptr<QPrinter> printer_;
    std::filesystem::path geometryFile_;
    CurrentField current_;
    FieldEdit* editor_ = nullptr;  // open while current_.active
    OrderRecord lastStep_;         // the order as the last step left it
    OrderRecord unchangedOrder_;   // see KeepAsUnchanged
    OrderHistory history_;
    std::function<CalendarDate()> today_;
    std::filesystem::path recentFile_;
    std::filesystem::path printerSetupFile_;  // where the printer's set-up is kept
    RecentOrders recent_;
    QMenu* recentMenu_ = nullptr;
    QString lastExportFolder_;  // where the PDF export dialog starts next
    PageLayout pageLayout_;     // how the journal's selections go on paper
};

}  // namespace pko
