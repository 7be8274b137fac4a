/*
 * Exercises the encrypted database layer on real files: what lands on disk, who may open it, when
 * the write-ahead log is written back, how transactions and user actions nest, and how compaction
 * and repair treat a file. An open Database holds its file exclusively, so a test closes its
 * connection, by a call or by the end of a block, before another may open the file. Reopening then
 * serves as proof, because a new connection reads only what was really committed. Errors are
 * checked by number, and several failure cases also check that the files stayed as they were.
 */
#include "StoreFixture.h"

#include "store/Db.h"
#include "support/KilledWriter.h"

#include <chrono>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace lumenar::store {
namespace {

using test::kPassword;
using test::readFile;
using test::StoreTest;
using test::writeFile;

// Both ends are included. Tests use it to tell errors of the database engine from faults of the
// program, such as using a closed database, whose number lies outside.
bool isEngineRange(int n)
{
    return n >= 2440 && n <= 3660;
}

// Gives an empty string for a count of zero or less. The text may be several bytes long, which the
// field limit cases use to build 20 letters out of 40 bytes.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// ---- the file on disk ----

TEST_F(StoreTest, newFile_isEncryptedNotPlainSqlite)
{
    {
        // The block ends the connection before the bytes are read. While it is open the inserted
        // row may still be in the log only, and searching the file for it would prove nothing.
        auto db = createDb();
        createPanels(db);
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES (?1)", {"48x48 Findme"}));
    }
    const std::string bytes = readFile(file);
    // Without this an empty or very short file would pass the three checks below.
    ASSERT_GE(bytes.size(), 16u);
    // The length is given because the header's sixteenth byte is a NUL, at which a plain literal
    // would end after 15 characters.
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(bytes.find("Findme"), std::string::npos);
    EXPECT_EQ(bytes.find("Panels"), std::string::npos);

    // Opened without a key, the engine cannot read it.
    auto raw = Db::open(file.string(), OpenMode::ReadWrite);
    ASSERT_OK(raw);
    // SQLite does not read the file when it opens it, so the open above succeeds and the missing
    // key shows only at this first read.
    auto read = raw->exec("SELECT count(*) FROM sqlite_master");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().number, base::errc::kNotADatabase);
}

TEST_F(StoreTest, openWrongPassword_reportsNotADatabase)
{
    createDb().close();
    // A wrong key cannot be told from a damaged file: the pages decrypt to noise, and the engine
    // says that this is no database.
    auto db = Database::open(file, "QWPLM-417-ZRE");
    ASSERT_FALSE(db.ok());
    EXPECT_EQ(db.error().number, base::errc::kNotADatabase);
    EXPECT_EQ(db.error().message.find("QWPLM"), std::string::npos) << "the password must not be in the message";

    // The failed attempt released the file.
    EXPECT_OK(Database::open(file, kPassword));
}

TEST_F(StoreTest, openFileThatIsNoDatabase_reportsEngineError)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text", std::string(3000, 'x')},
        {"zeros", std::string(4096, '\0')},
        {"plain header then garbage", std::string("SQLite format 3\0", 16) + std::string(2000, '\x7f')},
    };
    // Each round overwrites the file, then checks three things: the number is an engine error, it
    // is not the one for a file in use, and the bytes are untouched. The third case has a valid
    // plain header, which must not be accepted where an encrypted file is expected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, c.bytes);
        auto db = Database::open(file, kPassword);
        ASSERT_FALSE(db.ok());
        EXPECT_TRUE(isEngineRange(db.error().number)) << db.error().number << " " << db.error().message;
        EXPECT_NE(db.error().number, base::errc::kLocked);
        EXPECT_EQ(readFile(file), c.bytes) << "a failed open must not change the file";
    }
}

