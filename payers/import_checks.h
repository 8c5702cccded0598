#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "payers/payer_structure.h"

namespace pko {

// What keeps one payer read from a CSV file out of the payer table, as a reason naming the
// field and the fault (Russian, UTF-8); no value when the payer may go in.
//
// A number a spreadsheet has mangled (an ИНН, БИК or account written in exponent form or
// with a decimal tail, a БИК or ИНН that lost its leading zero) is always refused: its
// digits are gone. Unless `force`, so is whatever "Ввести" would question in the edit
// dialog (see CheckBankDetails); the first fault by field is told.
//
// It reads the number fields alone, kImportCheckedFields.
std::optional<std::string> ImportedPayerFault(const PayerRecord& payer, bool force);

inline constexpr std::array<std::size_t, 4> kImportCheckedFields = {kAccountField, kInnField,
                                                                    kBikField, kCorrespondentField};

}  // namespace pko
