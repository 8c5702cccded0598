#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <string>
#include <vector>

#include "journal/order_journal.h"

namespace pko {

// The journal's orders as a table: one row per entry of the journal, in its order, the cells
// made from the entry's texts only when the view asks for them, so a journal of a hundred
// thousand orders costs no more than its entries.
class JournalModel : public QAbstractTableModel {
  public:
    enum Column { kNumber, kDate, kPayer, kAmount, kBasis, kFile, kSavedBy };
    // The columns of a folder's journal; a journal of the register has kSavedBy too: who saved
    // the order and when.
    static constexpr int kColumnCount = kSavedBy;

    explicit JournalModel(const OrderJournal& journal, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The text of `column` that takes the most characters, for sizing the column.
    QString LongestText(Column column) const;

    // How many numbers are tinted: held by another order of the year too, or following
    // numbers skipped (JournalNumberMarks, in the number's tooltip).
    std::size_t MarkedNumbers() const { return markedNumbers_; }

  private:
    QString Text(std::size_t row, int column) const;

    const OrderJournal& journal_;
    std::vector<std::string> numberMarks_;
    std::size_t markedNumbers_ = 0;
};

// The total of each day as a table: date, count of orders, sum.
class DayTotalsModel : public QAbstractTableModel {
  public:
    explicit DayTotalsModel(std::vector<DayTotal> days, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const DayTotal& Day(int row) const { return days_[static_cast<std::size_t>(row)]; }

  private:
    std::vector<DayTotal> days_;
};

}  // namespace pko