TEST_F(StoreTest, openMissingFile_reportsEngineErrorAndCreatesNothing)
{
    auto db = Database::open(file, kPassword);
    ASSERT_FALSE(db.ok());
    EXPECT_EQ(db.error().number, base::errc::kFileNotFound);
    EXPECT_TRUE(isEngineRange(db.error().number));
    // SQLite can create a file that is missing when it opens it. Here a mistyped path must not
    // leave an empty database behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StoreTest, createOverExistingFile_failsAndKeepsIt)
{
    writeFile(file, "precious");
    auto db = Database::create(file, kPassword);
    ASSERT_FALSE(db.ok());
    EXPECT_EQ(db.error().number, base::errc::kAlreadyExists);
    EXPECT_EQ(readFile(file), "precious");
}

// An empty key makes SQLCipher write a plain file.
TEST_F(StoreTest, emptyPassword_isRefused)
{
    auto created = Database::create(file, "");
    ASSERT_FALSE(created.ok());
    EXPECT_FALSE(std::filesystem::exists(file));

    // A real database has to be there for the second half, or the open would fail for the missing
    // file and not for the empty password.
    createDb().close();
    auto opened = Database::open(file, "");
    ASSERT_FALSE(opened.ok());
}

// ---- exclusive use ----

TEST_F(StoreTest, secondOpenWhileOpen_reportsLocked3051)
{
    auto first = createDb();
    createPanels(first);

    auto second = Database::open(file, kPassword);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().number, 3051);

    // Not even a plain read gets through while the first connection holds the file.
    auto raw = Db::open(file.string(), OpenMode::ReadWrite);
    ASSERT_OK(raw);
    // Setting the key succeeds even though the file is held, because it touches no page. The lock
    // is met at the query.
    ASSERT_OK(raw->key(kPassword));
    auto read = raw->exec("SELECT count(*) FROM Panels");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().number, 3051);

    first.close();
    EXPECT_OK(Database::open(file, kPassword));
}

TEST_F(StoreTest, openWhileAnotherCopyIsEnding_waitsForItsLock)
{
    auto first = createDb();
    createPanels(first);
    // The other copy lets go a moment after this open has begun: the open waits for it
    // instead of reporting the file as in use.
    std::thread ending([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        first.close();
    });
    auto second = Database::open(file, kPassword);
    // Joined before the result is checked: destroying a thread that is still joinable ends the
    // whole program, and the thread uses first by reference.
    ending.join();
    EXPECT_OK(second);
}

TEST_F(StoreTest, openReadOnlyFile_reportsPermissionDenied)
{
    // For root the open would succeed in spite of the mode set below, so the test could not show
    // anything.
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores file permissions";
    createDb().close();
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    auto db = Database::open(file, kPassword);
    ASSERT_FALSE(db.ok());
    EXPECT_EQ(db.error().number, base::errc::kPermissionDenied);
}

// ---- the write-ahead log ----

long long rowCount(const std::filesystem::path& file, const std::string& table)
{
    // Any failure, be it the open or a missing table, gives -1, which keeps it apart from 0 for an
    // empty table. Opening is not passive: it replays a log lying beside the file, and the close
    // at the end of this function writes that log back.
    auto db = Database::open(file, kPassword);
    if (!db)
        return -1;
    auto n = db->scalar("SELECT count(*) FROM " + table);
    return n ? toInt(*n) : -1;
}

// The file alone, as a copy made without its log would hold it.
long long rowCountOfTheFileAlone(const std::filesystem::path& file, const std::string& table)
{
    // SQLite finds a log by the name of its database file. Under another name the copied bytes
    // have no log beside them, so commits that are still in the log of the original do not count.
    const std::filesystem::path alone = file.parent_path() / "alone.db";
    std::filesystem::remove(alone);
    writeFile(alone, readFile(file));
    const long long n = rowCount(alone, table);
    std::filesystem::remove(alone);
    return n;
}

TEST_F(StoreTest, commits_goToAnEncryptedLogThatClosingWritesBack)
{
    const std::filesystem::path log = sideFile(file, "-wal");
    // The connection stays open through the first group of checks. Even the creation of the table
    // is only in the log by then, which is why the file alone gives -1 and not 0.
    auto db = createDb();
    createPanels(db);
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES (?1)", {"48x48 Findme"}));
    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_EQ(readFile(log).find("Findme"), std::string::npos) << "the log is encrypted like the file";
    EXPECT_FALSE(std::filesystem::exists(sideFile(file, "-shm"))) << "the exclusive lock keeps the index in memory";
    EXPECT_EQ(rowCountOfTheFileAlone(file, "Panels"), -1) << "the table is still in the log only";

    db.close();
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(rowCountOfTheFileAlone(file, "Panels"), 1);
}

