/*
 * Shows the orders of a folder in a table, with totals by day, and lets the user open one or
 * export the list as CSV. RunOrderJournal reads the folder behind a progress window, then hands
 * the entries to JournalDialog, which fills both tables once from them. Row i of the order table
 * stands for entries_[i] throughout, and marks and opening rely on that. Choosing a row stores its
 * file and accepts the dialog, and the caller then gets that file.
 */
#include "files/journal_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "files/default_extension.h"
#include "files/order_numbers.h"
#include "text/qt_text.h"

namespace pko {
namespace {

const QString kTitle = QStringLiteral("Журнал ордеров");

// The tint of the window's mistake marks.
const QColor kMarkTint{255, 205, 205};

QString FromPath(const std::filesystem::path& file) { return QFile::decodeName(file.c_str()); }

QString Money(std::int64_t kopecks) { return QString::fromStdString(FormatKopecks(kopecks)); }

// Starts with no rows, so the row count must be set before SetRow is used: a cell outside the
// table takes no item. Sorting stays off, which keeps rows in the order of the entries.
QTableWidget* MakeTable(const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void SetRow(QTableWidget& table, int row, const QStringList& texts) {
    for (int column = 0; column < texts.size(); ++column) {
        // The table takes ownership of the item and deletes one it replaces.
        table.setItem(row, column, new QTableWidgetItem(texts[column]));
    }
}

QString ChooseCsvWithFileDialog(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Экспорт в CSV"), {},
                                        QStringLiteral("CSV (*.csv)"));
}

}  // namespace

// An empty chooser is replaced by the ordinary save dialog; passing one lets a caller supply the
// file name without that dialog. The widgets get this dialog as parent, so Qt deletes them with
// it.
JournalDialog::JournalDialog(std::vector<JournalEntry> entries, QWidget* parent,
                             CsvFileChooser chooseCsvFile)
    : QDialog(parent),
      entries_(std::move(entries)),
      chooseCsvFile_(chooseCsvFile ? std::move(chooseCsvFile) : ChooseCsvWithFileDialog),
      orders_(
          MakeTable({QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Плательщик"),
                     QStringLiteral("Сумма"), QStringLiteral("Основание"), QStringLiteral("Файл")},
                    this)),
      days_(MakeTable({QStringLiteral("Дата"), QStringLiteral("Ордеров"), QStringLiteral("Сумма")},
                      this)),
      total_(new QLabel(this)),
      dayTotalsButton_(new QPushButton(QStringLiteral("Итоги по &дням"), this)) {
    setWindowTitle(kTitle);
    resize(900, 520);
    FillOrders();
    FillDayTotals();
    // Hidden to match the unchecked button; from then on the toggled signal passes the button's
    // state straight to setVisible.
    days_->hide();
    dayTotalsButton_->setCheckable(true);
    connect(dayTotalsButton_, &QPushButton::toggled, days_, &QWidget::setVisible);
    // Enter activates; a double click activates too under some styles only.
    connect(orders_, &QTableWidget::cellActivated, this, [this](int row, int) { OpenRow(row); });
    // Where a style sends both signals for one double click, OpenRow runs twice with the same row
    // and stores the same file.
    connect(orders_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OpenRow(row); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open =
        buttons->addButton(QStringLiteral("&Открыть"), QDialogButtonBox::AcceptRole);
    QPushButton* exportCsv =
        buttons->addButton(QStringLiteral("&Экспорт в CSV"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("&Закрыть"), QDialogButtonBox::RejectRole);
    buttons->addButton(dayTotalsButton_, QDialogButtonBox::ActionRole);
    // With no row selected, currentRow gives -1 and OpenRow ignores it, so the dialog stays open.
    connect(open, &QPushButton::clicked, this, [this] { OpenRow(orders_->currentRow()); });
    // The accept role makes the box emit accepted as well. Nothing may listen to it, or the dialog
    // could close as accepted with no file stored.
    disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(exportCsv, &QPushButton::clicked, this, &JournalDialog::ExportCsv);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(orders_, 3);
    layout->addWidget(days_, 1);
    layout->addWidget(total_);
    layout->addWidget(buttons);
}

void JournalDialog::FillOrders() {
    orders_->setRowCount(static_cast<int>(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const JournalEntry& entry = entries_[i];
        const int row = static_cast<int>(i);
        // An unreadable file still takes a row, so row numbers keep matching entries_. The reason
        // goes into the payer column, and the other cells except the file name stay blank.
        if (entry.problem) {
            SetRow(
                *orders_, row,
                {{},
                 {},
                 QStringLiteral("Файл не читается: %1").arg(QString::fromStdString(*entry.problem)),
                 {},
                 {},
                 FromPath(entry.file.filename())});
            continue;
        }
        // The order's own texts are in code page 1251 and need converting, unlike the problem text
        // above, which is read as UTF-8.
        SetRow(*orders_, row,
               {QStringFromCp1251(entry.number), QStringFromCp1251(entry.date),
                QStringFromCp1251(entry.payer), QStringFromCp1251(entry.amount),
                QStringFromCp1251(entry.basis), FromPath(entry.file.filename())});
    }
    // Numbers another order of the year holds too, and numbers skipped, on the number.
    const std::vector<std::string> marks = JournalNumberMarks(entries_);
    std::size_t marked = 0;
    // Mark i belongs to row i, and an empty text means the number has no mark.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i].empty()) continue;
        ++marked;
        // SetRow puts an item even into blank cells, so column 0 has one in each row and the
        // pointer is not null.
        QTableWidgetItem* number = orders_->item(static_cast<int>(i), 0);
        number->setBackground(kMarkTint);
        number->setToolTip(QString::fromStdString(marks[i]));
    }
    // Runs after the rows are filled, since the widths are taken from their contents.
    orders_->resizeColumnsToContents();
    // Also makes row 0 the current one, so the open button works before the user selects anything.
    if (!entries_.empty()) orders_->selectRow(0);
    std::size_t unreadable = 0;
    for (const JournalEntry& entry : entries_) unreadable += entry.problem ? 1 : 0;
    // The files that cannot be read are no orders of the total.
    QString total = QStringLiteral("Ордеров: %1, на сумму %2 руб.")
                        .arg(entries_.size() - unreadable)
                        .arg(Money(JournalTotal(entries_)));
    // The two remarks appear only when their counts are above zero. With 10 files, 2 of them
    // unreadable, the line starts with 8 orders and this adds the 2.
    if (unreadable > 0) total += QStringLiteral("; не читаются: %1").arg(unreadable);
    if (marked > 0) total += QStringLiteral("; номера с пометкой: %1").arg(marked);
    total_->setText(total);
}

void JournalDialog::FillDayTotals() {
    const std::vector<DayTotal> days = JournalDayTotals(entries_);
    // Sets the row count first, as SetRow does not add rows.
    days_->setRowCount(static_cast<int>(days.size()));
    for (std::size_t i = 0; i < days.size(); ++i) {
        SetRow(*days_, static_cast<int>(i),
               {QString::fromStdString(FormatDate(days[i].date)), QString::number(days[i].orders),
                Money(days[i].kopecks)});
    }
}

void JournalDialog::OpenRow(int row) {
    // The lower bound covers the -1 of a table without a current row and makes the cast to size_t
    // below valid.
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    // Stored before accept, so the file is already there when exec returns to RunOrderJournal.
    chosen_ = entries_[static_cast<std::size_t>(row)].file;
    accept();
}

void JournalDialog::ExportCsv() {
    const QString chosen = chooseCsvFile_(this);
    // An empty name means the user cancelled; nothing is written.
    if (chosen.isEmpty()) return;
    const std::filesystem::path file =
        WithDefaultExtension(QFile::encodeName(chosen).toStdString(), ".csv");
    // WriteJournalCsv returns a text only on failure. The dialog stays open either way, so the
    // export can be tried again.
    if (const auto problem = WriteJournalCsv(file, entries_)) {
        QMessageBox::warning(this, kTitle, QString::fromStdString(*problem));
    }
}

std::optional<std::filesystem::path> RunOrderJournal(QWidget* parent,
                                                     const std::filesystem::path& folder) {
    // The range 0 to 0 shows a busy bar until the reader reports how many files there are.
    QProgressDialog progress(QStringLiteral("Чтение ордеров..."), QStringLiteral("Прервать"), 0, 0,
                             parent);
    progress.setWindowTitle(kTitle);
    // With a modal progress window setValue also processes events, which lets a press of the
    // cancel button reach wasCanceled during the reading.
    progress.setWindowModality(Qt::WindowModal);
    std::string folderProblem;
    std::vector<JournalEntry> entries =
        ReadOrderJournal(folder, folderProblem, [&](std::size_t done, std::size_t total) {
            // Set on each call because the total is known only inside the callback; it must
            // precede setValue, which needs the right range.
            progress.setMaximum(static_cast<int>(total));
            progress.setValue(static_cast<int>(done));
            // False tells the reader that the user has cancelled.
            return !progress.wasCanceled();
        });
    // Hides the progress window before the warning or the journal opens.
    progress.reset();
    // A problem with the folder as a whole ends here without a journal, whereas a problem with one
    // file only becomes a row in it.
    if (!folderProblem.empty()) {
        QMessageBox::warning(parent, kTitle, QString::fromStdString(folderProblem));
        return std::nullopt;
    }
    JournalDialog dialog(std::move(entries), parent);
    // Closing the journal without choosing an order gives nullopt, the same answer as a folder
    // problem.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenFile();
}

}  // namespace pko
