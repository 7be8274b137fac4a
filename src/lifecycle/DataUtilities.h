// Data Utilities and Data Backup: maintenance of the data file while the program runs. Both
// close the one open data file, work on the closed file, and open it again in the same
// Database object, so every part that holds a reference to it goes on working. No Qt.
#pragma once

#include "lifecycle/DataPaths.h"
#include "store/Database.h"

#include <functional>
#include <string>

namespace lumenar::lifecycle {

// What a maintenance command did: the work itself, and the reopening that follows it in
// any case. A failed reopening leaves the database closed.
struct Maintenance {
    base::Result<void> work;
    base::Result<void> reopen;
};

class DataUtilities {
public:
    // `db` is the data file start-up opened; `password` opens it again.
    DataUtilities(store::Database& db, DataPaths paths, std::string password)
        : m_db(db)
        , m_paths(std::move(paths))
        , m_password(std::move(password))
    {
    }

    // Called with true before the compaction and false after it, for the hourglass pointer.
    void setBusyPointer(std::function<void(bool)> busy) { m_busy = std::move(busy); }

    // Closes the file, repairs and compacts it whatever its size, opens it again.
    Maintenance repairAndCompact();
    // Closes the file, copies it over the backup copy once it passes the check, opens it
    // again.
    Maintenance backup();

    const DataPaths& paths() const { return m_paths; }

private:
    // The data folder made if missing, the writes of the user's action so far committed,
    // and the file closed. A commit that fails leaves the file open.
    base::Result<void> closeFile();
    // Opens the live file again into the same object, unless it is still open.
    base::Result<void> reopen();

    store::Database& m_db;
    DataPaths m_paths;
    std::string m_password;
    std::function<void(bool)> m_busy;
};

} // namespace lumenar::lifecycle
