#pragma once

#include "io/file_layer.h"

namespace pko {

// The engine's name for an open file of the file layer.
using TableFile = File;

}  // namespace pko
