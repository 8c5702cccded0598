#include "app/order_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QUndoStack>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "about/about_window.h"
#include "app/commands.h"
#include "app/field_edit.h"
#include "app/form_area.h"
#include "app/form_view.h"
#include "app/kept_printer_setup.h"
#include "app/last_order_on_close.h"
#include "app/menu_table.h"
#include "app/office_desk.h"
#include "app/order_questions.h"
#include "app/print_commands.h"
#include "app/weight_marks.h"
#include "app/window_geometry.h"
#include "files/appearance_commands.h"
#include "files/appearance_file.h"
#include "files/form_appearance_of.h"
#include "form/blank_faces.h"
#include "form/draw_field_values.h"
#include "form/form_export.h"
#include "form/form_scale.h"
#include "io/default_extension.h"
#include "io/file_error.h"
#include "order/form_place.h"
#include "order/order_files.h"
#include "payers/payer_command.h"
#include "words/edited_text.h"
#include "words/receipt_sync.h"
#include "words/typed_mistakes.h"

// The resources live in a static library; this keeps the linker from dropping them.
static void InitResources() { Q_INIT_RESOURCE(pko); }

namespace pko {
namespace {

EditedFields EditedFieldsOf(const CurrentField& field) {
    const EditablePlace* place = FindEditablePlace(field.place);
    return place ? EditedFields{place->field, place->secondField} : EditedFields{};
}

// How long a notice stays in the status bar: time to read it twice.
constexpr int kStatusNoticeMs = 15000;

CalendarDate Today() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

}  // namespace

const OrderWindow::Command OrderWindow::kCommands[] = {
    {kNewOrderCommand, &OrderWindow::NewOrder},
    {kJournalCommand, &OrderWindow::ShowJournal},
    {kUndoCommand, &OrderWindow::Undo},
    {kRedoCommand, &OrderWindow::Redo},
    {kVatCommand, &OrderWindow::FillVat},
    {kOpenCommand, &OrderWindow::OpenOrder},
    {kSaveCommand, &OrderWindow::SaveOrder},
    {kPrintCommand, &OrderWindow::Print},
    {kClearAllFieldsCommand, &OrderWindow::ClearAllFields},
    {kPreviewCommand, &OrderWindow::PreviewPrint},
    {kExportPdfCommand, &OrderWindow::ExportPdfFile},
    {kExitCommand, &OrderWindow::Exit},
    {kPrinterSetupCommand, &OrderWindow::SetUpPrinter},
    {kOnePerSheetCommand, &OrderWindow::UseOnePerSheet},
    {kTwoPerSheetCommand, &OrderWindow::UseTwoPerSheet},
    {kPayerCommand, &OrderWindow::ChoosePayer},
    {kAboutCommand, &OrderWindow::ShowAbout},
    {kHomePageCommand, &OrderWindow::ShowHomePage},
};

OrderWindow::OrderWindow(const OrderRecord& startOrder, const AppearanceSettings& appearance,
                         std::filesystem::path geometryFile)
    : record_(startOrder),
      appearance_(appearance),
      formAppearance_(ToFormAppearance(appearance)),
      colorState_(ColorDialogState::FromTextColor(appearance.TextColor)),
      geometryFile_(std::move(geometryFile)),
      lastStep_(startOrder),
      unchangedOrder_(startOrder),
      history_([this](const OrderRecord& order) { ReplaceOrder(order); }),
      today_(Today),
      recentFile_(AppearanceFile().parent_path() / kRecentOrdersFileName),
      printerSetupFile_(AppearanceFile().parent_path() / kPrinterSetupFileName),
      recent_(LoadRecentOrders(recentFile_)),
      pageLayout_(LoadPrinterSetup(printerSetupFile_).value_or(PrinterSetup{}).layout) {
    InitResources();
    // Before the window loads a font of its own: registering the blank's faces with Qt, where
    // that is needed, drops every font Qt has loaded, and the menus' and the status bar's would
    // be loaded again.
    LoadBlankFaces();
    SetUpWindow();
    SetUpMenu();
    SetUpOffice();
    // Placed once the menu is there: its height counts in the size that shows the blank.
    if (geometryFile_.empty() || !RestoreWindowGeometry(*this, geometryFile_)) PlaceAtStart();
    UpdateMistakeMarks();
    KeepLastOrderWhileOpen();
}

void OrderWindow::SetUpOffice() {
    QString problem;
    office_ = OfficeDesk::Find(this, problem);
    if (office_) orderFiles_.UseRegister(office_->Register());
    if (problem.isEmpty()) return;
    // Told once the window shows: numbering from the folder alone may collide with the
    // other desks' numbers.
    QTimer::singleShot(0, this, [this, problem] {
        ShowWarning(this, problem + QStringLiteral("\n\nПока настройка не читается, номера и "
                                                   "плательщики берутся из папки этой кассы."));
    });
}

void OrderWindow::KeepLastOrderWhileOpen() {
    // A second window in this folder starts from the order this one shows; a step is saved
    // once the typing pauses. A failure here is told when the window closes and saves.
    lastOrderSave_.setSingleShot(true);
    lastOrderSave_.setInterval(kLastOrderSaveDelay);
    connect(&lastOrderSave_, &QTimer::timeout, this, [this] { SaveLastOrder(record_); });
    connect(&history_.Stack(), &QUndoStack::indexChanged, &lastOrderSave_,
            qOverload<>(&QTimer::start));
}

OrderWindow::~OrderWindow() {
    printer_.reset();
    if (lastOrderHandled_) return;
    StoreEditorText();
    SaveLastOrder(record_);
}

void OrderWindow::SetUpWindow() {
    setWindowTitle(QString::fromUtf16(OrderPrintout::kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/icon_1.png")));
    setCursor(Qt::ArrowCursor);
    view_ = new FormView(record_, formAppearance_, this);
    setCentralWidget(view_);
    // Made before the window takes its first size, so the size holds it: made by the first
    // message, it would take its room from the view for good.
    statusBar();
    connect(view_, &FormView::LeftButtonPressed, this, &OrderWindow::ChooseFieldAt);
    // Whatever a click changed shows at once, the stored field's new value included.
    connect(view_, &FormView::LeftButtonReleased, this, &OrderWindow::RepaintForm);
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
    if (!lastOrderHandled_) {
        StoreEditorText();
        QString failure;
        const bool kept = KeepOrderOnClose(
            this, record_, kLastOrderFileName, orderFiles_, UnkeptOrderBox(),
            [this] { return terminating_; }, failure);
        lastOrderHandled_ = true;
        if (!kept && terminating_) {
            std::fprintf(stderr, "pko: %s\n", failure.toUtf8().constData());
            exitCode_ = 1;
        }
    }
    // Losing the window's place is not worth a message on the way out.
    // A window that opens at its first size next time is not worth a message.
    if (!geometryFile_.empty()) static_cast<void>(SaveWindowGeometry(*this, geometryFile_));
    QMainWindow::closeEvent(event);
}

void OrderWindow::SetUpMenu() {
    BuildMenu(*menuBar(), MenuItems());
    GroupWeightItems(*menuBar());
    MarkWeightsInUse(*menuBar(), appearance_);
    connect(menuBar(), &QMenuBar::triggered, this, &OrderWindow::OnMenuAction);

    // The recent orders change while the program runs: their submenu is made as it opens.
    QAction* journal = FindMenuAction(*menuBar(), kJournalCommand);
    recentMenu_ = new QMenu(QStringLiteral("Последние ор&дера"), this);
    qobject_cast<QMenu*>(journal->parent())->insertAction(journal, recentMenu_->menuAction());
    connect(recentMenu_, &QMenu::aboutToShow, this, &OrderWindow::RebuildRecentMenu);

    QAction* undo = FindMenuAction(*menuBar(), kUndoCommand);
    QAction* redo = FindMenuAction(*menuBar(), kRedoCommand);
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&history_.Stack(), &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&history_.Stack(), &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

    // The two page layouts are a choice of one, kept with the printer's settings.
    auto* layouts = new QActionGroup(this);
    for (const int command : {kOnePerSheetCommand, kTwoPerSheetCommand}) {
        QAction* action = FindMenuAction(*menuBar(), command);
        action->setCheckable(true);
        layouts->addAction(action);
    }
    ShowPageLayout();
}

void OrderWindow::ShowPageLayout() {
    FindMenuAction(*menuBar(),
                   pageLayout_ == PageLayout::kTwoPerA4 ? kTwoPerSheetCommand : kOnePerSheetCommand)
        ->setChecked(true);
}

void OrderWindow::UseOnePerSheet() { ChoosePageLayout(PageLayout::kOnePerSheet); }
void OrderWindow::UseTwoPerSheet() { ChoosePageLayout(PageLayout::kTwoPerA4); }

// Kept with the printer's set-up; the printer itself is not made for that.
void OrderWindow::ChoosePageLayout(PageLayout layout) {
    pageLayout_ = layout;
    ShowPageLayout();
    PrinterSetup setup = printer_ ? SetupOf(*printer_)
                                  : LoadPrinterSetup(printerSetupFile_).value_or(PrinterSetup{});
    setup.layout = layout;
    if (const Result failed = SavePrinterSetup(setup, printerSetupFile_)) {
        ShowWarning(this, QStringLiteral("Не удалось сохранить раскладку страницы в файл «%1»: %2")
                              .arg(QFile::decodeName(printerSetupFile_.c_str()),
                                   QString::fromStdString(failed->reason)));
    }
}

void OrderWindow::OnMenuAction(QAction* action) { RunCommand(action->data().toInt()); }

const OrderWindow::Command* OrderWindow::FindCommand(int command) {
    for (const Command& entry : kCommands) {
        if (entry.number == command) return &entry;
    }
    return nullptr;
}

bool OrderWindow::HandlesCommand(int command) {
    return FindCommand(command) || IsAppearanceCommand(command) || FormAreaFor(command);
}

void OrderWindow::RunCommand(int command) {
    if (const Command* entry = FindCommand(command)) {
        (this->*entry->run)();
    } else if (IsAppearanceCommand(command)) {
        ChangeAppearance(command);
    } else if (const auto area = FormAreaFor(command)) {
        view_->ShowArea(*area);
    }
}

void OrderWindow::CloseOnSignal() {
    StoreEditorText();
    close();
}

void OrderWindow::RepaintForm() {
    UpdateMistakeMarks();
    view_->viewport()->update();
}

QPrinter& OrderWindow::Printer() const {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (const auto kept = LoadPrinterSetup(printerSetupFile_)) ApplySetup(*kept, *printer_);
    }
    return *printer_;
}

void OrderWindow::KeepPrinterSetup() {
    PrinterSetup setup = SetupOf(Printer());
    setup.layout = pageLayout_;
    if (SavePrinterSetup(setup, printerSetupFile_)) {
        statusBar()->showMessage(
            QStringLiteral("Выбор принтера не сохранён в файл «%1»: он забудется при выходе.")
                .arg(QString::fromStdString(printerSetupFile_.string())),
            15000);
    }
}

void OrderWindow::Print() {
    StoreEditorText();
    if (!MayGoOutWithMistakes(this, record_, QStringLiteral("Печатать всё равно?"))) {
        RepaintForm();
        return;
    }
    if (!HasPrintQueue()) {
        // Never a print into a file the user did not ask for: the export says where it goes.
        if (OfferPdfExportInstead(this)) WritePdfFile();
        RepaintForm();
        return;
    }
    // The copies are chosen for each print; the rest of the set-up is kept.
    Printer().setCopyCount(1);
    QPrintDialog dialog(&Printer(), this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setMinMax(1, OrderPrintout::kPageCount);
    if (ExecKeepingPaper(dialog, Printer()) == QDialog::Accepted) {
        KeepPrinterSetup();
        if (const auto failure = OrderPrintout(record_, formAppearance_).Print(Printer())) {
            ShowWarning(this, PrintFailure(Printer().printerName(), *failure));
        }
    }
    RepaintForm();
}

void OrderWindow::PreviewPrint() {
    StoreEditorText();
    const OrderPrintout printout(record_, formAppearance_);
    QPrintPreviewDialog dialog(&Printer(), this);
    if (!OrderMistakes(record_).empty()) {
        AskBeforePreviewPrints(dialog, [this, &dialog] {
            return MayGoOutWithMistakes(&dialog, record_, QStringLiteral("Печатать всё равно?"));
        });
    }
    // Large enough to read the order: the window's own size, the whole page in view.
    dialog.resize(size());
    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->fitInView();
    // The preview's own print button prints through here too: a refusal is told, not lost.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this, &printout](QPrinter* printer) {
                if (const auto failure = printout.Print(*printer)) {
                    ShowWarning(this, PrintFailure(printer->printerName(), *failure));
                }
            });
    dialog.exec();
    RepaintForm();
}

void OrderWindow::ExportPdfFile() {
    StoreEditorText();
    if (MayGoOutWithMistakes(this, record_, QStringLiteral("Экспортировать в PDF всё равно?"))) {
        WritePdfFile();
    }
    RepaintForm();
}

void OrderWindow::WritePdfFile() {
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт в PDF"),
                                                PdfExportFolder(lastExportFolder_),
                                                QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty()) return;
    file = QFile::decodeName(
        WithDefaultExtension(QFile::encodeName(file).toStdString(), ".pdf").c_str());
    if (const Result failure = ExportPdf(file, record_, formAppearance_)) {
        ShowWarning(this, ExportFailureMessage(*failure));
        return;
    }
    lastExportFolder_ = QFileInfo(file).absolutePath();
    statusBar()->showMessage(
        QStringLiteral("Ордер записан в файл «%1»").arg(QDir::toNativeSeparators(file)));
}

