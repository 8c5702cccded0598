#pragma once

#include <string>
#include <string_view>

namespace pko {

// `name` (CP1251) with each legal form written out in full replaced by its usual short
// form, whatever its letters' case: "Общество с ограниченной ответственностью" becomes
// "ООО", "Акционерное общество" "АО", "Индивидуальный предприниматель" "ИП", and the like.
// A form counts only as whole words; the rest of the name stays as it is.
std::string ShortenLegalForms(std::string_view name);

}  // namespace pko
