#pragma once

#include "order/order_record.h"

namespace pko::test {

// A completely filled-in order of the kind a bookkeeper prints (main part and receipt
// agreeing), so a printed or exported page carries text in every part of the blank.
OrderRecord SampleOrder();

}  // namespace pko::test