TEST_F(StoreTest, logOfAKilledProgram_isReplayedAtTheNextOpen)
{
    {
        // Closing here writes the table into the file itself. The count of the file alone further
        // down is therefore 0, an empty table, and not -1.
        auto db = createDb();
        createPanels(db);
    }
    // The row is committed by a writer that dies before it can close, so nothing writes its log
    // back.
    ASSERT_TRUE(test::commitThenKill(file, kPassword, "INSERT INTO Panels (Size) VALUES ('kept')"));
    ASSERT_GT(std::filesystem::file_size(sideFile(file, "-wal")), 0u);
    ASSERT_EQ(rowCountOfTheFileAlone(file, "Panels"), 0);

    // The count opens the file, which replays the log, and closes it again, which removes the log.
    // The check on the next line depends on that close.
    EXPECT_EQ(rowCount(file, "Panels"), 1);
    EXPECT_FALSE(std::filesystem::exists(sideFile(file, "-wal")));
}

TEST_F(StoreTest, checkpoint_leavesTheFileWholeByItselfOrFails)
{
    auto db = createDb();
    createPanels(db);
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('one')"));
    ASSERT_OK(db.checkpoint());
    // The log is emptied but not deleted, as the connection is still open and goes on using it.
    EXPECT_EQ(std::filesystem::file_size(sideFile(file, "-wal")), 0u);
    EXPECT_EQ(rowCountOfTheFileAlone(file, "Panels"), 1);

    // With a transaction open the log cannot be written back: said so, not skipped.
    Txn txn = db.transaction();
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('two')"));
    auto r = db.checkpoint();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kLocked);
    // The refused checkpoint leaves the transaction usable. Its commit reaches the log only, so
    // the file alone still has one row until the next checkpoint brings it to two.
    ASSERT_OK(txn.commit());
    EXPECT_EQ(rowCountOfTheFileAlone(file, "Panels"), 1);
    ASSERT_OK(db.checkpoint());
    EXPECT_EQ(rowCountOfTheFileAlone(file, "Panels"), 2);
}

// ---- statements and values ----

TEST_F(StoreTest, textWithQuotes_roundTripsAsBoundValue)
{
    auto db = createDb();
    createPanels(db);
    // Both kinds of quote, a semicolon and a comment mark would each change the statement if the
    // value were pasted into the SQL. Bound as ?1 it stays data, in the insert and in the
    // comparison.
    const std::string tricky = "O'Neil \"6\" ; --";
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES (?1)", {tricky}));
    auto back = db.scalar("SELECT Size FROM Panels WHERE Size = ?1", {tricky});
    ASSERT_OK(back);
    EXPECT_EQ(toText(*back), tricky);
    auto count = db.scalar("SELECT count(*) FROM Panels");
    ASSERT_OK(count);
    EXPECT_EQ(toInt(*count), 1);
}

TEST_F(StoreTest, sqlWithTwoStatements_isRefusedAndNothingRuns)
{
    auto db = createDb();
    createPanels(db);
    // The check covers the whole text before anything runs. If the first statement ran and only
    // the second were refused, the count below would be 1; if both ran, the count would fail for
    // want of the table.
    auto r = db.execute("INSERT INTO Panels (Size) VALUES ('a'); DROP TABLE Panels");
    ASSERT_FALSE(r.ok());
    auto count = db.scalar("SELECT count(*) FROM Panels");
    ASSERT_OK(count);
    EXPECT_EQ(toInt(*count), 0);

    // A trailing semicolon or comment is still one statement.
    EXPECT_OK(db.execute("UPDATE Panels SET Qty = 1; "));
    EXPECT_OK(db.execute("UPDATE Panels SET Qty = 1; -- all of them"));
}

