// What another program wrote into a data file past its own rules, mended at the start of a
// file that passed CheckDataFile: values their fields cannot hold, and triggers. No Qt.
#pragma once

#include "base/Result.h"
#include "store/Database.h"
#include "store/OddValues.h"

#include <string>
#include <vector>

namespace lumenar::lifecycle {

using base::Result;
using store::Database;

// Sets every value of the five tables that its field cannot hold back to the field's
// default, in one transaction, and returns the rows it changed. For a file that passed
// CheckDataFile: one odd value is its row's problem, and the rest of the file is sound.
Result<std::vector<store::OddRow>> mendOddValues(Database& db);
// The one message about the mended rows; a file full of odd values lists the first few.
std::string mendedText(const std::vector<store::OddRow>& rows);

struct ForeignTrigger {
    std::string name;
    std::string table;
};

// The file has no triggers of its own. One that another program added would run inside the
// program's own writes, from the running flag at the start on, and whatever it did (empty
// the Save table) the clean end would copy over the backup. Dropped, in one transaction,
// before anything else is written.
Result<std::vector<ForeignTrigger>> dropTriggers(Database& db);
// The one message naming the triggers removed.
std::string droppedTriggersText(const std::vector<ForeignTrigger>& triggers);

} // namespace lumenar::lifecycle
