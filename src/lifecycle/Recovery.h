// Recovery from a damaged or unreadable data file: the damaged-file copies, and (in
// Recovery.cpp) the steps of Startup that restore the backup copy or discard both files
// after the error table has sorted the failure. No Qt.
#pragma once

#include "base/Result.h"
#include "lifecycle/DataPaths.h"

#include <filesystem>
#include <string_view>

namespace lumenar::lifecycle {

using base::Result;

// Keeps `source` as the damaged-file copy "quarvex.00x", in the program folder or, when
// that cannot be written, beside the data file. An earlier copy is never overwritten:
// earlier ones move down to "quarvex.00x.1" ... "quarvex.00x.4" and the oldest beyond
// those is dropped. A log beside `source` is kept beside its copy, and each earlier copy
// moves with its own. Returns where the copy was kept.
Result<std::filesystem::path> KeepDamagedCopy(const DataPaths& paths, const std::filesystem::path& source);

// How many earlier damaged-file copies are kept besides the newest.
inline constexpr int kEarlierDamagedCopies = 4;

// The name a damaged-file copy is written under before it moves into place.
inline constexpr std::string_view kIncomingSuffix = ".new";

} // namespace lumenar::lifecycle
