#pragma once

#include <QMainWindow>

#include <memory>

#include "files/appearance_settings.h"
#include "form/order_printout.h"
#include "order/order_record.h"

class QAction;
class QPrinter;

namespace pko {

class FormView;

// The one main window: owns the order being edited, the appearance in effect, the view over
// the form and the printer, and routes every menu command by its number. Destroying it
// stores the open editor's text and writes the order to "zet_p.dat".
class OrderWindow final : public QMainWindow {
  public:
    static constexpr int kStartWidth = 640;
    static constexpr int kStartHeight = 480;

    OrderWindow(const OrderRecord& startOrder, const AppearanceSettings& appearance);
    ~OrderWindow() override;

    // Runs menu command `command`, the "Поля" commands included; an unknown number does
    // nothing.
    void RunCommand(int command);

    // Closes the window as the user would, for a termination signal.
    void CloseOnSignal();

    const OrderRecord& Record() const { return record_; }
    FormView& View() const { return *view_; }
    QPrinter& Printer() const { return *printer_; }

  private:
    struct Command {
        int number;
        void (OrderWindow::*run)();
    };
    static const Command kCommands[];

    void SetUpWindow();
    void SetUpMenu();
    void OnMenuAction(QAction* action);
    void StoreEditorText();
    void RepaintForm();

    void Print();
    void PreviewPrint();
    void ExportPdfFile();
    void SetUpPrinter();
    void ClearAllFields();
    void ChoosePayer();
    void Exit();

    OrderRecord record_;
    FormAppearance formAppearance_;
    FormView* view_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QString lastExportFolder_;  // where the PDF export dialog starts next
};

}  // namespace pko