TEST_F(StoreTest, fieldLimits_holdInTheFileItself)
{
    auto db = createDb();
    createPanels(db);
    struct Case {
        const char* name;
        const char* field;
        Value value;
        bool accepted;
    };
    // The first case has to be an accepted one. The update below has no WHERE and needs a row to
    // touch: on an empty table it would succeed even with a value that the field refuses.
    const Case cases[] = {
        {"text at its size", "Size", std::string(20, 'a'), true},
        {"text one too long", "Size", std::string(21, 'a'), false},
        {"size counts letters, not bytes", "Size", repeat("\xc3\xa9", 20), true},
        {"letters one too many", "Size", repeat("\xc3\xa9", 21), false},
        {"int16 lowest", "Qty", std::int64_t{-32768}, true},
        {"int16 highest", "Qty", std::int64_t{32767}, true},
        {"int16 above", "Qty", std::int64_t{32768}, false},
        {"int16 below", "Qty", std::int64_t{-32769}, false},
        {"int16 fraction", "Qty", 1.5, false},
        {"int16 word", "Qty", std::string("many"), false},
        {"int32 highest", "SaveID", std::int64_t{2147483647}, true},
        {"int32 above", "SaveID", std::int64_t{2147483648}, false},
        {"currency whole count", "Price", std::int64_t{123456789012}, true},
        {"currency fraction of a ten-thousandth", "Price", 12.5, false},
        {"single large", "Tax", 3.0e38, true},
        {"single beyond float", "Tax", 1.0e39, false},
        {"single word", "Tax", std::string("x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string insert = std::string("INSERT INTO Panels (") + c.field + ") VALUES (?1)";
        // Each value is tried as an insert and as an update, since a limit that held only for new
        // rows could be passed by changing an old one. Accepted rows stay in the table for the
        // later cases.
        auto r = db.execute(insert, {c.value});
        EXPECT_EQ(r.ok(), c.accepted);
        if (!r.ok()) {
            // A value of the wrong kind, such as a word in a number field, is reported with the
            // same number as one that is too large.
            EXPECT_EQ(r.error().number, base::errc::kFieldTooSmall) << r.error().message;
        }
        auto update = db.execute(std::string("UPDATE Panels SET ") + c.field + " = ?1", {c.value});
        EXPECT_EQ(update.ok(), c.accepted);
    }
}

TEST_F(StoreTest, textFields_compareWithoutRegardToCase)
{
    auto db = createDb();
    createPanels(db);
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES (?1)", {"48x48 Wave"}));
    auto n = db.scalar("SELECT count(*) FROM Panels WHERE Size = ?1", {"48X48 wAVE"});
    ASSERT_OK(n);
    EXPECT_EQ(toInt(*n), 1);
}

TEST_F(StoreTest, defaultsAndNulls_readAsDeclared)
{
    auto db = createDb();
    createPanels(db);
    // No field is named, so each one shows its declared default. Size has none and reads as null,
    // which is not the same as an empty text.
    ASSERT_OK(db.execute("INSERT INTO Panels DEFAULT VALUES"));
    auto rows = db.query("SELECT Size, Qty, SaveID, Tax, Price FROM Panels");
    ASSERT_OK(rows);
    ASSERT_EQ(rows->size(), 1u);
    const Values& row = rows->front();
    EXPECT_TRUE(isNull(row[0]));
    EXPECT_EQ(row[1], Value{std::int64_t{1}});
    EXPECT_EQ(row[2], Value{std::int64_t{1}});
    EXPECT_EQ(row[3], Value{0.0});
    EXPECT_EQ(row[4], Value{std::int64_t{0}});
}

TEST_F(StoreTest, transactionNotCommitted_rollsBack)
{
    auto db = createDb();
    createPanels(db);
    {
        // The block ends without a commit, and the transaction's destructor rolls the insert back.
        // The next block differs only in its commit.
        Txn txn = db.transaction();
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('a')"));
    }
    {
        Txn txn = db.transaction();
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('b')"));
        ASSERT_OK(txn.commit());
    }
    // The close cannot be left to the assignment: openDb() runs first, while the old connection
    // would still hold the file, and would find it locked.
    db.close();
    db = openDb();
    auto rows = db.query("SELECT Size FROM Panels");
    ASSERT_OK(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(toText(rows->front()[0]), "b");
}

// A transaction begun inside another is part of it: a user action's steps each commit
// their own, and the action's transaction decides for all of them.
TEST_F(StoreTest, nestedTransaction_isPartOfTheOneAroundIt)
{
    auto db = createDb();
    createPanels(db);
    // Takes db by reference, so after a reopen it reads through the new connection.
    auto sizes = [&] {
        std::vector<std::string> out;
        auto rows = db.query("SELECT Size FROM Panels ORDER BY Size");
        EXPECT_TRUE(rows.ok());
        for (const auto& r : *rows)
            out.push_back(toText(r[0]));
        return out;
    };
    {
        Txn action = db.transaction();
        {
            Txn step = db.transaction();
            ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('a')"));
            // This commit succeeds and yet makes nothing permanent, because the outer transaction
            // is still open.
            ASSERT_OK(step.commit());
        }
        // The action fails after the step: the step goes with it.
    }
    EXPECT_TRUE(sizes().empty());
    {
        Txn action = db.transaction();
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('b')"));
        {
            // Left without a commit, the step undoes c alone. The b written before it and the d
            // written after it belong to the action and are committed with it.
            Txn step = db.transaction();
            ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('c')"));
            // A step that fails takes back its own work only.
        }
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('d')"));
        ASSERT_OK(action.commit());
    }
    db.close();
    db = openDb();
    EXPECT_EQ(sizes(), (std::vector<std::string>{"b", "d"}));
}

// A user action's writes, with the transactions of its steps, commit once when the
// outermost action ends; before that another connection sees none of them.
TEST_F(StoreTest, action_commitsItsWritesTogetherWhenTheOutermostEnds)
{
    auto db = createDb();
    createPanels(db);
    db.beginAction();
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('a')"));
    db.beginAction(); // a nested event
    {
        Txn step = db.transaction();
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('b')"));
        ASSERT_OK(step.commit());
    }
    // Ends the nested action only. The outer one is still open, so nothing is committed, although
    // the same connection already sees both rows.
    ASSERT_OK(db.endAction());
    // Nothing is in the file yet: closing now, as a crash would, loses the whole action.
    EXPECT_TRUE(db.query("SELECT Size FROM Panels")->size() == 2u);
    db.close();
    db = openDb();
    EXPECT_TRUE(db.query("SELECT Size FROM Panels")->empty());

    // A single begin and end this time, so this endAction is the outermost and commits c and d
    // together. The final count of 2 shows that the earlier a and b never came back.
    db.beginAction();
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('c')"));
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('d')"));
    ASSERT_OK(db.endAction());
    // An action that writes nothing opens no transaction and ends without one.
    db.beginAction();
    EXPECT_TRUE(db.query("SELECT Size FROM Panels").ok());
    ASSERT_OK(db.endAction());
    db.close();
    db = openDb();
    EXPECT_EQ(db.query("SELECT Size FROM Panels")->size(), 2u);
}

// The data file's maintenance closes the file in the middle of the user's action and opens
// it again in the same object: what the action wrote before is kept, and what it writes
// afterwards is still one action, committed when it ends.
TEST_F(StoreTest, action_goesOnAcrossACloseAndReopen)
{
    auto db = createDb();
    createPanels(db);
    auto sizes = [&] {
        std::vector<std::string> out;
        // Ordered by rowid to get the order of insertion. By name, after would come before before.
        const auto rows = db.query("SELECT Size FROM Panels ORDER BY rowid");
        EXPECT_TRUE(rows.ok());
        for (const auto& row : *rows)
            out.push_back(toText(row[0]));
        return out;
    };
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "the action ends" : "killed before the action ends");
        // Runs outside any action and so commits by itself, clearing the rows of the previous
        // round.
        ASSERT_OK(db.execute("DELETE FROM Panels"));
        db.beginAction();
        db.beginAction(); // the event's inner step
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('before')"));
        // Commits what has been written so far without ending either of the two actions. Without
        // it the close on the next line would lose the first row.
        ASSERT_OK(db.commitAction());
        db.close();
        // Puts the new connection into the same object, which keeps the two begun actions. Plain
        // assignment, as used further down, starts with none.
        db.reopenAs(openDb());
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('after')"));
        // Ends the inner action, so the second row is still uncommitted. Only the endAction of the
        // second round, which closes the outer one, makes it permanent.
        ASSERT_OK(db.endAction());
        if (ended)
            ASSERT_OK(db.endAction());
        // Closing now loses what is still in the open action, as a crash would.
        db.close();
        db = openDb();
        EXPECT_EQ(sizes(), ended ? (std::vector<std::string>{"before", "after"}) : std::vector<std::string>{"before"});
    }
}

// A transaction used to keep a raw pointer to its connection, so closing the database
// under it left the transaction's destructor rolling back on freed memory.
TEST_F(StoreTest, closeUnderOpenTransaction_rollsBackAndSpendsTheTransaction)
{
    auto db = createDb();
    createPanels(db);
    {
        Txn txn = db.transaction();
        ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('lost')"));
        db.close();
        // The close has already rolled the insert back. The commit must report that, or the caller
        // would take the lost row for saved.
        auto r = txn.commit();
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, base::errc::kObjectClosed);
    }

    // A stale transaction ending late must not roll back the reopened connection's work.
    db = openDb();
    // An optional lets the test choose the moment of destruction: the stale transaction outlives
    // its connection and ends while the fresh one is open with a row written.
    std::optional<Txn> stale(db.transaction());
    db.close();
    db = openDb();
    Txn fresh = db.transaction();
    ASSERT_OK(db.execute("INSERT INTO Panels (Size) VALUES ('kept')"));
    // If this rolled back whatever is open in db now, the row would be lost and the commit below
    // would have nothing to keep.
    stale.reset();
    ASSERT_OK(fresh.commit());

    db.close();
    db = openDb();
    auto rows = db.query("SELECT Size FROM Panels");
    ASSERT_OK(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(toText(rows->front()[0]), "kept");
}

TEST_F(StoreTest, closedDatabase_reportsAProgramFaultNotDamage)
{
    auto db = createDb();
    db.close();
    auto r = db.execute("SELECT 1");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kObjectClosed);
    // Outside the engine's range, so code that sorts errors by number does not take a closed
    // object for a damaged file.
    EXPECT_FALSE(isEngineRange(r.error().number));
}

