#pragma once

#include <vector>

#include "journal/order_journal.h"
#include "office/office_register.h"

namespace pko {

// The journal of the office's register: every desk's orders as ReadOfficeJournal lists them,
// in its order, each with who saved it and when. A text longer than the journal keeps (255
// bytes) is cut there.
OrderJournal RegisterJournal(const std::vector<OfficeJournalRow>& rows);

}  // namespace pko
