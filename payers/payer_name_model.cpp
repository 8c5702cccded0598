/*
 * Keeps the payer names twice under the same record numbers, as CP866 bytes and folded for
 * searching, and shows a list of record numbers picked from them. A new search text, sort order or
 * name ends in Matches, which rebuilds that list within a model reset. In the other direction
 * RecordAt turns a row into a record number and Name decodes that record's bytes. A change must
 * reach both copies before the list is rebuilt.
 */
#include "payers/payer_name_model.h"

#include <algorithm>
#include <array>
#include <span>

#include "payers/payer_store.h"
#include "text/code_pages.h"
#include "text/qt_text.h"
#include "text/typography.h"

namespace pko {
namespace {

// What QStringFromCp1251(OemToAnsiText(...)) makes of each CP866 byte.
const std::array<char16_t, 256>& Cp866Unicode() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> unicode{};
        for (std::size_t b = 0; b < unicode.size(); ++b) {
            const std::string ansi = OemToAnsiText(std::string(1, static_cast<char>(b)));
            unicode[b] = QStringFromCp1251(ansi).front().unicode();
        }
        return unicode;
    }();
    return table;
}

QString NameText(std::string_view cp866) {
    QString text(static_cast<qsizetype>(cp866.size()), Qt::Uninitialized);
    QChar* character = text.data();
    const std::array<char16_t, 256>& unicode = Cp866Unicode();
    // The cast matters where char is signed: byte 0x80 would otherwise index at -128.
    for (const char byte : cp866) *character++ = QChar(unicode[static_cast<unsigned char>(byte)]);
    return text;
}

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

bool PayerNameModel::Fill(PayerStore& store, std::string& problem) {
    beginResetModel();
    // A failed read still goes on to the folding and the end of the reset, so the rows match the
    // names that were read.
    const PayerResult failed = store.ReadNames(names_);
    if (failed) problem = *failed;
    FoldNames();
    endResetModel();
    return !failed;
}

void PayerNameModel::Show(TextBlock names) {
    beginResetModel();
    names_ = std::move(names);
    FoldNames();
    endResetModel();
}

void PayerNameModel::FoldNames() {
    folded_.Clear();
    folded_.Reserve(names_.Size());
    for (std::size_t n = 0; n < names_.Size(); ++n) folded_.Append(names_[n]);
    // The callers have already begun a reset, so the list is assigned here and not through Narrow,
    // which would begin a second one inside it.
    shown_ = Matches();
}

void PayerNameModel::SetSearch(const QString& text) {
    search_ = text;
    Narrow();
}

void PayerNameModel::SortByName(bool byName) {
    byName_ = byName;
    Narrow();
}

std::vector<std::int32_t> PayerNameModel::Matches() const {
    const std::optional<std::string> part = SearchBytes(search_);
    // Text that no name can hold finds nothing, whereas empty text finds every record.
    std::vector<std::int32_t> found = part ? folded_.Find(*part) : std::vector<std::int32_t>{};
    // Find returns ascending numbers and the sort is stable, so records 2 and 7 whose names differ
    // only in case stay in that order.
    if (byName_) {
        // Byte order of lower-case CP1251 is the alphabet's, Latin before Cyrillic.
        std::stable_sort(found.begin(), found.end(), [this](std::int32_t a, std::int32_t b) {
            return folded_.FoldedName(static_cast<std::size_t>(a)) <
                   folded_.FoldedName(static_cast<std::size_t>(b));
        });
    }
    return found;
}

void PayerNameModel::Narrow() {
    // A reset invalidates the view's persistent indexes, so a place in the list is kept by record
    // number and found again with RowOf.
    beginResetModel();
    shown_ = Matches();
    endResetModel();
}

std::int32_t PayerNameModel::RecordAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return -1;
    return shown_[static_cast<std::size_t>(row)];
}

int PayerNameModel::RowOf(std::int32_t record) const {
    if (byName_) {
        const auto found = std::find(shown_.begin(), shown_.end(), record);
        return found == shown_.end() ? -1 : static_cast<int>(found - shown_.begin());
    }
    // Unsorted rows hold ascending numbers, so a binary search works: in 1, 4, 6 record 4 is at
    // row 1, while 5 stops at 6 and gives -1.
    const auto found = std::lower_bound(shown_.begin(), shown_.end(), record);
    if (found == shown_.end() || *found != record) return -1;
    return static_cast<int>(found - shown_.begin());
}

// Takes a record number, not a row, and does not check it: it must lie from 0 to RecordCount() -
// 1.
QString PayerNameModel::Name(std::int32_t record) const {
    return NameText(names_[static_cast<std::size_t>(record)]);
}

void PayerNameModel::SetName(std::int32_t record, std::string_view cp866Name) {
    names_.Replace(static_cast<std::size_t>(record), cp866Name);
    folded_.Replace(static_cast<std::size_t>(record), cp866Name);
    Narrow();
}

void PayerNameModel::AppendName(std::string_view cp866Name) {
    names_.Append(cp866Name);
    folded_.Append(cp866Name);
    Narrow();
}

void PayerNameModel::RemoveRecord(std::int32_t record) {
    names_.Remove(static_cast<std::size_t>(record));
    folded_.Remove(static_cast<std::size_t>(record));
    Narrow();
}

int PayerNameModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant PayerNameModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which RecordAt gives -1, so the value is empty.
    const std::int32_t record = RecordAt(index.row());
    if (record < 0 || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return Name(record);
}

QVariant PayerNameModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QStringLiteral("Предприятие");
}

}  // namespace pko
