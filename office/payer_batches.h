#pragma once

#include <cstddef>
#include <span>

#include "office/office_payers.h"
#include "office/office_result.h"
#include "office/office_session.h"

namespace pko {

// Adds `payers` after every other, a few thousand to a statement, inside the transaction the
// caller has begun; `alreadyHeld` grows by those whose name and ИНН a payer held before had.
OfficeResult InsertPayerBatches(OfficeSession& session, std::span<const OfficePayerFields> payers,
                                std::size_t& alreadyHeld);

}  // namespace pko
