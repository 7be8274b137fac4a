// Start-up and shut-down on real encrypted files in a temporary data folder.
#include "lifecycle/StartupFixture.h"

#include <csignal>

#include <sys/resource.h>

namespace lumenar::test {
namespace {

namespace fs = std::filesystem;
using lifecycle::StartOutcome;
using ports::MsgAnswer;
using ports::MsgButtons;
using ports::MsgIcon;

// Two starts share the fixture's settings: the first sets SHW to "1", and the second must then
// stay silent. The 4 given to ShutDown comes back as Last in Misc, which shows that the second
// start opened the same file.
TEST_F(StartupTest, firstStartCreatesBothFilesShowsTheNoticeOnceAndRemembersIt)
{
    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(fs::exists(paths.live()));
    EXPECT_TRUE(fs::exists(paths.backup()));
    EXPECT_EQ(screen.startMsgShownCount, 1);
    EXPECT_FALSE(screen.startMsg);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, lifecycle::Startup::disclaimerText());
    EXPECT_EQ(shw(), "1");
    EXPECT_EQ(count(db, "Prices"), 166);
    ASSERT_TRUE(lifecycle::ShutDown(db, paths, 4).ok());

    dialogs.messages.clear();
    store::Database again;
    ASSERT_EQ(start(&again), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(dialogs.messages.empty()) << "the notice is shown once";
    auto last = again.scalar("SELECT Last FROM Misc");
    EXPECT_EQ(store::toText(*last), "4");
}

// The one Save row was added by firstRun, so counting it tells a restored file from a newly
// created one.
TEST_F(StartupTest, missingLiveFileIsRestoredFromTheBackupSilently)
{
    firstRun();
    fs::remove(paths.live());
    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(count(db, "Save"), 1);
}

// The fixture's settings outlive firstRun, so SHW still marks the program as used when both files
// are gone. That separates this case from a first start, where files are created without a
// question.
TEST_F(StartupTest, bothFilesMissingAfterUseAsksAndCancelWritesNothing)
{
    firstRun();
    fs::remove(paths.live());
    fs::remove(paths.backup());

    dialogs.answers = {MsgAnswer::Cancel};
    EXPECT_EQ(start(), StartOutcome::Exit);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              paths.live().string()
                  + "\n\nThe database file is not in the correct folder.\n"
                    "Move the file to the specified folder or click OK to create a new file.");
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
    // The refused start leaves the data folder itself in place but puts nothing into it.
    EXPECT_TRUE(fs::is_empty(paths.dataFolder));

    // OK, then Yes: a new file, without the first-start notice.
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Ok, MsgAnswer::Yes};
    EXPECT_EQ(start(), StartOutcome::ShowMainWindow);
    // Exactly two messages, the two questions: a third would be the first-start notice.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text,
              "All of the information in the missing database will be lost. \nDo you want to continue?");
    EXPECT_TRUE(fs::exists(paths.live()));
}

TEST_F(StartupTest, uncleanEndAsksOnceAndRetryKeepsCommittedWork)
{
    firstRun();
    {
        // This db goes out of scope without ShutDown, so the mark set by markRunning stays in the
        // file for the next start to find.
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
        ASSERT_TRUE(db.execute("INSERT INTO Save (SaveID, Size) VALUES (2, '32 x 16 Solid / Wave')").ok());
        // The program dies here: no shut-down.
    }
    dialogs.answers = {MsgAnswer::Retry};
    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::RetryCancel);
    // The first sentence is 59 characters long; the text after it is left unchecked.
    EXPECT_EQ(dialogs.messages[0].text.substr(0, 59), "The last time Lumenar was opened it did not close properly.");
    EXPECT_EQ(count(db, "Save"), 2);
    // The clean end takes the running mark away again, which is why the start below asks nothing.
    ASSERT_TRUE(lifecycle::ShutDown(db, paths, 0).ok());

    dialogs.messages.clear();
    ASSERT_EQ(start(), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartupTest, compactionStartsAboveFourMebibytesAndKeepsEveryRow)
{
    // The limit is 4 x 1024 x 1024 = 4194304 bytes and is inclusive: a file of exactly that size
    // is compacted, one byte less is not.
    EXPECT_FALSE(lifecycle::needsCompaction(4194303));
    EXPECT_TRUE(lifecycle::needsCompaction(4194304));

    firstRun();
    {
        auto db = store::Database::open(paths.live(), kPassword);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->execute("CREATE TABLE Ballast (b BLOB)").ok());
        // 80 blobs of 65536 bytes come to 5242880, well above the limit.
        for (int i = 0; i < 80; ++i)
            ASSERT_TRUE(db->execute("INSERT INTO Ballast VALUES (zeroblob(65536))").ok());
        // Deleted rows leave free pages behind in the file, so it stays large while holding
        // little. The size assertion below makes sure of that before the start is tested.
        ASSERT_TRUE(db->execute("DELETE FROM Ballast").ok());
    }
    ASSERT_GT(fs::file_size(paths.live()), 4194304u);

    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    EXPECT_LT(fs::file_size(paths.live()), 4194304u);
    EXPECT_EQ(count(db, "Save"), 1);
    EXPECT_EQ(count(db, "Prices"), 166);
    EXPECT_FALSE(fs::exists(paths.compactTarget()));
    // Closed before the bytes are compared, because an open connection can have changes in its log
    // that the file does not hold yet.
    db.close();
    EXPECT_EQ(bytesOf(paths.live()), bytesOf(paths.backup()));
}

