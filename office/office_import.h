#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "office/office_connection.h"
#include "office/office_payers.h"
#include "office/office_result.h"
#include "order/order_record.h"

namespace pko {

// One order file of a folder being moved in.
struct FolderOrder {
    std::string file;  // its name as shown (UTF-8)
    OrderRecord order;
};

// What moving a folder in did.
struct OfficeImportReport {
    std::size_t payersAdded = 0;
    std::size_t payersSkipped = 0;  // the server held a payer with the same ten fields
    std::size_t ordersAdded = 0;
    // Each order skipped, in the order given, as a Russian line (UTF-8) naming its file and
    // why: its number of that year is held already (naming the holder: a file moved in before
    // or a desk), or it has no number or no date to be numbered by.
    std::vector<std::string> skipped;
};

// Moves a folder's payers and orders into the register in one transaction: everything that is
// not skipped, or, on any failure, nothing (and `report` is zero). Callers read the payer
// table and the folder's order files and hand them in as they are.
OfficeResult ImportFolder(OfficeConnection& connection, std::span<const OfficePayerFields> payers,
                          std::span<const FolderOrder> orders, OfficeImportReport& report);

}  // namespace pko
