#pragma once

#include <QMainWindow>

#include <filesystem>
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
//
// It opens at the size and position kept in `geometryFile` when that holds a geometry;
// otherwise large enough to show the whole blank at the screen's top-left, or maximised
// where the screen has no room for that. Closing it writes its geometry there. An empty
// path keeps no geometry.
class OrderWindow final : public QMainWindow {
  public:
    OrderWindow(const OrderRecord& startOrder, const AppearanceSettings& appearance,
                std::filesystem::path geometryFile = {});
    ~OrderWindow() override;

    // Runs menu command `command`, the "Поля" commands included; an unknown number does
    // nothing.
    void RunCommand(int command);

    // Closes the window as the user would, for a termination signal.
    void CloseOnSignal();

    const OrderRecord& Record() const { return record_; }
    FormView& View() const { return *view_; }
    QPrinter& Printer() const { return *printer_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Command {
        int number;
        void (OrderWindow::*run)();
    };
    static const Command kCommands[];

    void SetUpWindow();
    void PlaceAtStart();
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
    std::filesystem::path geometryFile_;
};

}  // namespace pko
