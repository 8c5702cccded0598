#pragma once

#include <QString>

class QWidget;

namespace pko {

struct OrderRecord;

// Menu command 105 "Плательщик": makes the payer table ready (see PreparePayerTable) and
// runs the payer list over it; after "Выбор" the chosen payer's name fills payerName and
// the receipt's two payer lines (see PutPayerIntoOrder). The choice is kept in
// SelectedPayerIndex(). A table that cannot be made ready or listed is named in a message
// and nothing is changed. The caller repaints the form in every case.
struct PayerCommandOutcome {
    bool orderChanged = false;
    // For the main window's status bar: says that the chosen name was longer than «Принято
    // от» takes and to how many characters it was shortened; empty otherwise.
    QString notice;
};
PayerCommandOutcome PayerCommand(QWidget* parent, OrderRecord& order);

}  // namespace pko
