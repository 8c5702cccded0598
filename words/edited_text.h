#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "order/order_record.h"

namespace pko {

// The record field(s) an editor over the form types into, as indices into OrderRecord
// (kOrderFieldLayout): one field, or the two lines of a two-line cell.
struct EditedFields {
    std::size_t first = 0;
    std::optional<std::size_t> second;
};

// The line break between the two lines of a cell in an editor's text.
inline constexpr std::string_view kEditorLineBreak = "\r\n";

// What the editor shows for `fields`: the field's text, or the first line, the line break
// and the second line (two empty lines give a bare line break).
std::string EditedText(const OrderRecord& record, const EditedFields& fields);

// Stores an editor's text into `fields`, each field cut to its capacity. A two-line cell
// takes the text before the first line break as its first line and the text up to the next
// one as its second; without a break the second line becomes empty, and lines after the
// second are dropped.
void StoreEditedText(OrderRecord& record, const EditedFields& fields, std::string_view text);

}  // namespace pko
