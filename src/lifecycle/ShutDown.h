// The running flag while the program runs, and the clean end with its refresh of the backup
// copy. No Qt.
#pragma once

#include "base/Result.h"
#include "lifecycle/DataPaths.h"
#include "store/Database.h"

#include <string>

namespace lumenar::lifecycle {

using base::Result;
using store::Database;

// Sets the running flag when the main window opens.
Result<void> markRunning(Database& db, const DataPaths& paths);

// The clean end: stores the current price list and the clean-end flag, drops the stored
// query, writes the log back into the file (which then holds everything by itself),
// closes the database, refreshes the backup copy and deletes the comments file.
// Stops at the first failure, silently, as the program is ending anyway. A file that fails
// CheckDataFile is closed unwritten: the backup keeps its older, sound contents and the
// running flag stays set for the next start to recover.
Result<void> ShutDown(Database& db, const DataPaths& paths, int priceListIndex);

// Copies the closed live file over the backup copy, after checking it: a live file that
// fails CheckDataFile never replaces the backup (the error is returned).
Result<void> RefreshBackup(const DataPaths& paths, const std::string& password);

} // namespace lumenar::lifecycle
