#include "lifecycle/DataUtilities.h"

#include "store/DbError.h"

namespace lumenar::lifecycle {

Maintenance DataUtilities::repairAndCompact()
{
    return {store::DbError{store::errc::kNotInCollection, "Data Utilities are not available yet"}, {}};
}

Maintenance DataUtilities::backup()
{
    return {store::DbError{store::errc::kNotInCollection, "Data Backup is not available yet"}, {}};
}

} // namespace lumenar::lifecycle
