#pragma once

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "files/order_journal.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace pko {

// "Журнал ордеров": the order files of a folder with their number, date, payer, amount and
// basis, the total of the amounts and, on request, the totals of each day. A double click,
// Enter or "Открыть" accepts with the row's file; "Экспорт в CSV" writes the list.
class JournalDialog : public QDialog {
  public:
    // Asks where to write the CSV; an empty string when the user cancelled.
    using CsvFileChooser = std::function<QString(QWidget* parent)>;

    JournalDialog(std::vector<JournalEntry> entries, QWidget* parent = nullptr,
                  CsvFileChooser chooseCsvFile = {});

    // The file of the row chosen; meaningful after the dialog was accepted.
    const std::filesystem::path& ChosenFile() const { return chosen_; }

    QTableWidget* Orders() const { return orders_; }
    QTableWidget* DayTotals() const { return days_; }
    QLabel* Total() const { return total_; }
    QPushButton* DayTotalsButton() const { return dayTotalsButton_; }

    void OpenRow(int row);
    void ExportCsv();

  private:
    void FillOrders();
    void FillDayTotals();

    std::vector<JournalEntry> entries_;
    CsvFileChooser chooseCsvFile_;
    std::filesystem::path chosen_;
    QTableWidget* orders_;
    QTableWidget* days_;
    QLabel* total_;
    QPushButton* dayTotalsButton_;
};

// Reads the journal of `folder`, showing progress while it reads, then runs the dialog.
// Returns the order file the user chose to open; no value when the dialog was closed (or the
// folder could not be read: a message says so).
std::optional<std::filesystem::path> RunOrderJournal(QWidget* parent,
                                                     const std::filesystem::path& folder);

}  // namespace pko
