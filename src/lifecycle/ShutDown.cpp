#include "lifecycle/ShutDown.h"

#include "lifecycle/DataFileCheck.h"
#include "lifecycle/FileSteps.h"
#include "store/MiscRecord.h"
#include "store/Schema.h"

namespace lumenar::lifecycle {

using namespace store;

Result<void> RefreshBackup(const DataPaths& paths, const std::string& password)
{
    if (auto r = checkClosedFile(paths.live(), password); !r)
        return r;
    return copyDataFile(paths.live(), paths.backup());
}

Result<void> markRunning(Database& db, const DataPaths& paths)
{
    return MiscRecord(db, LUMENAR_VERSION, paths.driveRoot).set(MiscField::StrErr, std::int64_t{1});
}

Result<void> ShutDown(Database& db, const DataPaths& paths, int priceListIndex)
{
    // Damage that came up while the program ran must not reach the backup copy. Nothing is
    // written to such a file: the running flag stays set and the next start recovers.
    if (auto r = CheckDataFile(db); !r) {
        db.close();
        return r;
    }
    if (auto r = MiscRecord(db, LUMENAR_VERSION, paths.driveRoot)
                     .set({{MiscField::Last, std::to_string(priceListIndex)}, {MiscField::StrErr, std::int64_t{0}}});
        !r)
        return r;
    if (auto r = db.dropView(kSavedPanelsQuery); !r)
        return r;
    // The file itself is left whole: the backup copy, and a copy the user makes by hand
    // once the program has ended, are then complete. Without that the copy would miss the
    // commits still in the log, so a failure here ends the clean end.
    if (auto r = db.checkpoint(); !r)
        return r;
    db.close();
    if (auto r = copyDataFile(paths.live(), paths.backup()); !r)
        return r;
    return removeIfPresent(paths.comments());
}

} // namespace lumenar::lifecycle
