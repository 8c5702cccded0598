#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "office/office_connection.h"
#include "office/office_result.h"

namespace pko {

// The payers on the office server, changed row by row, each change a transaction of its own.
// A payer is the payer table's ten fields in the table's order (name, address, telephone,
// account, three bank lines, ИНН, БИК, correspondent account), CP1251 here as in the rest of
// the program; the server keeps them as UTF-8 text. A text of a character that CP1251 has and
// UTF-8 cannot be made of does not exist, so every payer read back is the one written.

inline constexpr std::size_t kOfficePayerFieldCount = 10;
inline constexpr std::size_t kOfficeInnField = 7;
using OfficePayerFields = std::array<std::string, kOfficePayerFieldCount>;

// A payer as the server holds it. `id` never changes and orders the payers as they were
// added (as the table's record order does); `version` grows with every change, so a change
// made from a version another desk has changed since is told apart.
struct OfficePayer {
    std::int64_t id = 0;
    std::int64_t version = 0;
    OfficePayerFields fields;
};

// What the list shows of a payer.
struct OfficePayerName {
    std::int64_t id = 0;
    std::int64_t version = 0;
    std::string name;  // CP1251
};

// Every payer's id, version and name, in id order.
OfficeResult ListPayerNames(OfficeConnection& connection, std::vector<OfficePayerName>& names);

// Every payer whole, in id order (the CSV export).
OfficeResult ListPayers(OfficeConnection& connection, std::vector<OfficePayer>& payers);

// The ids, in id order, of the payers whose name or ИНН holds `text` (CP1251), letters
// compared without case as the list's search compares them. An empty text finds every payer.
OfficeResult SearchPayers(OfficeConnection& connection, std::string_view text,
                          std::vector<std::int64_t>& ids);

// Payer `id` as it is now; kNotFound when there is none (deleted by another desk).
OfficeResult ReadPayer(OfficeConnection& connection, std::int64_t id, OfficePayer& payer);

// Adds a payer after every other; `stored` gets its id, version and fields.
OfficeResult InsertPayer(OfficeConnection& connection, const OfficePayerFields& fields,
                         OfficePayer& stored);

// Replaces the fields of payer `edited.id`, provided the server still holds `edited.version`
// of it. On success `stored` is the payer with its new version. When another desk changed it
// since, nothing is written and the result is kConflict with `stored` holding the other
// desk's version (write again with that version to store over it knowingly); when another
// desk deleted it, kNotFound.
OfficeResult UpdatePayer(OfficeConnection& connection, const OfficePayer& edited,
                         OfficePayer& stored);

// Deletes payer `id`, provided it is still at `version` (kConflict otherwise, with `current`
// the other desk's version; nothing deleted). A payer deleted already is kNotFound.
OfficeResult DeletePayer(OfficeConnection& connection, std::int64_t id, std::int64_t version,
                         OfficePayer& current);

// What an import of payers did.
struct OfficePayerImport {
    std::size_t added = 0;
    std::size_t alreadyHeld = 0;  // of those added, how many the server held already (same
                                  // name and ИНН): added all the same, as the table's import does
};

// Adds `payers` after every other in one transaction: all of them or, on any failure (a lost
// connection, the time limit), none, and then `report` is zero.
OfficeResult ImportPayers(OfficeConnection& connection, std::span<const OfficePayerFields> payers,
                          OfficePayerImport& report);

}  // namespace pko
