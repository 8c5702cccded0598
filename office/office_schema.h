#pragma once

#include "office/office_result.h"
#include "office/office_session.h"

namespace pko {

// Brings the database's schema to kOfficeSchemaVersion in one transaction, as
// OfficeConnection::Open promises; desks connecting at once to an empty database wait for
// each other, and one of them creates it.
OfficeResult MakeSchemaCurrent(OfficeSession& session);

}  // namespace pko
