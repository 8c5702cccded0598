/*
 * Feeds two read-only tables to Qt views: the orders of a journal and the totals by day. The
 * orders' model keeps only a reference, so the journal must outlive it, and works out the number
 * marks once, when it is built; they are looked up by row, so the journal's order must not change
 * afterwards. Cell text is made on request, data() choosing by role and passing displayed text,
 * and most tooltips, through Text(). LongestText() compares lengths first and formats one winning
 * cell. The days' model owns its rows instead, and both tables show sums in the same form.
 */
#include "journal/journal_model.h"

#include <QColor>
#include <QFile>

#include <cstdint>
#include <optional>

#include "journal/order_numbers.h"
#include "text/qt_text.h"

namespace pko {
namespace {

QString Money(std::int64_t kopecks) { return QString::fromStdString(FormatAmount(kopecks)); }

// How many characters Money() shows for the amount, without making the text: "1500" typed is
// "1 500,00" shown, wider than "250,50" typed.
std::size_t ShownAmountLength(std::int64_t kopecks) {
    // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing, which a
    // signed minus would do.
    const auto magnitude = static_cast<std::uint64_t>(kopecks);
    std::uint64_t rubles = (kopecks < 0 ? 0 - magnitude : magnitude) / 100;
    std::size_t digits = 1;
    for (; rubles >= 10; rubles /= 10) ++digits;
    // Sign, digits, a space between groups of three, then the comma and two decimals. 150000
    // kopecks are 1500 rubles: 4 digits + 1 space + 3 = 8, the length of "1 500,00". It must
    // follow any change in FormatAmount().
    return (kopecks < 0 ? 1 : 0) + digits + (digits - 1) / 3 + 3;
}

constexpr Qt::Alignment kNumberAlignment = Qt::AlignRight | Qt::AlignVCenter;

// The tint of the window's mistake marks.
const QColor kMarkTint{255, 205, 205};

}  // namespace

JournalModel::JournalModel(const OrderJournal& journal, QObject* parent)
    : QAbstractTableModel(parent), journal_(journal), numberMarks_(JournalNumberMarks(journal)) {
    // An empty string stands for an unmarked number; data() tests for the same.
    for (const std::string& mark : numberMarks_) markedNumbers_ += mark.empty() ? 0 : 1;
}

int JournalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(journal_.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // kSavedBy is the last column, so its index, 6, is also the column count without it.
    return journal_.FromRegister() ? kSavedBy + 1 : kColumnCount;
}

QString JournalModel::Text(std::size_t row, int column) const {
    if (column == kSavedBy) {
        const std::string_view savedBy = journal_.SavedBy(row);
        return QString::fromUtf8(savedBy.data(), static_cast<qsizetype>(savedBy.size()));
    }
    // Answered before the readability check, so that a file that failed to read is still named in
    // its row.
    if (column == kFile) {
        const std::string_view name = journal_.ShownFileName(row);
        return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    }
    // An unreadable entry has no texts of its own, so its reason goes in the payer column and the
    // others stay blank. Problem() is empty only for a readable entry, so dereferencing it relies
    // on this check.
    if (!journal_.Readable(row)) {
        return column == kPayer ? QStringLiteral("Файл не читается: %1")
                                      .arg(QString::fromStdString(*journal_.Problem(row)))
                                : QString();
    }
    switch (column) {
        case kNumber:
            return QStringFromCp1251(journal_.Text(row, JournalText::kNumber));
        case kDate:
            return QStringFromCp1251(journal_.Text(row, JournalText::kDate));
        case kPayer:
            return QStringFromCp1251(journal_.Text(row, JournalText::kPayer));
        case kAmount:
            // As a number whatever way it was typed; as typed when it cannot be read.
            if (const auto& kopecks = journal_.Kopecks(row)) return Money(*kopecks);
            return QStringFromCp1251(journal_.Text(row, JournalText::kAmount));
        case kBasis:
            return QStringFromCp1251(journal_.Text(row, JournalText::kBasis));
        default:
            return {};
    }
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return Text(row, index.column());
        case Qt::TextAlignmentRole:
            if (index.column() == kAmount || index.column() == kNumber) {
                return QVariant::fromValue(kNumberAlignment);
            }
            return {};
        case Qt::BackgroundRole:
            if (index.column() == kNumber && !numberMarks_[row].empty()) return kMarkTint;
            return {};
        case Qt::ToolTipRole:
            // On a marked number the tint and this tooltip come from the same string, so one never
            // appears without the other.
            if (index.column() == kNumber && !numberMarks_[row].empty()) {
                return QString::fromStdString(numberMarks_[row]);
            }
            // The whole text where a narrow column cuts it; the folder too for the file.
            if (index.column() == kFile) {
                return QFile::decodeName(QByteArray(journal_.File(row).c_str()));
            }
            if (index.column() == kPayer || index.column() == kBasis) {
                return Text(row, index.column());
            }
            return {};
        default:
            return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole && (section == kAmount || section == kNumber)) {
        return QVariant::fromValue(kNumberAlignment);
    }
    if (role != Qt::DisplayRole) return {};
    // In the order of Column, which indexes it.
    static const char16_t* const kHeaders[] = {u"Номер",     u"Дата", u"Плательщик", u"Сумма",
                                               u"Основание", u"Файл", u"Сохранил"};
    // The bound is the current column count, not the array's size, so the last title appears only
    // for a journal of the register.
    return section >= 0 && section < columnCount() ? QString::fromUtf16(kHeaders[section])
                                                   : QVariant();
}

