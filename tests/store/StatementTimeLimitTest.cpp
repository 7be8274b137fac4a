// The time limit on a statement: a query that never ends must come back as an error, not
// hang the program. No time is measured here; a missing stop shows as a test that never
// finishes, which the test runner's timeout turns into a failure.
#include "store/StoreFixture.h"

#include <thread>

namespace lumenar::test {
namespace {

using namespace std::chrono_literals;
using base::errc::kCorrupt;

constexpr const char* kCounting = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";

TEST_F(StoreTest, statementTimeLimit_stopsQueriesThatNeverEndAndLeavesTheRestAlone)
{
    auto db = createDb();
    createPanels(db);
    db.limitStatementTime(50ms);

    // One that never hands out a row, one that hands out rows for ever: both are stopped.
    auto none = db.scalar(std::string(kCounting) + "SELECT count(*) FROM n");
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().number, kCorrupt);
    auto endless = db.query(std::string(kCounting) + "SELECT i FROM n");
    ASSERT_FALSE(endless.ok());
    EXPECT_EQ(endless.error().number, kCorrupt);

    // The connection goes on working, and each statement has the whole limit to itself:
    // the time the connection spent before it does not count.
    std::this_thread::sleep_for(60ms);
    ASSERT_TRUE(db.execute("INSERT INTO Panels (Size) VALUES ('a')").ok());
    auto rows = db.query(std::string(kCounting) + "SELECT i FROM n LIMIT 2000");
    ASSERT_TRUE(rows.ok()) << rows.error().message;
    EXPECT_EQ(rows->size(), 2000u);
    EXPECT_EQ(store::toInt(*db.scalar("SELECT count(*) FROM Panels")), 1);
}

} // namespace
} // namespace lumenar::test
