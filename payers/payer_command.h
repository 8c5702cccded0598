#pragma once

#include <QString>

#include <optional>
#include <string>

#include "payers/text_block.h"

class QWidget;

namespace pko {

class OfficeLink;
struct OrderRecord;
class PayerStore;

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

// The same with the office configured: the list over the server's payers (OfficePayerStore
// over `link`). A server that cannot be reached is named in a message and the order stays.
PayerCommandOutcome OfficePayerCommand(QWidget* parent, OfficeLink& link, OrderRecord& order);

// The list over `store` and, after "Выбор", the chosen payer's name into the order, as
// PayerCommand does; `names` are the store's when already read, `notice` is shown over the
// list once it opens when not empty.
PayerCommandOutcome ChooseFromStore(QWidget* parent, PayerStore& store,
                                    std::optional<TextBlock> names, const std::string& notice,
                                    OrderRecord& order);

}  // namespace pko