// Lengths are taken in stored bytes, except for readable amounts. That equals characters for
// CP1251 texts, but a UTF-8 name with Cyrillic letters counts higher than it shows. Of equal
// lengths the first row wins, and if nothing is longer than zero, row 0 is used.
QString JournalModel::LongestText(Column column) const {
    std::size_t longest = 0;
    std::size_t row = 0;
    for (std::size_t i = 0; i < journal_.size(); ++i) {
        std::size_t length = 0;
        if (column == kFile) {
            length = journal_.ShownFileName(i).size();
        } else if (column == kSavedBy) {
            length = journal_.SavedBy(i).size();
        } else if (column == kAmount) {
            // Measured as displayed, not as typed, because Text() reformats an amount it can read.
            const std::optional<std::int64_t>& kopecks = journal_.Kopecks(i);
            length = kopecks ? ShownAmountLength(*kopecks)
                             : journal_.Text(i, JournalText::kAmount).size();
        } else if (!journal_.Readable(i)) {
            continue;  // the problem's words may take what room the column has
        } else {
            const JournalText texts[] = {JournalText::kNumber, JournalText::kDate,
                                         JournalText::kPayer, JournalText::kAmount,
                                         JournalText::kBasis};
            // Relies on the first five values of Column matching this array's order. The amount is
            // handled above, but its entry must stay to keep the basis at index 4.
            length = journal_.Text(i, texts[column]).size();
        }
        if (length > longest) {
            longest = length;
            row = i;
        }
    }
    return journal_.empty() ? QString() : Text(row, column);
}

DayTotalsModel::DayTotalsModel(std::vector<DayTotal> days, QObject* parent)
    : QAbstractTableModel(parent), days_(std::move(days)) {}

int DayTotalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

int DayTotalsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant DayTotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The count and the sum are right-aligned; the date in column 0 keeps the view's default.
    if (role == Qt::TextAlignmentRole && index.column() > 0) {
        return QVariant::fromValue(kNumberAlignment);
    }
    if (role != Qt::DisplayRole) return {};
    const DayTotal& day = Day(index.row());
    switch (index.column()) {
        case 0:
            return QString::fromStdString(FormatDate(day.date));
        case 1:
            return QString::number(day.orders);
        default:
            return Money(day.kopecks);
    }
}

QVariant DayTotalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char16_t* const kHeaders[] = {u"Дата", u"Ордеров", u"Сумма"};
    // The 3 here, the one in columnCount() and the cases in data() have to change together.
    return section >= 0 && section < 3 ? QString::fromUtf16(kHeaders[section]) : QVariant();
}

}  // namespace pko
