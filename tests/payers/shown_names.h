#pragma once

#include <string>

#include "payers/payer_list_dialog.h"
#include "payers/payer_name_model.h"

namespace pko::test {

// The names the payer list shows, each followed by ";".
inline std::string ShownNames(const PayerListDialog& dialog) {
    const PayerNameModel& names = dialog.Names();
    std::string text;
    for (int row = 0; row < names.rowCount(); ++row) {
        text += names.data(names.index(row), Qt::DisplayRole).toString().toStdString() + ";";
    }
    return text;
}

}  // namespace pko::test
