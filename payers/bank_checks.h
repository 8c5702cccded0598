#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "payers/payer_structure.h"

namespace pko {

// The published check digits of Russian tax and bank numbers; each takes the digits only.

// ИНН of 10 digits (an organisation) or 12 (a person): true when its check digits agree.
bool InnCheckDigitsAgree(std::string_view digits);

// A settlement account (20 digits) against the БИК (9 digits) of its bank: the control key
// over the БИК's last three digits followed by the account.
bool SettlementAccountAgrees(std::string_view account, std::string_view bik);

// A correspondent account (20 digits) against the БИК: the control key over "0", the БИК's
// 5th and 6th digits and the account.
bool CorrespondentAccountAgrees(std::string_view account, std::string_view bik);

// What a bank would reject in a payer's ИНН, БИК, settlement and correspondent accounts:
// the field (0..9) and the reason (Russian, UTF-8, naming the field). Empty fields are not
// checked; blanks around a number are ignored; an account is checked against the БИК only
// when the БИК itself is right. Those four fields are all it reads: the import hands it no
// others (kImportCheckedFields).
struct BankDetailProblem {
    std::size_t field;
    std::string reason;
};
std::vector<BankDetailProblem> CheckBankDetails(const PayerRecord& payer);

}  // namespace pko