// The blobs stay in this file, so its real content is just under the limit, and padding brings it
// to the exact sizes on either side.
TEST_F(StartupTest, compactionThresholdOnRealFilesOfExactSize)
{
    firstRun();
    {
        auto db = store::Database::open(paths.live(), kPassword);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->execute("CREATE TABLE Ballast (b BLOB)").ok());
        // 60 x 65536 = 3932160 bytes, which leaves 262143 bytes below 4194303 for the other
        // tables.
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(db->execute("INSERT INTO Ballast VALUES (zeroblob(65536))").ok());
    }
    // Also keeps size - data.size() below from wrapping around, as both are unsigned.
    ASSERT_LT(fs::file_size(paths.live()), 4194303u);
    const std::string data = bytesOf(paths.live());
    // Bytes past the file's last page are not read by the engine; they only set the size.
    for (std::uintmax_t size : {std::uintmax_t(4194303), std::uintmax_t(4194304)}) {
        SCOPED_TRACE(size);
        // Each round pads the saved bytes, not the file the round before left behind, so the
        // rounds do not affect each other.
        writeBytes(paths.live(), data + std::string(size - data.size(), '\0'));
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        EXPECT_EQ(count(db, "Save"), 1);
        db.close();
        if (size == 4194303) {
            EXPECT_EQ(fs::file_size(paths.live()), size) << "not compacted";
        } else {
            // Less than data.size() + 1 means no larger than the unpadded file: the padding is
            // gone, though the blobs are still there.
            EXPECT_LT(fs::file_size(paths.live()), data.size() + 1) << "compacted";
        }
    }
}

TEST_F(StartupTest, dataFileThatCannotBeCreatedIsReportedAndEndsTheStart)
{
    // A file-size limit makes the writes of the new file fail (75, a file access error),
    // even for root.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
    // error that start-up can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without privileges.
    rlimit small{4096, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is kept and checked later: the limit applies to the whole process, so it is
    // lifted before any check can write output.
    const StartOutcome outcome = start();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(outcome, StartOutcome::Exit);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "75 Cannot create the database file.\n\n"
              "Please contact Orvane Software technical support for help.");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.messages[0].title, "Lumenar");
    // No partly written file may stay behind, or the next start would find a live file.
    EXPECT_FALSE(fs::exists(paths.live()));
    EXPECT_FALSE(screen.startMsg);
}

TEST_F(StartupTest, newDataFileWhoseBackupCannotBeMadeIsReportedAndTheStartGoesOn)
{
    // A folder with a file in it where the backup's log belongs cannot be cleared away,
    // so the first copy of the new file fails.
    fs::create_directories(paths.dataFolder / "quarvex.000-wal");
    writeBytes(paths.dataFolder / "quarvex.000-wal" / "keep", "x");

    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(fs::exists(paths.live()));
    EXPECT_FALSE(fs::exists(paths.backup()));
    // The order matters: the warning about the backup comes first, then the first-start notice,
    // which the failed copy does not suppress.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text,
              "75 cannot delete " + (paths.dataFolder / "quarvex.000-wal").string()
                  + ": Directory not empty\n\n"
                    "The backup copy of the new data file could not be made. Lumenar goes on with the data "
                    "file and makes the backup copy when it is closed.");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.messages[0].title, "Lumenar");
    EXPECT_EQ(dialogs.messages[1].text, lifecycle::Startup::disclaimerText());

    // With the obstacle gone, the clean end makes the backup.
    fs::remove_all(paths.dataFolder / "quarvex.000-wal");
    ASSERT_TRUE(lifecycle::ShutDown(db, paths, 0).ok());
    EXPECT_TRUE(fs::is_regular_file(paths.backup()));
}

TEST_F(StartupTest, dataFolderThatCannotBeMadeIsAnUnexpectedErrorNotAFileInUse)
{
    writeBytes(root / "not-a-folder", "x");
    // A plain file stands where a parent folder is needed, so the data folder cannot be made. The
    // error names that parent, not the Lumenar folder below it.
    paths.dataFolder = root / "not-a-folder" / "Lumenar";
    EXPECT_EQ(start(), StartOutcome::Exit);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "75 cannot create " + (root / "not-a-folder").string()
                  + ": Not a directory\n\nAn Unexpected Error has occured while loading.");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
}

TEST_F(StartupTest, programInTheRootFolderRefusesToRun)
{
    paths.programFolder = "/";
    EXPECT_EQ(start(), StartOutcome::Exit);
    EXPECT_EQ(dialogs.lastText(), "This program must be in a folder to run.");
    // SetUp does not make the data folder, so its absence shows that the refusal comes before
    // start-up creates anything.
    EXPECT_FALSE(fs::exists(paths.dataFolder));
}

} // namespace
} // namespace lumenar::test