// ---- stored query ----

TEST_F(StoreTest, view_survivesCloseAndReopenUntilDropped)
{
    {
        auto db = createDb();
        createPanels(db);
        // The text comes with bracketed names and a closing semicolon, and both are accepted. The
        // lookup below uses another case on purpose: view names match without regard to it.
        ASSERT_OK(db.createView("QryPnl", "SELECT * FROM [Panels] ORDER BY [Qty] ASC;"));
        auto exists = db.viewExists("qrypnl");
        ASSERT_OK(exists);
        EXPECT_TRUE(*exists);
    }
    {
        auto db = openDb();
        auto exists = db.viewExists("QryPnl");
        ASSERT_OK(exists);
        EXPECT_TRUE(*exists);
        ASSERT_OK(db.dropView("QryPnl"));
        ASSERT_OK(db.dropView("QryPnl")); // dropping again is harmless
    }
    auto db = openDb();
    auto exists = db.viewExists("QryPnl");
    ASSERT_OK(exists);
    EXPECT_FALSE(*exists);
    // Created again under the same name once dropped.
    EXPECT_OK(db.createView("QryPnl", "SELECT * FROM Panels"));
}

// ---- compaction and repair ----

class CompactTest : public StoreTest {
protected:
    static constexpr size_t kKeptRows = 160; // Qty 0..19 in each of the 8 runs of 300 numbers

