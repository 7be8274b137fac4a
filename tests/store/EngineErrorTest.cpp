/*
 * Checks that SQLite result codes become numbers that lead start-up to the right reaction. Each
 * table row asks either for one exact number or just for a side of the engine range, so an engine
 * error can be renumbered within the range without breaking the table. A second test then makes
 * sure that a wrong key, damage and a lock can still be told apart.
 */
#include "store/EngineError.h"
#include "store/Sqlite.h"

#include <gtest/gtest.h>

namespace lumenar::store {
namespace {

// 3051 passes this check too, so a caller that means an engine error other than a lock has to
// exclude it separately.
bool isEngineRange(int n)
{
    return n >= 2440 && n <= 3660;
}

// What start-up does with a number: 3051 and the engine range 2440 to 3660 restore from the
// backup copy, 70 and 75 say the file is in use, anything else is an unexpected error.
TEST(EngineError, resultCodes_mapToTheNumbersStartUpActsOn)
{
    // Exactly is for numbers start-up compares one by one; the other two kinds leave the number
    // itself open.
    enum class Kind { Exactly, EngineRange, OutsideEngineRange };
    struct Case {
        const char* name;
        int code;
        Kind kind;
        // Rows of the other kinds hold 0 here, which the switch never reads.
        int number; // with Exactly
    };
    const Case cases[] = {
        {"busy", SQLITE_BUSY, Kind::Exactly, 3051},
        {"busy snapshot", SQLITE_BUSY_SNAPSHOT, Kind::Exactly, 3051},
        {"locked", SQLITE_LOCKED, Kind::Exactly, 3051},
        {"locked shared cache", SQLITE_LOCKED_SHAREDCACHE, Kind::Exactly, 3051},
        {"permission", SQLITE_PERM, Kind::Exactly, 70},
        {"read-only", SQLITE_READONLY, Kind::Exactly, 70},
        {"read-only cannot lock", SQLITE_READONLY_CANTLOCK, Kind::Exactly, 70},
        {"authorisation", SQLITE_AUTH, Kind::Exactly, 70},
        {"cannot open", SQLITE_CANTOPEN, Kind::Exactly, 75},
        {"cannot open full path", SQLITE_CANTOPEN_FULLPATH, Kind::Exactly, 75},
        {"i/o", SQLITE_IOERR, Kind::Exactly, 75},
        {"i/o read", SQLITE_IOERR_READ, Kind::Exactly, 75},
        {"i/o short read", SQLITE_IOERR_SHORT_READ, Kind::Exactly, 75},
        {"not a database / wrong key", SQLITE_NOTADB, Kind::EngineRange, 0},
        {"corrupt", SQLITE_CORRUPT, Kind::EngineRange, 0},
        {"corrupt vtab", SQLITE_CORRUPT_VTAB, Kind::EngineRange, 0},
        {"check constraint", SQLITE_CONSTRAINT_CHECK, Kind::EngineRange, 0},
        {"unique constraint", SQLITE_CONSTRAINT_UNIQUE, Kind::EngineRange, 0},
        {"not null constraint", SQLITE_CONSTRAINT_NOTNULL, Kind::EngineRange, 0},
        {"other constraint", SQLITE_CONSTRAINT_FOREIGNKEY, Kind::EngineRange, 0},
        {"sql error", SQLITE_ERROR, Kind::EngineRange, 0},
        {"misuse", SQLITE_MISUSE, Kind::EngineRange, 0},
        // A full disk or a lack of memory says nothing about the file; inside the engine
        // range, start-up would replace a healthy live file with the older backup copy.
        {"disk full", SQLITE_FULL, Kind::OutsideEngineRange, 0},
        {"no memory", SQLITE_NOMEM, Kind::OutsideEngineRange, 0},
        {"i/o no memory", SQLITE_IOERR_NOMEM, Kind::OutsideEngineRange, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Computed once per row and streamed into the range checks below, since a failed
        // EXPECT_TRUE or EXPECT_FALSE would otherwise print only the condition and not the number.
        const int n = errorNumberForResultCode(c.code);
        switch (c.kind) {
        case Kind::Exactly:
            EXPECT_EQ(n, c.number);
            break;
        case Kind::EngineRange:
            // Without the second condition, a damaged file reported as 3051 would pass as an
            // engine error although it claims a lock.
            EXPECT_TRUE(isEngineRange(n) && n != 3051) << n;
            break;
        case Kind::OutsideEngineRange:
            // Being outside the range is not enough: a full disk mapped to 75 would be outside it,
            // yet start-up would say the file is in use.
            EXPECT_FALSE(isEngineRange(n) || n == 70 || n == 75) << n;
            break;
        }
    }
}

TEST(EngineError, damageAndLocking_fallInTheEngineRangeWithDistinctNumbers)
{
    const int notADb = errorNumberForResultCode(SQLITE_NOTADB);
    const int corrupt = errorNumberForResultCode(SQLITE_CORRUPT);
    // SQLITE_BUSY stands for locks in general here; the table already holds it and SQLITE_LOCKED
    // to 3051, which is why this value gets no range check of its own.
    const int locked = errorNumberForResultCode(SQLITE_BUSY);
    EXPECT_TRUE(isEngineRange(notADb));
    EXPECT_TRUE(isEngineRange(corrupt));
    EXPECT_TRUE(isEngineRange(errorNumberForResultCode(SQLITE_CONSTRAINT_CHECK)));
    EXPECT_TRUE(isEngineRange(errorNumberForResultCode(SQLITE_ERROR)));
    // The table accepts the same number for SQLITE_NOTADB and SQLITE_CORRUPT, so only this line
    // keeps those two apart.
    EXPECT_NE(notADb, corrupt);
    EXPECT_NE(notADb, locked);
    EXPECT_NE(corrupt, locked);
}

} // namespace
} // namespace lumenar::store
