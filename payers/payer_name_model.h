#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <QAbstractListModel>
#include <QString>

#include "payers/payer_search.h"
#include "payers/text_block.h"

namespace pko {

class PayerStore;

// The names the payer list shows: field 1 of every record, narrowed to those containing the
// search text. Rows are the shown payers in record order, or by name (any case, then record
// order) while SortByName is on; the table keeps its own order. RecordAt and RowOf translate
// between rows and record numbers. The names are kept as the table holds them, in one block,
// and turned into Unicode only for the rows shown; they are folded for the search once, when
// the list is filled, so narrowing at each keystroke only compares bytes.
class PayerNameModel : public QAbstractListModel {
    Q_OBJECT

  public:
    using QAbstractListModel::QAbstractListModel;

    // Reads every payer's name from `store`, keeping the search. Returns false (the list
    // holding the names read so far) when one cannot be read; `problem` then receives the
    // message.
    bool Fill(PayerStore& store, std::string& problem);
    // Shows `names` (CP866, one per record, as ReadPayerNames reads them), keeping the search.
    void Show(TextBlock names);

    // Shows only the payers whose name contains `text` (any case); all for empty text.
    void SetSearch(const QString& text);
    // Rows by name (true) or in record order (false).
    void SortByName(bool byName);
    bool SortedByName() const { return byName_; }

    // The record shown at `row`, -1 outside the rows; the row of `record`, -1 when not shown.
    std::int32_t RecordAt(int row) const;
    int RowOf(std::int32_t record) const;
    std::int32_t RecordCount() const { return static_cast<std::int32_t>(names_.Size()); }
    QString Name(std::int32_t record) const;

    // Follow a change of the table: record `record` got the name `cp866Name`, was appended
    // or was removed.
    void SetName(std::int32_t record, std::string_view cp866Name);
    void AppendName(std::string_view cp866Name);
    void RemoveRecord(std::int32_t record);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The list's one heading, "Предприятие".
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // Folds every name for the search and narrows the list again.
    void FoldNames();
    std::vector<std::int32_t> Matches() const;
    void Narrow();

    TextBlock names_;  // CP866
    PayerSearch folded_;
    std::vector<std::int32_t> shown_;
    QString search_;
    bool byName_ = false;
};

}  // namespace pko
