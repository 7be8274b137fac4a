// The commit count the kill tests read an action's commits from: every commit that reaches
// the file counts once, whoever begins it, and nothing else counts. And the statements a
// connection keeps prepared: compiled once, never handed to two callers at a time, gone
// with the connection.
#include "StoreFixture.h"

#include "base/FileCopy.h"
#include "store/Db.h"

#include <filesystem>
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

#define SKIP_WITHOUT_HOOKS()        \
    if (!base::faultHooksBuiltIn()) \
    GTEST_SKIP() << "needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON"

TEST_F(StoreTest, repeatedStatement_isPreparedOnceUntilTheFileIsClosed)
{
    SKIP_WITHOUT_HOOKS();
    auto db = createDb();
    createPanels(db);

    std::int64_t before = prepareCount();
    for (int i = 0; i < 100; ++i) {
        ASSERT_OK(db.execute("INSERT INTO Panels (Size, Qty) VALUES (?1, ?2)", {std::string("s"), std::int64_t{i}}));
        ASSERT_OK(db.query("SELECT Size, Qty FROM Panels WHERE Qty = ?1", {std::int64_t{i}}));
    }
    EXPECT_EQ(prepareCount() - before, 2);

    // So are the texts that begin and end an action's transaction.
    auto action = [&] {
        db.beginAction();
        ASSERT_OK(db.execute("UPDATE Panels SET Tax = 1"));
        ASSERT_OK(db.endAction());
    };
    action();
    before = prepareCount();
    action();
    EXPECT_EQ(prepareCount() - before, 0);

    // Bindings do not carry over to the next use: a parameter left out reads as Null.
    ASSERT_OK(db.execute("UPDATE Panels SET Size = ?1 WHERE Qty = ?2", {std::string("x"), std::int64_t{7}}));
    ASSERT_OK(db.execute("UPDATE Panels SET Size = ?1 WHERE Qty = ?2", {std::string("y")}));
    auto x = db.scalar("SELECT count(*) FROM Panels WHERE Size = 'x'");
    ASSERT_OK(x);
    EXPECT_EQ(toInt(*x), 1);

    // A scalar reads one row of many; the statement kept must not stay open on the file, or
    // the log could not be written back.
    ASSERT_OK(db.scalar("SELECT Size FROM Panels"));
    EXPECT_OK(db.checkpoint());

    // Closing finalises them all, or the connection would stay open holding the file and
    // its log.
    db.close();
    EXPECT_FALSE(std::filesystem::exists(sideFile(file, "-wal")));
    db = openDb();
    before = prepareCount();
    ASSERT_OK(db.query("SELECT Size, Qty FROM Panels WHERE Qty = ?1", {std::int64_t{1}}));
    ASSERT_OK(db.query("SELECT Size, Qty FROM Panels WHERE Qty = ?1", {std::int64_t{2}}));
    EXPECT_EQ(prepareCount() - before, 1);
}

TEST_F(StoreTest, statementInUse_isNotLentAgain)
{
    SKIP_WITHOUT_HOOKS();
    auto opened = Db::open((dir / "raw.db").string(), OpenMode::ReadWriteCreate);
    ASSERT_OK(opened);
    Db& db = *opened;
    ASSERT_OK(db.key(test::kPassword));
    ASSERT_OK(db.exec("CREATE TABLE t (x INTEGER)"));
    ASSERT_OK(db.exec("INSERT INTO t VALUES (1), (2), (3)"));
    const std::string sql = "SELECT x FROM t ORDER BY x";

    {
        auto outer = db.cached(sql);
        ASSERT_OK(outer);
        ASSERT_TRUE((*outer)->step().value());
        EXPECT_EQ((*outer)->columnInt(0), 1);
        {
            // A loop body running the same text gets a statement of its own, from the start.
            auto inner = db.cached(sql);
            ASSERT_OK(inner);
            EXPECT_NE(&**inner, &**outer);
            ASSERT_TRUE((*inner)->step().value());
            EXPECT_EQ((*inner)->columnInt(0), 1);
        }
        ASSERT_TRUE((*outer)->step().value());
        EXPECT_EQ((*outer)->columnInt(0), 2);
    }

    // Handed back reset, the kept one is lent again without compiling anything.
    const std::int64_t before = prepareCount();
    auto again = db.cached(sql);
    ASSERT_OK(again);
    ASSERT_TRUE((*again)->step().value());
    EXPECT_EQ((*again)->columnInt(0), 1);
    EXPECT_EQ(prepareCount(), before);
}

TEST_F(StoreTest, keptStatement_followsTheSchemaAndFailsAsAFreshOne)
{
    SKIP_WITHOUT_HOOKS();
    auto db = createDb();
    createPanels(db);
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('a')"));
    const std::string all = "SELECT * FROM Panels";
    auto rows = db.query(all);
    ASSERT_OK(rows);
    EXPECT_EQ(rows->front().size(), 5u);

    // Dropped and made again with other fields: the kept text reads the new table.
    ASSERT_OK(db.execute("DROP TABLE Panels"));
    ASSERT_OK(db.execute("CREATE TABLE Panels (Size VARCHAR(20), Note VARCHAR(20))"));
    ASSERT_OK(db.execute("INSERT INTO Panels VALUES ('b', 'n')"));
    rows = db.query(all);
    ASSERT_OK(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().size(), 2u);

    // A statement that cannot be prepared reports the engine's error each time and is not
    // kept; one kept across a table that a rollback took away reports the same error.
    const std::string missing = "SELECT Note FROM Gone";
    auto fresh = db.query(missing);
    ASSERT_FALSE(fresh.ok());
    EXPECT_EQ(fresh.error().message, "no such table: Gone");
    const std::int64_t before = prepareCount();
    auto second = db.query(missing);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().number, fresh.error().number);
    EXPECT_EQ(second.error().message, fresh.error().message);
    EXPECT_EQ(prepareCount() - before, 1);
    {
        Txn txn = db.transaction();
        ASSERT_OK(db.execute("CREATE TABLE Gone (Note VARCHAR(20))"));
        ASSERT_OK(db.query(missing));
    }
    auto afterRollback = db.query(missing);
    ASSERT_FALSE(afterRollback.ok());
    EXPECT_EQ(afterRollback.error().number, fresh.error().number);
    EXPECT_EQ(afterRollback.error().message, fresh.error().message);
}

TEST_F(StoreTest, keptStatements_areBounded)
{
    SKIP_WITHOUT_HOOKS();
    auto db = createDb();
    createPanels(db);
    auto select = [](size_t n) { return "SELECT " + std::to_string(n) + " FROM Panels"; };
    const size_t texts = Db::kMaxCachedStatements + 50;
    for (size_t i = 0; i < texts; ++i)
        ASSERT_OK(db.query(select(i)));
    std::int64_t before = prepareCount();
    ASSERT_OK(db.query(select(texts - 1)));
    EXPECT_EQ(prepareCount() - before, 0) << "the newest is kept";
    before = prepareCount();
    ASSERT_OK(db.query(select(0)));
    EXPECT_EQ(prepareCount() - before, 1) << "the oldest made room";
}

} // namespace
} // namespace lumenar::store
