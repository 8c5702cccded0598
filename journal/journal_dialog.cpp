/*
 * Shows the orders of a journal in a table, with day totals on request, and lets the user open one
 * order or print and export several. RunOrderJournal reads the folder behind a progress window,
 * moves the journal into the dialog and returns the chosen file. Row numbers of the orders table
 * serve as indexes into the journal, so the table must keep the journal's order. OpenRow stores
 * the choice before it accepts the dialog. SelectDay fills the table's selection, and the print
 * and PDF buttons act on it through SelectedRows.
 */
#include "journal/journal_dialog.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSize>
#include <QTableView>
#include <QVBoxLayout>

#include "io/default_extension.h"
#include "journal/journal_model.h"

#include <algorithm>

namespace pko {
namespace {

const QString kTitle = QStringLiteral("Журнал ордеров");

// Progress is shown no more often than this: each showing runs the event loop.
constexpr qint64 kProgressStepMs = 50;

// The size the journal opens at, before its columns are fitted to what they hold.
constexpr QSize kFirstSize{900, 520};

// Single selection is the start for both tables; the constructor widens it for the orders alone.
QTableView* MakeTable(QAbstractItemModel* model, QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Every row is one line: the view need not ask each row for its height.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

// The spreadsheet's form first: a bookkeeper opens the list in a spreadsheet program.
std::optional<JournalDialog::CsvChoice> ChooseCsvWithFileDialog(QWidget* parent) {
    const QString spreadsheet =
        QStringLiteral("CSV для табличного редактора: «;», Windows-1251 (*.csv)");
    const QString utf8 = QStringLiteral("CSV в UTF-8 (*.csv)");
    // Preselects the spreadsheet's form, which also stands if the dialog leaves the filter alone.
    // Qt parts filters at two semicolons, so the single one inside this text does not split it.
    QString chosenFilter = spreadsheet;
    const QString file =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Экспорт в CSV"), {},
                                     spreadsheet + QStringLiteral(";;") + utf8, &chosenFilter);
    if (file.isEmpty()) return std::nullopt;
    return JournalDialog::CsvChoice{
        file, chosenFilter == utf8 ? JournalCsvDialect::kUtf8 : JournalCsvDialect::kSpreadsheet};
}

}  // namespace

// `journal` is moved from at once, so everything after it works on journal_. With no chooser
// given, the file dialog asks for the CSV name.
JournalDialog::JournalDialog(OrderJournal journal, QWidget* parent, CsvFileChooser chooseCsvFile,
                             SelectionActions actions)
    : QDialog(parent),
      journal_(std::move(journal)),
      chooseCsvFile_(chooseCsvFile ? std::move(chooseCsvFile) : ChooseCsvWithFileDialog),
      ordersModel_(new JournalModel(journal_, this)),
      orders_(MakeTable(ordersModel_, this)),
      daysModel_(new DayTotalsModel(JournalDayTotals(journal_), this)),
      days_(MakeTable(daysModel_, this)),
      total_(new QLabel(this)),
      dayTotalsButton_(new QPushButton(QStringLiteral("Итоги по &дням"), this)),
      selectDayButton_(new QPushButton(QStringLiteral("&Выбрать за день"), this)) {
    setWindowTitle(kTitle);
    resize(kFirstSize);
    SizeColumns();
    days_->horizontalHeader()->setStretchLastSection(true);
    // Makes the first order current, so that Open has a row at once; an empty journal has none.
    if (!journal_.empty()) orders_->selectRow(0);
    ShowTotal();
    // Shift and Ctrl choose several orders, to print or export them together.
    orders_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Hidden to match the unchecked button, whose toggled signal then shows and hides both.
    days_->hide();
    selectDayButton_->hide();
    dayTotalsButton_->setCheckable(true);
    connect(dayTotalsButton_, &QPushButton::toggled, days_, &QWidget::setVisible);
    connect(dayTotalsButton_, &QPushButton::toggled, selectDayButton_, &QWidget::setVisible);
    connect(selectDayButton_, &QPushButton::clicked, this, &JournalDialog::SelectDay);
    // A double click or Enter on a day selects it too.
    connect(days_, &QTableView::activated, this, &JournalDialog::SelectDay);
    // Enter activates; a double click activates too under some styles only.
    connect(orders_, &QTableView::activated, this,
            [this](const QModelIndex& index) { OpenRow(index.row()); });
    connect(orders_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenRow(index.row()); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open =
        buttons->addButton(QStringLiteral("&Открыть"), QDialogButtonBox::AcceptRole);
    QPushButton* exportCsv =
        buttons->addButton(QStringLiteral("&Экспорт в CSV"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("&Закрыть"), QDialogButtonBox::RejectRole);
    buttons->addButton(dayTotalsButton_, QDialogButtonBox::ActionRole);
    // A journal from a register passes on record ids, any other passes file paths; a button
    // appears only where the action for that kind was given. The lambda borrows the local
    // `buttons` and runs only within the constructor, while the click handlers outlive it and so
    // own their action.
    const auto addSelectionButton = [&](const QString& text, SelectionAction action,
                                        RecordedAction recorded) {
        if (journal_.FromRegister() ? !recorded : !action) return;
        QPushButton* button = buttons->addButton(text, QDialogButtonBox::ActionRole);
        if (journal_.FromRegister()) {
            connect(button, &QPushButton::clicked, this, [this, recorded = std::move(recorded)] {
                std::vector<std::int64_t> ids;
                // The selection is read at the click, not when the button is made; with nothing
                // selected the action is not called.
                for (const std::size_t row : SelectedRows()) {
                    ids.push_back(journal_.RegisterId(row));
                }
                if (!ids.empty()) recorded(this, ids);
            });
            return;
        }
        connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
            const std::vector<std::filesystem::path> files = SelectedFiles();
            if (!files.empty()) action(this, files);
        });
    };
    addSelectionButton(QStringLiteral("&Печатать выбранные"), std::move(actions.print),
                       std::move(actions.printRecorded));
    addSelectionButton(QStringLiteral("PD&F выбранных..."), std::move(actions.exportPdf),
                       std::move(actions.exportRecordedPdf));
    // Opens the current row, whatever else is selected; with none current, -1 makes OpenRow do
    // nothing.
    connect(open, &QPushButton::clicked, this, [this] {
        OpenRow(orders_->currentIndex().isValid() ? orders_->currentIndex().row() : -1);
    });
    disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(exportCsv, &QPushButton::clicked, this, &JournalDialog::ExportCsv);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(orders_, 3);
    layout->addWidget(days_, 1);
    layout->addWidget(selectDayButton_, 0, Qt::AlignLeft);
    layout->addWidget(total_);
    layout->addWidget(buttons);
}

// Each column as wide as its longest text, the basis taking what is left, so that the file
// column stays in view; a long payer or file name is cut rather than pushing the rest away.
void JournalDialog::SizeColumns() {
    QHeaderView* header = orders_->horizontalHeader();
    // Otherwise the last column would stretch too and take width from the basis.
    header->setStretchLastSection(false);
    const QFontMetrics metrics = orders_->fontMetrics();
    const int padding = 2 * metrics.averageCharWidth() + 2;
    const struct {
        JournalModel::Column column;
        int widestCharacters;
    } columns[] = {
        {JournalModel::kNumber, 15}, {JournalModel::kDate, 15}, {JournalModel::kPayer, 36},
        {JournalModel::kAmount, 18}, {JournalModel::kFile, 24}, {JournalModel::kSavedBy, 36},
    };
    for (const auto& [column, widestCharacters] : columns) {
        if (column >= ordersModel_->columnCount()) continue;
        const int heading =
            metrics.horizontalAdvance(ordersModel_->headerData(column, Qt::Horizontal).toString());
        const int content = metrics.horizontalAdvance(ordersModel_->LongestText(column));
        const int widest = widestCharacters * metrics.averageCharWidth();
        // With an average character of 7 pixels the number column is capped at 15 * 7 = 105 and
        // the padding is 16: a longest text of 130 gives 121, and one of 80, if wider than the
        // heading, gives 96.
        orders_->setColumnWidth(column, std::min(std::max(heading, content), widest) + padding);
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    }
    header->setSectionResizeMode(JournalModel::kBasis, QHeaderView::Stretch);
}

void JournalDialog::ShowTotal() {
    std::size_t unreadable = 0;
    // Unreadable files have entries too: 10 entries with 2 unreadable show as 8 orders.
    for (std::size_t i = 0; i < journal_.size(); ++i) unreadable += journal_.Readable(i) ? 0 : 1;
    // The files that cannot be read are no orders of the total.
    QString total = QStringLiteral("Ордеров: %1, на сумму %2 руб.")
                        .arg(journal_.size() - unreadable)
                        .arg(QString::fromStdString(FormatAmount(JournalTotal(journal_))));
    if (unreadable > 0) total += QStringLiteral("; не читаются: %1").arg(unreadable);
    if (const std::size_t marked = ordersModel_->MarkedNumbers(); marked > 0) {
        total += QStringLiteral("; номера с пометкой: %1").arg(marked);
    }
    total_->setText(total);
}

void JournalDialog::OpenRow(int row) {
    if (row < 0 || row >= static_cast<int>(journal_.size())) return;
    // Stored before accept, which ends exec in RunOrderJournal and lets it ask for the file.
    chosenRow_ = static_cast<std::size_t>(row);
    chosen_ = journal_.File(chosenRow_);
    accept();
}

void JournalDialog::SelectDay() {
    const QModelIndex day = days_->currentIndex();
    if (!day.isValid()) return;
    // A day is a run of neighbouring rows: `first` 4 with 3 orders gives rows 4 to 6. This holds
    // only while the journal keeps the orders of a day together.
    const DayTotal& total = daysModel_->Day(day.row());
    const int first = static_cast<int>(total.first);
    const int last = static_cast<int>(total.first + total.orders) - 1;
    // Spans every column, because selectedRows counts a row only when all its columns are
    // selected.
    const QItemSelection rows(ordersModel_->index(first, 0),
                              ordersModel_->index(last, ordersModel_->columnCount() - 1));
    orders_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current row without touching the selection just made; Open then takes the
    // day's first order.
    orders_->selectionModel()->setCurrentIndex(ordersModel_->index(first, 0),
                                               QItemSelectionModel::NoUpdate);
    orders_->scrollTo(ordersModel_->index(first, 0), QAbstractItemView::PositionAtTop);
}

std::vector<std::size_t> JournalDialog::SelectedRows() const {
    const QModelIndexList selected = orders_->selectionModel()->selectedRows();
    std::vector<std::size_t> rows;
    rows.reserve(static_cast<std::size_t>(selected.size()));
    for (const QModelIndex& row : selected) rows.push_back(static_cast<std::size_t>(row.row()));
    // Qt need not give the rows in the table's order; sorted, a click on row 7 and then on row 2
    // puts 2 first.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::filesystem::path> JournalDialog::SelectedFiles() const {
    std::vector<std::filesystem::path> files;
    for (const std::size_t row : SelectedRows()) files.push_back(journal_.File(row));
    return files;
}

void JournalDialog::ExportCsv() {
    const std::optional<CsvChoice> chosen = chooseCsvFile_(this);
    // No choice and an empty name both end the export without a message.
    if (!chosen || chosen->file.isEmpty()) return;
    // encodeName gives the bytes the system uses for file names, so that names outside ASCII reach
    // it unchanged.
    const std::filesystem::path file =
        WithDefaultExtension(QFile::encodeName(chosen->file).toStdString(), ".csv");
    // The whole journal is written, whatever is selected.
    if (const auto problem = WriteJournalCsv(file, journal_, chosen->dialect)) {
        QMessageBox::warning(this, kTitle, QString::fromStdString(*problem));
    }
}

std::optional<OrderJournal> ReadJournalShowingProgress(QWidget* parent,
                                                       const std::filesystem::path& folder) {
    // A range of 0 to 0 shows a busy bar until the first shown step gives a total.
    QProgressDialog progress(QStringLiteral("Чтение ордеров..."), QStringLiteral("Прервать"), 0, 0,
                             parent);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    QElapsedTimer sinceShown;
    sinceShown.start();
    std::string folderProblem;
    OrderJournal journal =
        ReadOrderJournal(folder, folderProblem, [&](std::size_t done, std::size_t total) {
            // For a window-modal dialog setValue runs the event loop, which is where a press on
            // the cancel button gets noticed, so a cancel may wait for the next shown step.
            if (sinceShown.elapsed() >= kProgressStepMs) {
                progress.setMaximum(static_cast<int>(total));
                progress.setValue(static_cast<int>(done));
                sinceShown.restart();
            }
            return !progress.wasCanceled();
        });
    // Hides the window before a message box can open.
    progress.reset();
    if (!folderProblem.empty()) {
        QMessageBox::warning(parent, kTitle, QString::fromStdString(folderProblem));
        return std::nullopt;
    }
    // A cancel is not told apart here: with no folder problem, the journal is returned as
    // ReadOrderJournal left it.
    return journal;
}

std::optional<std::filesystem::path> RunOrderJournal(QWidget* parent,
                                                     const std::filesystem::path& folder,
                                                     JournalDialog::SelectionActions actions) {
    std::optional<OrderJournal> journal = ReadJournalShowingProgress(parent, folder);
    if (!journal) return std::nullopt;
    // The empty chooser makes the dialog use ChooseCsvWithFileDialog.
    JournalDialog dialog(std::move(*journal), parent, {}, std::move(actions));
    // Closing without a choice returns the same nullopt as a failed reading.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenFile();
}

}  // namespace pko