    // A file with a view, 200 rows, and the free pages of 2000 deleted ones.
    void fillAndThin()
    {
        // The ASSERT macros need a function that returns void. A failure in here ends this helper
        // only, and the calling test goes on.
        auto db = createDb();
        createPanels(db);
        ASSERT_OK(db.createView("QryPnl", "SELECT * FROM Panels ORDER BY Qty ASC"));
        // One transaction around all the inserts spares a commit for each of the 2200 rows.
        Txn txn = db.transaction();
        for (int i = 0; i < 2200; ++i) {
            ASSERT_OK(db.execute("INSERT INTO Panels (Size, Qty, Price) VALUES (?1, ?2, ?3)",
                                 {"P" + std::to_string(i), std::int64_t{i % 300}, std::int64_t{i} * 10000}));
        }
        // The 2200 numbers make seven full runs of 300 and one of 100. Each run keeps Qty 0 to 19,
        // so 8 x 20 = 160 rows stay and 2040 go. Their pages remain in the file, which gives
        // compaction something to remove.
        ASSERT_OK(db.execute("DELETE FROM Panels WHERE Qty >= 20"));
        ASSERT_OK(txn.commit());
    }

    static std::vector<Values> allRows(Database& db)
    {
        // The sizes are all different, so this order is fixed and two files can be compared row by
        // row however their pages are arranged.
        auto rows = db.query("SELECT Size, Qty, SaveID, Tax, Price FROM Panels ORDER BY Size");
        EXPECT_TRUE(rows.ok());
        return rows.ok() ? *rows : std::vector<Values>{};
    }
};

