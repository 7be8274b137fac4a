/*
 * Maps engine result codes and system errors to the store's error numbers. Engine codes pass two
 * switches, first the whole extended code, then its primary part, so a specific answer wins over
 * the general one.
 */
#include "store/DbError.h"

#include "store/Sqlite.h"

#include <cerrno>

namespace lumenar::store {

int errorNumberForResultCode(int resultCode)
{
    // Extended codes that need a different answer than their primary code.
    switch (resultCode) {
    case SQLITE_CONSTRAINT_CHECK:
        return errc::kFieldTooSmall;
    // These share the primary code SQLITE_CONSTRAINT, so they must be caught before the low byte
    // is taken, or they would end as kRuleViolated.
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return errc::kDuplicate;
    case SQLITE_CONSTRAINT_NOTNULL:
        return errc::kNullNotAllowed;
    case SQLITE_IOERR_NOMEM:
        return errc::kOutOfMemory;
    }

    // The low byte holds the primary code: SQLITE_CONSTRAINT_FOREIGNKEY is 787, and 787 & 0xff is
    // 19, SQLITE_CONSTRAINT.
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return errc::kLocked;
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        // SQLCipher cannot tell a wrong key from a file that is not a database.
        return errc::kNotADatabase;
    case SQLITE_CORRUPT:
        return errc::kCorrupt;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return errc::kPermissionDenied;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_NOLFS:
        return errc::kFileAccess;
    case SQLITE_FULL:
        return errc::kDiskFull;
    case SQLITE_NOMEM:
        return errc::kOutOfMemory;
    case SQLITE_CONSTRAINT:
        return errc::kRuleViolated;
    case SQLITE_TOOBIG:
        return errc::kFieldTooSmall;
    case SQLITE_MISMATCH:
        return errc::kTypeConversion;
    default:
        return errc::kEngine;
    }
}

int errorNumberForSystemError(std::error_code ec)
{
    // Comparing with std::errc matches by meaning, so the platform's own codes are recognised too.
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted
        || ec == std::errc::read_only_file_system)
        return errc::kPermissionDenied;
    if (ec == std::errc::no_space_on_device)
        return errc::kDiskFull;
    // Everything else lands here, a missing file included.
    return errc::kFileAccess;
}

DbError fileError(std::error_code ec, const std::string& what)
{
    return {errorNumberForSystemError(ec), what + ": " + ec.message()};
}

} // namespace lumenar::store
