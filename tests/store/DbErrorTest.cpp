/*
 * Checks how SQLite result codes and operating-system errors become the error numbers that
 * start-up acts on. A table pins single codes to exact numbers, and the tests after it check which
 * results fall inside the engine range and which stay out. No database is opened, because both
 * mapping functions take a bare code, so the tests can run in any order.
 */
#include "store/DbError.h"
#include "store/Sqlite.h"

#include <gtest/gtest.h>

namespace lumenar::store {
namespace {

// Both ends count as inside. The lock number 3051 is therefore in the range, while 70 and 75 are
// far below it.
bool isEngineRange(int n) { return n >= 2440 && n <= 3660; }

TEST(DbError, resultCodes_mapToTheNumbersStartUpActsOn)
{
    struct Case {
        const char* name;
        int code;
        int number;
    };
    // Extended codes keep their primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, or 2 *
    // 256 + 5, and 5 is SQLITE_BUSY, so both rows expect 3051. The low byte alone does not decide
    // every row, though. SQLITE_IOERR_NOMEM shares it with SQLITE_IOERR but expects the
    // out-of-memory number instead of 75, and the constraint rows share 19 but each name their own
    // constant.
    const Case cases[] = {
        {"busy", SQLITE_BUSY, 3051},
        {"busy snapshot", SQLITE_BUSY_SNAPSHOT, 3051},
        {"locked", SQLITE_LOCKED, 3051},
        {"locked shared cache", SQLITE_LOCKED_SHAREDCACHE, 3051},
        {"not a database / wrong key", SQLITE_NOTADB, errc::kNotADatabase},
        {"corrupt", SQLITE_CORRUPT, errc::kCorrupt},
        {"corrupt vtab", SQLITE_CORRUPT_VTAB, errc::kCorrupt},
        {"permission", SQLITE_PERM, 70},
        {"read-only", SQLITE_READONLY, 70},
        {"read-only cannot lock", SQLITE_READONLY_CANTLOCK, 70},
        {"authorisation", SQLITE_AUTH, 70},
        {"cannot open", SQLITE_CANTOPEN, 75},
        {"cannot open full path", SQLITE_CANTOPEN_FULLPATH, 75},
        {"i/o", SQLITE_IOERR, 75},
        {"i/o read", SQLITE_IOERR_READ, 75},
        {"i/o short read", SQLITE_IOERR_SHORT_READ, 75},
        {"check constraint", SQLITE_CONSTRAINT_CHECK, errc::kFieldTooSmall},
        {"unique constraint", SQLITE_CONSTRAINT_UNIQUE, errc::kDuplicate},
        {"not null constraint", SQLITE_CONSTRAINT_NOTNULL, errc::kNullNotAllowed},
        {"other constraint", SQLITE_CONSTRAINT_FOREIGNKEY, errc::kRuleViolated},
        {"sql error", SQLITE_ERROR, errc::kEngine},
        {"misuse", SQLITE_MISUSE, errc::kEngine},
        {"disk full", SQLITE_FULL, errc::kDiskFull},
        {"no memory", SQLITE_NOMEM, errc::kOutOfMemory},
        {"i/o no memory", SQLITE_IOERR_NOMEM, errc::kOutOfMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumberForResultCode(c.code), c.number);
    }
}

TEST(DbError, damageAndLocking_fallInTheEngineRangeWithDistinctNumbers)
{
    const int notADb = errorNumberForResultCode(SQLITE_NOTADB);
    const int corrupt = errorNumberForResultCode(SQLITE_CORRUPT);
    const int locked = errorNumberForResultCode(SQLITE_BUSY);
    EXPECT_TRUE(isEngineRange(notADb));
    EXPECT_TRUE(isEngineRange(corrupt));
    EXPECT_TRUE(isEngineRange(errorNumberForResultCode(SQLITE_CONSTRAINT_CHECK)));
    EXPECT_TRUE(isEngineRange(errorNumberForResultCode(SQLITE_ERROR)));
    // The range checks would still pass if these codes shared one number, so each pair is compared
    // as well.
    EXPECT_NE(notADb, corrupt);
    EXPECT_NE(notADb, locked);
    EXPECT_NE(corrupt, locked);
}

// A full disk or a lack of memory says nothing about the file; inside the engine range,
// start-up would replace a healthy live file with the older backup copy.
TEST(DbError, transientConditions_stayOutsideTheEngineRange)
{
    for (int code : {SQLITE_FULL, SQLITE_NOMEM, SQLITE_IOERR_NOMEM}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(isEngineRange(errorNumberForResultCode(code)));
    }
}

TEST(DbError, systemErrors_mapToPermissionDiskFullOrFileAccess)
{
    // A read-only file system counts as a refused permission, giving the same 70 as SQLITE_PERM
    // and SQLITE_READONLY in the table.
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::permission_denied)), 70);
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::read_only_file_system)), 70);
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::no_space_on_device)), errc::kDiskFull);
    // A missing file and a failed transfer share 75, as SQLITE_CANTOPEN and SQLITE_IOERR do.
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::no_such_file_or_directory)), 75);
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::io_error)), 75);
}

} // namespace
} // namespace lumenar::store