void OrderWindow::SetUpPrinter() {
    if (!HasPrintQueue()) {
        ReportNoPrinterToChoose(this);
        return;
    }
    // The choice stays with the printer for later prints, in later runs too.
    if (ChoosePrinter(Printer(), this)) KeepPrinterSetup();
}

void OrderWindow::ClearAllFields() {
    if (!MayReplaceOrder()) return;
    record_.Clear();
    orderFiles_.ForgetLastFile();
    // Nothing of the old order may come back when the open editor closes.
    ShowRecordInEditor();
    TakeStep(QStringLiteral("Очистить все поля"));
    RepaintForm();
}

void OrderWindow::ChoosePayer() {
    StoreEditorText();
    // A name longer than «Принято от» takes is shortened; say so for a while.
    const QString notice =
        (office_ ? OfficePayerCommand(this, office_->Link(), record_) : PayerCommand(this, record_))
            .notice;
    if (!notice.isEmpty()) statusBar()->showMessage(notice, kStatusNoticeMs);
    // The chosen payer, not the text typed before, is what the open editor stores later.
    ShowRecordInEditor();
    TakeStep(QStringLiteral("Выбор плательщика"));
    RepaintForm();
}

void OrderWindow::Exit() { close(); }

void OrderWindow::OpenOrder() {
    if (!MayReplaceOrder()) return;
    if (auto opened = orderFiles_.Open(this)) {
        record_ = *opened;
        KeepAsUnchanged();
        // What was typed into the previous order must not reach this one.
        ShowRecordInEditor();
        TakeStep(QStringLiteral("Открыть"));
        RememberOrderFile(orderFiles_.LastFile());
    }
    view_->setFocus();
    RepaintForm();
}

