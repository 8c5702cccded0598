#include "payers/payer_name_model.h"

#include <algorithm>

#include "dbf/dbf_table.h"
#include "payers/payer_table.h"
#include "text/code_pages.h"
#include "text/qt_text.h"
#include "text/typography.h"

namespace pko {
namespace {

constexpr int kSlot = 0;

QString NameText(std::string_view cp866) { return QStringFromCp1251(OemToAnsiText(cp866)); }

// The search text as the names are stored: typographic characters in their plain forms.
// nullopt when it holds a character no name can hold.
std::optional<std::string> SearchBytes(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        const std::string_view form = PlainFormOf(c.unicode());
        plain +=
            form.empty() ? QString(c) : QString::fromLatin1(form.data(), qsizetype(form.size()));
    }
    return Cp1251FromQString(plain);
}

}  // namespace

bool PayerNameModel::Fill(DbfTable& table, std::string& problem) {
    beginResetModel();
    const std::uint32_t count = table.Info(kSlot).recordCount;
    names_.clear();
    folded_.Clear();
    names_.reserve(static_cast<qsizetype>(count));
    folded_.Reserve(count);
    bool whole = true;
    for (std::uint32_t n = 0; n < count; ++n) {
        if (auto error = table.ReadRecord(kSlot, static_cast<std::int32_t>(n))) {
            problem = "Не удалось прочитать таблицу плательщиков " + TableMessage(*error);
            whole = false;
            break;
        }
        const std::string_view name = table.FieldView(kSlot, 1);
        names_.append(NameText(name));
        folded_.Append(name);
    }
    shown_ = Matches();
    endResetModel();
    return whole;
}

void PayerNameModel::SetSearch(const QString& text) {
    search_ = text;
    Narrow();
}

std::vector<std::int32_t> PayerNameModel::Matches() const {
    const std::optional<std::string> part = SearchBytes(search_);
    return part ? folded_.Find(*part) : std::vector<std::int32_t>{};
}

void PayerNameModel::Narrow() {
    beginResetModel();
    shown_ = Matches();
    endResetModel();
}

std::int32_t PayerNameModel::RecordAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return -1;
    return shown_[static_cast<std::size_t>(row)];
}

int PayerNameModel::RowOf(std::int32_t record) const {
    const auto found = std::lower_bound(shown_.begin(), shown_.end(), record);
    if (found == shown_.end() || *found != record) return -1;
    return static_cast<int>(found - shown_.begin());
}

void PayerNameModel::SetName(std::int32_t record, std::string_view cp866Name) {
    names_[record] = NameText(cp866Name);
    folded_.Replace(static_cast<std::size_t>(record), cp866Name);
    Narrow();
}

void PayerNameModel::AppendName(std::string_view cp866Name) {
    names_.append(NameText(cp866Name));
    folded_.Append(cp866Name);
    Narrow();
}

void PayerNameModel::RemoveRecord(std::int32_t record) {
    names_.removeAt(record);
    folded_.Remove(static_cast<std::size_t>(record));
    Narrow();
}

int PayerNameModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant PayerNameModel::data(const QModelIndex& index, int role) const {
    const std::int32_t record = RecordAt(index.row());
    if (record < 0 || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return names_[record];
}

}  // namespace pko
