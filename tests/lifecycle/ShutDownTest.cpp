// The clean end and every refresh of the backup copy, on real encrypted files: a file that
// fails the check or whose log cannot be written back never reaches the backup copy.
#include "lifecycle/DamagedFileFixture.h"
#include "support/KilledWriter.h"

namespace lumenar::test {
namespace {

namespace fs = std::filesystem;
using lifecycle::StartOutcome;
using ports::MsgAnswer;
using ports::MsgButtons;

class ShutDownTest : public DamagedFileTest {};

TEST_F(ShutDownTest, shutDownStoresStateRefreshesTheBackupAndDropsTemporaryFiles)
{
    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
    ASSERT_TRUE(db.createView("QryPnl", "SELECT * FROM Save").ok());
    writeBytes(paths.comments(), "comments\r\n");

    ASSERT_TRUE(lifecycle::ShutDown(db, paths, 7).ok());
    EXPECT_FALSE(fs::exists(paths.comments()));
    EXPECT_EQ(bytesOf(paths.live()), bytesOf(paths.backup()));

    auto reopened = store::Database::open(paths.live(), kPassword);
    ASSERT_TRUE(reopened.ok());
    EXPECT_EQ(store::toText(*reopened->scalar("SELECT Last FROM Misc")), "7");
    EXPECT_EQ(store::toInt(*reopened->scalar("SELECT StrErr FROM Misc")), 0);
    EXPECT_FALSE(*reopened->viewExists("QryPnl"));
}

TEST_F(ShutDownTest, noRefreshOfTheBackupCopiesAFileThatFailsTheCheck)
{
    const std::pair<const char*, std::function<void(const fs::path&)>> damages[] = {
        {"bad page", damageMiddlePage},
        {"no Accounts", [](const fs::path& f) { alterFile(f, "DROP TABLE Accounts"); }},
    };
    for (const auto& [refreshName, refresh] : kRefreshes) {
        for (const auto& [damageName, damage] : damages) {
            SCOPED_TRACE(std::string(refreshName) + ", " + damageName);
            reset();
            usedFileWithNewerRows();
            alterFile(paths.live(), "UPDATE Misc SET StrErr = 1");
            damage(paths.live());
            const std::string backup = bytesOf(paths.backup());

            EXPECT_FALSE(refresh(paths).ok());
            EXPECT_EQ(bytesOf(paths.backup()), backup);
            EXPECT_FALSE(fs::exists(paths.compactTarget()));
        }
    }
}

// The copy would miss the rows still in the log: stale, though the refresh said it was done.
TEST_F(ShutDownTest, noRefreshOfTheBackupCopiesAFileWhoseLogCannotBeWrittenBack)
{
    for (const auto& [refreshName, refresh] : kRefreshes) {
        SCOPED_TRACE(refreshName);
        reset();
        usedFileWithNewerRows();
        ASSERT_TRUE(commitThenKill(paths.live(), kPassword, patternRows(1000, 2000)));
        const std::string backup = bytesOf(paths.backup());
        // Room for a few more commits in the log, not for the file to take in the log's rows.
        const std::uintmax_t limit = fs::file_size(liveLog()) + 16 * 1024;
        ASSERT_GT(sizeWithItsLog(), limit);
        {
            FileSizeLimit full(limit);
            EXPECT_FALSE(refresh(paths).ok());
        }
        EXPECT_EQ(bytesOf(paths.backup()), backup);
        EXPECT_FALSE(fs::exists(paths.compactTarget()));

        // The log is still there, and the next start has every row.
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        EXPECT_EQ(count(db, "Patterns"), 3 + 2000);
    }
}

TEST_F(ShutDownTest, workInTheLogOfAKilledRunIsKeptAndTheCleanEndWritesItIntoTheFile)
{
    firstRun();
    ASSERT_TRUE(commitThenKill(paths.live(), kPassword,
                               "UPDATE Misc SET StrErr = 1; INSERT INTO Save (SaveID, Size) VALUES (2, 'in the log')"));
    ASSERT_TRUE(fs::exists(liveLog()));

    dialogs.answers = {MsgAnswer::Retry};
    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(count(db, "Save"), 2);
    ASSERT_TRUE(lifecycle::ShutDown(db, paths, 0).ok());

    // The file alone holds everything: its backup copy, and a copy the user makes by hand.
    EXPECT_FALSE(fs::exists(liveLog()));
    EXPECT_EQ(bytesOf(paths.backup()), bytesOf(paths.live()));
    const fs::path byHand = root / "copied by hand";
    writeBytes(byHand, bytesOf(paths.live()));
    EXPECT_EQ(saveRows(byHand), 2);
}

} // namespace
} // namespace lumenar::test