void OrderWindow::SaveOrder() {
    StoreEditorText();
    SaveToFile();
    view_->setFocus();
    RepaintForm();
}

bool OrderWindow::SaveToFile() {
    if (!orderFiles_.Save(this, record_)) return false;
    // The number another desk took meanwhile gave way to the next free one.
    if (const std::optional<OrderRecord> renumbered = orderFiles_.TakeRenumbered()) {
        record_ = *renumbered;
        ShowRecordInEditor();
        TakeStep(QStringLiteral("Номер ордера"));
        RepaintForm();
    }
    KeepAsUnchanged();
    RememberOrderFile(orderFiles_.LastFile());
    return true;
}

void OrderWindow::ShowAbout() { ShowAboutWindow(this); }

void OrderWindow::ShowHomePage() { OpenHomePage(this); }

void OrderWindow::ChangeAppearance(int command) {
    const bool changed = RunAppearanceCommand(command, appearance_, colorState_, this);
    MarkWeightsInUse(*menuBar(), appearance_);
    if (!changed) return;
    formAppearance_ = ToFormAppearance(appearance_);
    RepaintForm();
}

void OrderWindow::ChooseFieldAt(QPoint formPoint) {
    if (current_.active) {
        StoreEditorText();
        CloseFieldEditor();
    }
    current_.twoLines = false;
    current_.active = false;
    if (const auto hit = HitTest(formPoint.x(), formPoint.y())) {
        current_ = *hit;
        OpenFieldEditor();
        LoadEditorText();
    }
}

