#pragma once

#include <cstdint>

namespace pko::bench {

// Writes the payer table "attr/yb_clt.dbf" below the current directory with `count`
// payers whose fields are filled as a bookkeeper's are (names, addresses, bank details).
// Exits the program when it cannot be written.
void WriteLargePayerTable(std::uint32_t count);

}  // namespace pko::bench
