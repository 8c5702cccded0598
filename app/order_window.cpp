#include "app/order_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>

#include <optional>
#include <utility>

#include "app/commands.h"
#include "app/form_area.h"
#include "app/form_view.h"
#include "app/menu_table.h"
#include "app/window_geometry.h"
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

OrderWindow::OrderWindow(const OrderRecord& startOrder, const AppearanceSettings& appearance,
                         std::filesystem::path geometryFile)
    : record_(startOrder),
      formAppearance_(ToFormAppearance(appearance)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      geometryFile_(std::move(geometryFile)) {
    InitResources();
    SetUpWindow();
    SetUpMenu();
    // Placed once the menu is there: its height counts in the size that shows the blank.
    if (geometryFile_.empty() || !RestoreWindowGeometry(*this, geometryFile_)) PlaceAtStart();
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
}

void OrderWindow::PlaceAtStart() {
    // The window manager's frame is not known before the window shows; the style's title bar
    // and frame stand in for it.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const QSize frame(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border);
    const QSize inside = sizeHint();  // the menu, the whole blank and its frame
    const QRect room = screen()->availableGeometry();
    if (room.width() >= inside.width() + frame.width() &&
        room.height() >= inside.height() + frame.height()) {
        // move() places the frame, so the title bar stays on the screen.
        move(room.topLeft());
        resize(inside);
    } else {
        setWindowState(Qt::WindowMaximized);
    }
}

void OrderWindow::closeEvent(QCloseEvent* event) {
    // Losing the window's place is not worth a message on the way out.
    if (!geometryFile_.empty()) SaveWindowGeometry(*this, geometryFile_);
    QMainWindow::closeEvent(event);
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
    if (const std::optional<FormArea> area = FormAreaFor(command)) view_->ShowArea(*area);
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
