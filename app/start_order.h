#pragma once

#include <QString>

#include <filesystem>
#include <optional>

#include "order/order_record.h"

namespace pko {

struct StartOrder {
    OrderRecord record;
    QString error;  // empty when the record is ready
};

// The order shown or exported at start. Without `file`: the last order ("zet_p.dat" in the
// current directory; empty when missing) with its amount fields recomputed from its amount
// text. With `file`: that order file read as "Открыть" reads it, its stored fields kept as
// they are. When the file cannot be read, or is too short, `error` names it and the reason.
StartOrder LoadStartOrder(const std::optional<std::filesystem::path>& file);

}  // namespace pko
