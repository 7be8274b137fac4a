// Whether a data file is whole and has the layout the program reads, and that layout: the
// five tables with the fields of a new file. No Qt.
#pragma once

#include "base/Result.h"
#include "store/Database.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace lumenar::lifecycle {

using base::Error;
using base::Result;
using store::Database;

// How long one statement of the data file may run (Db::limitStatementTime) while start-up
// checks a file and while the program then works with the file it opened. Every statement
// of a sound file takes milliseconds; only a stored query that never ends gets near this,
// and the file is then handled as damaged instead of the start hanging.
inline constexpr std::chrono::milliseconds kStatementTimeLimit{5000};

// Whether the open file is whole and has the layout the program reads: the engine's quick
// check finds nothing, the five tables exist with every field of the types a new file has
// (extra tables and fields are allowed), and the name of the invoice list's stored query
// is free or a view that reads to its end. Fails with kCorrupt and what is wrong, or with
// the engine's error when a damaged page stops the check. A stored query that never ends
// is found only on a database with a statement time limit.
Result<void> CheckDataFile(Database& db);

// Opens a closed file, checks it and closes it again with its log written back, so that a
// copy of the file alone is the whole file that was checked.
Result<void> checkClosedFile(const std::filesystem::path& p, const std::string& password,
                             std::chrono::milliseconds timeLimit = kStatementTimeLimit);

struct TableLayout {
    const char* name;
    std::vector<store::FieldDef> fields;
    const char* key; // the field that names a row to the user; "" for none
};

// The tables the program reads, each with the fields it needs, in the order of a new file.
std::vector<TableLayout> expectedLayout();

} // namespace lumenar::lifecycle
