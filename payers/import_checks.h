#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// Whether the texts of kImportCheckedFields (in that order, in either code page) are numbers
// no spreadsheet can have damaged: digits alone of a full count, or empty, blanks around them
// aside. Such a payer passes ImportedPayerFault with `force`, whatever else it holds; read
// first, it spares an import the payer's texts.
bool NumbersPlainlyWhole(const std::array<std::string_view, kImportCheckedFields.size()>& numbers);

}  // namespace pko
