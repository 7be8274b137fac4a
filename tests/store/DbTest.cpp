// The commit count the kill tests read an action's commits from: every commit that reaches
// the file counts once, whoever begins it, and nothing else counts.
#include "StoreFixture.h"

#include "base/FileCopy.h"
#include "store/Db.h"

#include <functional>

namespace lumenar::store {
namespace {

using test::StoreTest;

TEST_F(StoreTest, commitCount_countsEveryCommitThatReachesTheFileOnce)
{
    if (!base::faultHooksBuiltIn())
        GTEST_SKIP() << "needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON";
    auto db = createDb();
    createPanels(db);
    const std::string insert = "INSERT INTO Panels (Size) VALUES ('a')";

    const struct {
        const char* what;
        std::function<void()> steps;
        std::int64_t commits;
    } cases[] = {
        {"a statement outside any transaction commits by itself", [&] { ASSERT_OK(db.execute(insert)); }, 1},
        {"an action with a nested action and transaction commits once",
         [&] {
             db.beginAction();
             ASSERT_OK(db.execute(insert));
             db.beginAction();
             Txn step = db.transaction();
             ASSERT_OK(db.execute(insert));
             ASSERT_OK(step.commit());
             ASSERT_OK(db.endAction());
             ASSERT_OK(db.execute(insert));
             ASSERT_OK(db.endAction());
         },
         1},
        {"two transactions one after the other commit twice",
         [&] {
             for (int i = 0; i < 2; ++i) {
                 Txn txn = db.transaction();
                 ASSERT_OK(db.execute(insert));
                 ASSERT_OK(txn.commit());
             }
         },
         2},
        {"an action that only reads commits nothing",
         [&] {
             db.beginAction();
             ASSERT_OK(db.query("SELECT Size FROM Panels"));
             ASSERT_OK(db.endAction());
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t before = commitCount();
        c.steps();
        EXPECT_EQ(commitCount() - before, c.commits);
    }
}

} // namespace
} // namespace lumenar::store
