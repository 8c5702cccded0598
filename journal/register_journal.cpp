/*
 * Packs the register's rows into the compact form OrderJournal reads from. Add appends a row's
 * texts to one shared block and notes where they start and how long they are, then does the same
 * with the saver and organisation in a second block. Records and register data grow together, one
 * of each per row, so one index serves both.
 */
#include "journal/register_journal.h"

#include <algorithm>
#include <string_view>

namespace pko {

// Fills a journal from the register's rows; a friend of it, as the folder's reader is.
class RegisterJournalReader {
  public:
    static OrderJournal Read(const std::vector<OfficeJournalRow>& rows) {
        OrderJournal journal;
        journal.fromRegister_ = true;
        journal.records_.reserve(rows.size());
        journal.registered_.reserve(rows.size());
        journal.texts_.reserve(rows.size() * 64);
        for (const OfficeJournalRow& row : rows) Add(journal, row);
        return journal;
    }

  private:
    static std::string_view Cut(std::string_view text, std::size_t most) {
        return text.substr(0, std::min(text.size(), most));
    }

    // Slots must be filled in ascending order, because a record keeps one start and the lengths:
    // with number "12", the date begins at textStart + 2. The cut at 255 bytes lets a length fit
    // its one byte.
    static void Append(OrderJournal& journal, OrderJournal::Record& record, std::size_t slot,
                       std::string_view text) {
        text = Cut(text, 255);
        journal.texts_.append(text);
        record.lengths[slot] = static_cast<std::uint8_t>(text.size());
    }

    static void Add(OrderJournal& journal, const OfficeJournalRow& row) {
        OrderJournal::Record record;
        // Taken before the first Append, while the block's end is still this record's beginning.
        record.textStart = journal.texts_.size();
        record.readable = true;
        Append(journal, record, 0, row.number);
        Append(journal, record, 1, row.date);
        Append(journal, record, 2, row.payer);
        Append(journal, record, 3, row.amount);
        Append(journal, record, 4, row.basis);
        Append(journal, record, OrderJournal::kTextCount, row.file);
        record.date = row.parsedDate;
        record.kopecks = row.kopecks;
        journal.records_.push_back(record);

        std::string savedBy = row.savedBy;
        if (!row.savedAt.empty()) savedBy += ", " + row.savedAt;
        // The cut at 1000 bytes keeps both lengths within 16 bits.
        const std::string_view kept = Cut(savedBy, 1000);
        const std::string_view organisation = Cut(row.organisation, 1000);
        // savedBy_.size() is the start of this row's text only until the append below, so the push
        // has to come first.
        journal.registered_.push_back({row.id, journal.savedBy_.size(),
                                       static_cast<std::uint16_t>(kept.size()),
                                       static_cast<std::uint16_t>(organisation.size())});
        journal.savedBy_.append(kept).append(organisation);
    }
};

OrderJournal RegisterJournal(const std::vector<OfficeJournalRow>& rows) {
    return RegisterJournalReader::Read(rows);
}

}  // namespace pko