void OrderWindow::OpenFieldEditor() {
    editor_ = new FieldEdit(current_, formAppearance_.textWeight, view_->viewport());
    connect(editor_, &FieldEdit::TextChanged, this, &OrderWindow::SyncReceipt);
    connect(editor_, &FieldEdit::TabPressed, this, &OrderWindow::MoveEditorByTab);
    view_->KeepOverForm(*editor_, editor_->FormRect());
    editor_->show();
    editor_->setFocus();
}

void OrderWindow::LoadEditorText() {
    editor_->SetText(EditedText(record_, EditedFieldsOf(current_)));
    SyncReceipt();
}

void OrderWindow::ShowRecordInEditor() {
    if (!editor_) return;
    const std::string text = EditedText(record_, EditedFieldsOf(current_));
    // The same text stays as it is, with its caret and undo.
    if (editor_->Text() != text) editor_->SetText(text);
}

void OrderWindow::StoreEditorText() {
    if (!current_.active || !editor_) return;
    StoreEditedText(record_, EditedFieldsOf(current_), editor_->Text());
    TakeStep(QStringLiteral("Ввод поля"));
}

void OrderWindow::SyncReceipt() {
    for (const int place : pko::SyncReceipt(record_, current_.place, editor_->Text())) {
        RedrawPlace(place);
    }
    UpdateMistakeMarks();
}