TEST_F(CompactTest, compact_keepsEveryRowViewAndPassword)
{
    fillAndThin();
    std::vector<Values> before;
    {
        // The block closes the connection again, because compaction needs the source file to be
        // free.
        auto db = openDb();
        before = allRows(db);
    }
    ASSERT_EQ(before.size(), kKeptRows);

    const auto target = dir / "compacted.db";
    ASSERT_OK(Database::compact(file, target, kPassword));
    EXPECT_LT(std::filesystem::file_size(target), std::filesystem::file_size(file));
    // No temporary file may remain beside the target, neither after a success nor, as a later test
    // checks, after a failure.
    EXPECT_FALSE(std::filesystem::exists(dir / "compacted.db.tmp"));

    // The target must be encrypted with the password of the source. Opening it with the right one
    // alone would not show that a wrong one is refused.
    auto wrong = Database::open(target, "wrong");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().number, base::errc::kNotADatabase);
    EXPECT_NE(readFile(target).substr(0, 15), "SQLite format 3");

    auto db = Database::open(target, kPassword);
    ASSERT_OK(db);
    EXPECT_EQ(allRows(*db), before);
    auto view = db->viewExists("QryPnl");
    ASSERT_OK(view);
    EXPECT_TRUE(*view);
}

TEST_F(CompactTest, compactOntoItself_replacesTheFile)
{
    fillAndThin();
    const auto sizeBefore = std::filesystem::file_size(file);
    // Source and target are the same file, so the result may take its place only once it is
    // complete.
    ASSERT_OK(Database::compact(file, file, kPassword));
    EXPECT_LT(std::filesystem::file_size(file), sizeBefore);
    auto db = openDb();
    EXPECT_EQ(allRows(db).size(), kKeptRows);
}

TEST_F(CompactTest, compactFailure_leavesTargetAsItWas)
{
    fillAndThin();
    const auto target = dir / "compacted.db";
    writeFile(target, "old target");

    auto wrongKey = Database::compact(file, target, "wrong");
    ASSERT_FALSE(wrongKey.ok());
    EXPECT_EQ(wrongKey.error().number, base::errc::kNotADatabase);

    // Stays open until the end of the test, so the second compaction fails on the lock, with the
    // right password this time.
    auto held = openDb(); // the source in use elsewhere
    auto locked = Database::compact(file, target, kPassword);
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().number, 3051);

    EXPECT_EQ(readFile(target), "old target");
    EXPECT_FALSE(std::filesystem::exists(dir / "compacted.db.tmp"));
}

