#include "app/order_window.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/cell_cursor.h"
#include "app/commands.h"
#include "app/form_view.h"
#include "app/menu_table.h"
#include "files/default_extension.h"
#include "files/form_appearance_of.h"
#include "form/form_export.h"
#include "order/order_files.h"
#include "payers/payer_command.h"

// The resources live in a static library; this keeps the linker from dropping them.
static void InitResources() { Q_INIT_RESOURCE(pko); }

namespace pko {

const OrderWindow::Command OrderWindow::kCommands[] = {
    {kPrintCommand, &OrderWindow::Print},
    {kClearAllFieldsCommand, &OrderWindow::ClearAllFields},
    {kPreviewCommand, &OrderWindow::PreviewPrint},
    {kExportPdfCommand, &OrderWindow::ExportPdfFile},
    {kExitCommand, &OrderWindow::Exit},
    {kPrinterSetupCommand, &OrderWindow::SetUpPrinter},
    {kPayerCommand, &OrderWindow::ChoosePayer},
};

OrderWindow::OrderWindow(const OrderRecord& startOrder, const AppearanceSettings& appearance)
    : record_(startOrder),
      formAppearance_(ToFormAppearance(appearance)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    InitResources();
    SetUpWindow();
    SetUpMenu();
}

OrderWindow::~OrderWindow() {
    StoreEditorText();
    printer_.reset();
    SaveLastOrder(record_);
}

void OrderWindow::SetUpWindow() {
    setWindowTitle(QString::fromUtf16(OrderPrintout::kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/icon_1.png")));
    setCursor(Qt::ArrowCursor);
    view_ = new FormView(record_, formAppearance_, this);
    setCentralWidget(view_);
    // move() places the frame, so the title bar stays on the screen.
    move(0, 0);
    resize(kStartWidth, kStartHeight);
}

void OrderWindow::SetUpMenu() {
    BuildMenu(*menuBar(), MenuItems());
    connect(menuBar(), &QMenuBar::triggered, this, &OrderWindow::OnMenuAction);
}

void OrderWindow::OnMenuAction(QAction* action) { RunCommand(action->data().toInt()); }

void OrderWindow::RunCommand(int command) {
    for (const Command& entry : kCommands) {
        if (entry.number == command) {
            (this->*entry.run)();
            return;
        }
    }
    if (const auto area = FormAreaFor(command)) view_->ShowArea(*area);
}

void OrderWindow::CloseOnSignal() {
    StoreEditorText();
    close();
}

void OrderWindow::StoreEditorText() {
    // The in-place field editor stores its text into the record here.
}

void OrderWindow::RepaintForm() { view_->viewport()->update(); }

void OrderWindow::Print() {
    StoreEditorText();
    QPrintDialog dialog(printer_.get(), this);
    dialog.setMinMax(1, OrderPrintout::kPageCount);
    if (dialog.exec() == QDialog::Accepted) {
        if (const auto failure = OrderPrintout(record_, formAppearance_).Print(*printer_)) {
            QMessageBox::warning(this, QString::fromUtf16(OrderPrintout::kTitle),
                                 QStringLiteral("Не удалось напечатать ордер на принтере «%1»: %2")
                                     .arg(printer_->printerName(), *failure));
        }
    }
    RepaintForm();
}

void OrderWindow::PreviewPrint() {
    StoreEditorText();
    const OrderPrintout printout(record_, formAppearance_);
    QPrintPreviewDialog dialog(printer_.get(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&printout](QPrinter* printer) { printout.Print(*printer); });
    dialog.exec();
    RepaintForm();
}

void OrderWindow::ExportPdfFile() {
    StoreEditorText();
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт в PDF"), {},
                                                QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty()) return;
    file = QFile::decodeName(
        WithDefaultExtension(QFile::encodeName(file).toStdString(), ".pdf").c_str());
    if (const auto failure = ExportPdf(file, record_, formAppearance_)) {
        QMessageBox::warning(this, QString::fromUtf16(OrderPrintout::kTitle), *failure);
    }
}

void OrderWindow::SetUpPrinter() {
    // A print dialog that only chooses: the choice stays with the printer for later prints.
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("Настроить принтер"));
    dialog.setMinMax(1, OrderPrintout::kPageCount);
    dialog.exec();
}

void OrderWindow::ClearAllFields() {
    record_.Clear();
    RepaintForm();
}

void OrderWindow::ChoosePayer() {
    StoreEditorText();
    PayerCommand(this, record_);
    RepaintForm();
}

void OrderWindow::Exit() { close(); }

}  // namespace pko