void OrderWindow::RedrawPlace(int place) {
    const auto field = FieldShownAt(place);
    if (!field) return;
    // The field's text stands taller than its box and may run past its right edge.
    const FieldRect box = FieldPlaceRect(place);
    const FieldRect text = FieldValueInkRect(*field, FormScale::Screen());
    const QRect shown =
        QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1))
            .united(QRect(QPoint(text.left, text.top), QPoint(text.right - 1, text.bottom - 1)));
    view_->viewport()->update(shown.translated(-view_->ScrollPosition()));
}

void OrderWindow::CloseFieldEditor() {
    current_.active = false;
    if (!editor_) return;
    editor_->disconnect(this);
    editor_->hide();
    // Tab closes the editor from inside its own key handling.
    editor_->deleteLater();
    editor_ = nullptr;
}

void OrderWindow::MoveEditorByTab(bool forward) {
    const auto places = EditablePlaces();
    const auto count = static_cast<std::ptrdiff_t>(places.size());
    const auto at = std::find_if(places.begin(), places.end(), [this](const EditablePlace& e) {
        return e.place == current_.place;
    });
    std::ptrdiff_t next = at - places.begin();
    // The kopecks after the amount in words follow the amount: Tab passes them by, a click
    // still opens them.
    do {
        next = (next + (forward ? 1 : count - 1)) % count;
    } while (places[static_cast<std::size_t>(next)].place == FormPlace::kKopecks);
    StoreEditorText();
    CloseFieldEditor();
    current_ = CurrentFieldOf(places[static_cast<std::size_t>(next)]);
    view_->ScrollIntoView({current_.x, current_.y, current_.width, current_.height});
    OpenFieldEditor();
    LoadEditorText();
    RepaintForm();
}

}  // namespace pko