// A log belongs to the file it was written for: left beside a file that another then
// replaces, the engine would replay it onto the new one.
TEST_F(CompactTest, replacingAFile_dropsTheLogOfTheFileReplaced)
{
    fillAndThin();
    const auto target = dir / "target.db";
    // Both ways of replacing a file go through the same steps below. The lambdas return their
    // result, so a failure shows under the name of its round.
    const std::pair<const char*, std::function<base::Result<void>()>> replacements[] = {
        {"copy", [&] { return copyDataFile(file, target); }},
        {"compaction", [&] { return Database::compact(file, target, kPassword); }},
    };
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        // A copy of the file, with the same keys, that a killed program left with a log.
        ASSERT_OK(base::copyFileReplacing(file, target));
        // The log left behind deletes every row. If it were replayed onto the new file, the count
        // below would be 0 instead of 160.
        ASSERT_TRUE(test::commitThenKill(target, kPassword, "DELETE FROM Panels"));
        ASSERT_OK(replace());
        EXPECT_FALSE(std::filesystem::exists(sideFile(target, "-wal")));
        auto db = Database::open(target, kPassword);
        ASSERT_OK(db);
        EXPECT_EQ(allRows(*db).size(), kKeptRows);
    }
}

TEST_F(CompactTest, copyOfAFileWithALogNotWrittenBack_isRefused)
{
    fillAndThin();
    const auto target = dir / "target.db";
    writeFile(target, "old copy");
    // The delete is committed but stands only in the log. A copy of the file alone would silently
    // bring those rows back, so the copy is refused and the old target kept.
    ASSERT_TRUE(test::commitThenKill(file, kPassword, "DELETE FROM Panels WHERE Qty < 10"));

    auto r = copyDataFile(file, target);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kFileAccess);
    EXPECT_EQ(readFile(target), "old copy");

    // Opened and closed again, the file holds its log's commits itself.
    openDb().close();
    ASSERT_OK(copyDataFile(file, target));
    auto db = Database::open(target, kPassword);
    ASSERT_OK(db);
    // The log removed Qty 0 to 9 from each of the 8 runs, 80 rows in all, and left 80.
    EXPECT_EQ(allRows(*db).size(), kKeptRows / 2);
}

TEST_F(CompactTest, repair_rebuildsAnIndexThatDisagreesWithItsTable)
{
    {
        auto db = createDb();
        createPanels(db);
        ASSERT_OK(db.execute("CREATE INDEX BySize ON Panels (Size)"));
        for (int i = 0; i < 50; ++i)
            ASSERT_OK(db.execute("INSERT INTO Panels (Size, Qty) VALUES (?1, ?2)",
                                 {"S" + std::to_string(i), std::int64_t{i}}));
        // Point the index at another field without rebuilding it: the classic damage.
        ASSERT_OK(db.execute("PRAGMA writable_schema = ON"));
        // Only the stored definition changes. The index entries still hold sizes while the schema
        // now says Qty.
        ASSERT_OK(db.execute("UPDATE sqlite_master SET sql = 'CREATE INDEX BySize ON Panels (Qty)' "
                             "WHERE name = 'BySize'"));
    }
    {
        // A new connection is needed, since the definition is read from the file when the schema
        // is loaded. The check returns a list of problems, empty for a sound file.
        auto db = openDb();
        auto problems = db.integrityCheck();
        ASSERT_OK(problems);
        ASSERT_FALSE(problems->empty()) << "the fixture must be damaged";
    }

    auto repaired = Database::repair(file, kPassword);
    ASSERT_OK(repaired);
    // True means that something was rebuilt; for a sound file the call succeeds with false.
    EXPECT_TRUE(*repaired);

    auto db = openDb();
    auto problems = db.integrityCheck();
    ASSERT_OK(problems);
    EXPECT_TRUE(problems->empty()) << problems->front();
    // A search by Qty can go through the rebuilt index. The quantities 0 to 49 occur once each, so
    // exactly one row must be found.
    auto count = db.scalar("SELECT count(*) FROM Panels WHERE Qty = ?1", {std::int64_t{7}});
    ASSERT_OK(count);
    EXPECT_EQ(toInt(*count), 1);
    // Repair opens the file itself and could not get it while this connection holds it.
    db.close();

    // A sound file is left alone.
    auto again = Database::repair(file, kPassword);
    ASSERT_OK(again);
    EXPECT_FALSE(*again);
}

} // namespace
} // namespace lumenar::store
