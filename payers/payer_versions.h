#pragma once

#include <string>

#include "payers/payer_structure.h"

namespace pko {

// The fields in which two versions of one payer differ, a line each (UTF-8):
// "Адрес: у вас «Тверская, 1», на другой кассе «Тверская, 3»"; the name first whether it
// differs or not, so the user sees which payer it is. The texts are CP1251.
std::string PayerVersionsText(const PayerRecord& ours, const PayerRecord& theirs);

}  // namespace pko
