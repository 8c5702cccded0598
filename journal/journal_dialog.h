#pragma once

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "journal/order_journal.h"

class QLabel;
class QPushButton;
class QTableView;

namespace pko {

class DayTotalsModel;
class JournalModel;

// "Журнал ордеров": the order files of a folder with their number, date, payer, amount and
// basis, the total of the amounts and, on request, the totals of each day. A double click,
// Enter or "Открыть" accepts with the row's file; "Экспорт в CSV" writes the list, by default
// in the form a Russian spreadsheet opens with a double click.
class JournalDialog : public QDialog {
  public:
    // Where to write the CSV, and in which of its two forms.
    struct CsvChoice {
        QString file;
        JournalCsvDialect dialect = JournalCsvDialect::kSpreadsheet;
    };
    // Asks for a CsvChoice; no value when the user cancelled.
    using CsvFileChooser = std::function<std::optional<CsvChoice>(QWidget* parent)>;

    // What is done with the orders selected, in the journal's order: "Печатать выбранные" and
    // "PDF выбранных...". Without them the dialog offers neither.
    using SelectionAction =
        std::function<void(QWidget* parent, const std::vector<std::filesystem::path>& files)>;
    // The same for a journal of the register, with the orders' keys there.
    using RecordedAction =
        std::function<void(QWidget* parent, const std::vector<std::int64_t>& ids)>;
    struct SelectionActions {
        SelectionAction print;
        SelectionAction exportPdf;
        RecordedAction printRecorded;
        RecordedAction exportRecordedPdf;
    };

    JournalDialog(OrderJournal journal, QWidget* parent = nullptr,
                  CsvFileChooser chooseCsvFile = {}, SelectionActions actions = {});

    // The file of the row chosen, and the row; meaningful after the dialog was accepted.
    const std::filesystem::path& ChosenFile() const { return chosen_; }
    std::size_t ChosenRow() const { return chosenRow_; }

    const OrderJournal& Journal() const { return journal_; }
    QTableView* Orders() const { return orders_; }
    QTableView* DayTotals() const { return days_; }
    QLabel* Total() const { return total_; }
    QPushButton* DayTotalsButton() const { return dayTotalsButton_; }
    QPushButton* SelectDayButton() const { return selectDayButton_; }

    void OpenRow(int row);
    void ExportCsv();
    // Selects the orders of the day current in the days' totals, and only them.
    void SelectDay();
    // The files of the rows selected, in the journal's order.
    std::vector<std::filesystem::path> SelectedFiles() const;
    // The rows selected, in the journal's order.
    std::vector<std::size_t> SelectedRows() const;

  private:
    void ShowTotal();
    void SizeColumns();

    OrderJournal journal_;
    CsvFileChooser chooseCsvFile_;
    std::filesystem::path chosen_;
    std::size_t chosenRow_ = 0;
    JournalModel* ordersModel_;
    QTableView* orders_;
    DayTotalsModel* daysModel_ = nullptr;
    QTableView* days_;
    QLabel* total_;
    QPushButton* dayTotalsButton_;
    QPushButton* selectDayButton_;
};

// Reads the journal of `folder`, showing progress while it reads (a folder of a few years
// takes a while); stopped, it holds what was read. No value when the folder could not be
// read: a message says so.
std::optional<OrderJournal> ReadJournalShowingProgress(QWidget* parent,
                                                       const std::filesystem::path& folder);

// Reads the journal of `folder` as above, then runs the dialog. Returns the order file the
// user chose to open; no value when the dialog was closed.
std::optional<std::filesystem::path> RunOrderJournal(QWidget* parent,
                                                     const std::filesystem::path& folder,
                                                     JournalDialog::SelectionActions actions = {});

}  // namespace pko
