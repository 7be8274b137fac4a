/*
 * Turns an engine result code into one of the program's error numbers in two passes: first the few
 * extended codes whose family answer would be too vague or wrong, then the primary code. A code
 * that neither switch lists becomes kEngine, and so would SQLITE_OK, so call it for failures only.
 */
#include "store/EngineError.h"

#include "store/Sqlite.h"

#include <cerrno>

namespace lumenar::store {

int errorNumberForResultCode(int resultCode)
{
    // Extended codes that need a different answer than their primary code.
    switch (resultCode) {
    // Without this case a failed CHECK would end as SQLITE_CONSTRAINT below and be reported as
    // kRuleViolated.
    case SQLITE_CONSTRAINT_CHECK:
        return base::errc::kFieldTooSmall;
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return base::errc::kDuplicate;
    case SQLITE_CONSTRAINT_NOTNULL:
        return base::errc::kNullNotAllowed;
    case SQLITE_IOERR_NOMEM:
        return base::errc::kOutOfMemory;
    }

    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_FOREIGNKEY, 787 or
    // 0x313, becomes 0x13, SQLITE_CONSTRAINT, and gives kRuleViolated.
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return base::errc::kLocked;
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        // SQLCipher cannot tell a wrong key from a file that is not a database.
        return base::errc::kNotADatabase;
    case SQLITE_CORRUPT:
        return base::errc::kCorrupt;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return base::errc::kPermissionDenied;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_NOLFS:
        return base::errc::kFileAccess;
    case SQLITE_FULL:
        return base::errc::kDiskFull;
    case SQLITE_NOMEM:
        return base::errc::kOutOfMemory;
    case SQLITE_CONSTRAINT:
        return base::errc::kRuleViolated;
    case SQLITE_TOOBIG:
        return base::errc::kFieldTooSmall;
    case SQLITE_MISMATCH:
        return base::errc::kTypeConversion;
    default:
        return base::errc::kEngine;
    }
}

} // namespace lumenar::store
