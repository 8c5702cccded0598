#pragma once

class QWidget;

namespace pko {

struct OrderRecord;

// Menu command 105 "Плательщик": makes the payer table ready (see PreparePayerTable) and
// runs the payer list over it; after "Выбор" the chosen payer's name fills payerName and
// the receipt's two payer lines (see PutPayerIntoOrder). The choice is kept in
// SelectedPayerIndex(). A table that cannot be made ready or listed is named in a message
// and nothing is changed. Returns true when the order was changed; the caller repaints the
// form in every case.
bool PayerCommand(QWidget* parent, OrderRecord& order);

}  // namespace pko
