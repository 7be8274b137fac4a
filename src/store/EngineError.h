// The data file engine's result codes as the program's error numbers (base/Result.h).
// No engine header here: the mapping takes the engine's result code as a plain int.
#pragma once

#include "base/Result.h"

namespace lumenar::store {

// The single table from engine result codes (primary or extended) to error numbers.
int errorNumberForResultCode(int resultCode);

} // namespace lumenar::store
