// Start-up paths that must not lose rows: a wrong password, damage that opens without an
// error, a layout the window cannot read, a program folder that cannot be written, and
// the damaged-file copies, all on real encrypted files.
#include "lifecycle/DamagedFileFixture.h"
#include "support/KilledWriter.h"

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace lumenar::test {
namespace {

namespace fs = std::filesystem;
using lifecycle::StartOutcome;
using ports::MsgAnswer;
using ports::MsgButtons;
using ports::MsgIcon;

// Brings the live file, its backup copy and their logs into a given state on disk, lets start-up
// run, and compares the outcome, the messages shown, the bytes of the files and the rows found.
// Answers are queued in dialogs.answers before the start that will ask for them, and messages pile
// up until a test clears them between starts. A database opened in an inner block is closed at its
// end, so that the next step finds the file free. Files filled with one repeated letter play the
// damaged ones, and the letter shows which file ended up where.
class RecoveryTest : public DamagedFileTest {};

TEST_F(RecoveryTest, wrongOrEmptyPasswordChangesNoFileAndSaysSo)
{
    // Stops in mid-sentence, because the ending depends on the files present: "and its backup copy
    // are damaged" when a backup exists, "is damaged" when only the live file does.
    const std::string wrong = "The data file cannot be opened with the password set in the program's settings.\n"
                              "No file has been changed.\n\n"
                              "Set the right password and start Lumenar again. If the password is right, the data file";
    const std::string both = wrong + " and its backup copy are damaged: move them out of the folder "
        + paths.dataFolder.string() + " to start with a new data file.";
    // withLive and withBackup say which of the two files is still there when the start with the
    // bad password runs.
    struct Case {
        const char* name;
        std::string password;
        bool withLive;
        bool withBackup;
        std::string text;
    };
    const Case cases[] = {
        {"wrong password", "not-the-password", true, true, both},
        {"wrong password, no live file", "not-the-password", false, true, both},
        {"wrong password, no backup", "not-the-password", true, false,
         wrong + " is damaged: move it out of the folder " + paths.dataFolder.string()
             + " to start with a new data file."},
        {"empty password", "", true, true,
         "The data file password in the program's settings is empty.\n"
         "Lumenar cannot open or create the data file without a password."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files are built anew for each case and need the right password, which the end of the
        // previous turn has put back.
        reset();
        usedFileWithNewerRows();
        if (!c.withBackup)
            fs::remove(paths.backup());
        if (!c.withLive)
            fs::remove(paths.live());
        const std::string live = bytesOf(paths.live());
        const std::string backup = bytesOf(paths.backup());

        // Twice: the second start must not undo what the first one left alone.
        password = c.password;
        for (int run = 0; run < 2; ++run) {
            dialogs.messages.clear();
            EXPECT_EQ(start(), StartOutcome::Exit);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, c.text);
            EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
            EXPECT_EQ(dialogs.messages[0].title, "Lumenar");
        }
        EXPECT_EQ(bytesOf(paths.live()), live);
        EXPECT_EQ(bytesOf(paths.backup()), backup);
        // Equal bytes alone do not say whether a file is there, so a file that start-up created or
        // removed is looked for separately.
        EXPECT_EQ(fs::exists(paths.backup()), c.withBackup);
        EXPECT_EQ(fs::exists(paths.live()), c.withLive);
        // No damaged copy may appear here: a password that does not fit must not be handled as
        // damage, which would move the user's file away.
        EXPECT_TRUE(fs::is_empty(paths.programFolder));

        password = kPassword;
        dialogs.messages.clear();
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        // The live file has two saved rows and the backup one. So 2 shows that the live file was
        // kept and opened, and 1 is right only where it was missing and the backup took its place.
        EXPECT_EQ(count(db, "Save"), c.withLive ? 2 : 1) << "the rows added after the backup are still there";
    }
}

// Without a first run there is no data folder yet, so this shows that the empty password is
// refused before even the folder is left behind.
TEST_F(RecoveryTest, emptyPasswordOnAFreshMachineCreatesNothing)
{
    password = "";
    EXPECT_EQ(start(), StartOutcome::Exit);
    EXPECT_FALSE(fs::exists(paths.dataFolder));
}

// A log left without its file (the file moved away, or a run killed while it discarded
// the file) holds pages of that file: replayed onto the file that takes its place, it
// would mix the two.
TEST_F(RecoveryTest, logLeftWithoutItsLiveFileIsNotReplayedOntoTheFileTakingItsPlace)
{
    // soundBackup chooses which file takes the empty place: the backup copy, or a new file made
    // after the damaged backup is discarded.
    struct Case {
        const char* name;
        bool soundBackup;
        long long saveRows;
    };
    const Case cases[] = {{"backup copy put in place", true, 1}, {"new file after both were discarded", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        usedFileWithNewerRows();
        // Both statements leave a mark that a replay would show: one more row in Save, and no rows
        // at all in Patterns.
        ASSERT_TRUE(commitThenKill(paths.live(), kPassword,
                                   "INSERT INTO Save (SaveID, Size) VALUES (3, 'in the log'); DELETE FROM Patterns"));
        // Only the data file itself is moved. Its log stays behind under the live file's name,
        // where the engine would look for it on the next opening.
        fs::rename(paths.live(), root / "moved away");
        // With no live file and an unreadable backup, start-up asks whether to discard. Yes ends
        // that run, and only the start after it makes the new file, so the old log has to be dealt
        // with across two starts.
        if (!c.soundBackup) {
            writeBytes(paths.backup(), std::string(8192, 'B'));
            dialogs.answers = {MsgAnswer::Yes};
            ASSERT_EQ(start(), StartOutcome::Exit);
            ASSERT_EQ(dialogs.lastText(), "Restart Lumenar to create a new database.");
            dialogs.messages.clear();
        }

        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(count(db, "Save"), c.saveRows);
        // The numbers tell the sources apart: 1003 patterns come from the backup, 3 from a new
        // file, and 0 would mean that the log's DELETE had been replayed.
        EXPECT_EQ(count(db, "Patterns"), c.soundBackup ? 1003 : 3);
        // Pages of two files could be mixed without changing the counts above. ok() only says that
        // the check ran; the empty list says that it found nothing.
        auto problems = db.integrityCheck();
        ASSERT_TRUE(problems.ok());
        EXPECT_TRUE(problems->empty());
    }
}

TEST_F(RecoveryTest, damagedCopyKeepsTheLogOfTheFileItCopies)
{
    firstRun();
    // The writer is killed after its commit, so row 2 is in the log and has not been brought into
    // the data file.
    ASSERT_TRUE(commitThenKill(paths.live(), kPassword, "INSERT INTO Save (SaveID, Size) VALUES (2, 'in the log')"));
    ASSERT_TRUE(lifecycle::KeepDamagedCopy(paths, paths.live()).ok());
    // A later copy of a file without a log moves it down, log and all, and takes no log.
    ASSERT_TRUE(lifecycle::KeepDamagedCopy(paths, paths.backup()).ok());

    const std::string newest = damagedCopy(paths.programFolder, 0);
    const std::string earlier = damagedCopy(paths.programFolder, 1);
    // The logs are looked for before any rows are counted, since closing the last connection to a
    // database normally merges its log and deletes it.
    EXPECT_FALSE(fs::exists(newest + "-wal"));
    EXPECT_TRUE(fs::exists(earlier + "-wal"));
    EXPECT_EQ(saveRows(newest), 1);
    // One row is in the copied file and the second only in its log, so 2 proves that the log moved
    // down with its copy and still belongs to it.
    EXPECT_EQ(saveRows(earlier), 2);
}

TEST_F(RecoveryTest, earlierDamagedCopiesAreKeptNewestFirst)
{
    firstRun();
    // Each turn damages the live file with its own letter and lets start-up restore the backup.
    // The database closes at the end of the turn, before the next letter overwrites the file, and
    // markRunning is not called, so no turn looks like an unclean end.
    for (char mark = 'a'; mark <= 'g'; ++mark) {
        writeBytes(paths.live(), std::string(8192, mark));
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow) << mark;
    }
    // Seven damaged files: the newest five are kept, "g" the newest.
    for (int g = 0; g <= lifecycle::kEarlierDamagedCopies; ++g)
        EXPECT_EQ(bytesOf(damagedCopy(paths.programFolder, g)), std::string(8192, static_cast<char>('g' - g))) << g;
    // Copy 0 is "g", copy 1 "f" and so on. With a limit of 4 earlier copies the last one is "c",
    // and "a" and "b" have dropped off the end.
    EXPECT_FALSE(fs::exists(damagedCopy(paths.programFolder, lifecycle::kEarlierDamagedCopies + 1)));
    // Counting the folder's entries also catches a copy or log left under some other name.
    EXPECT_EQ(std::distance(fs::directory_iterator(paths.programFolder), fs::directory_iterator()),
              lifecycle::kEarlierDamagedCopies + 1);
}

TEST_F(RecoveryTest, programFolderThatCannotBeWrittenKeepsTheDamagedFileBesideTheDataFile)
{
    usedFileWithNewerRows();
    // A folder below a plain file cannot be created or written, not even by root.
    writeBytes(root / "not-a-folder", "x");
    paths.programFolder = root / "not-a-folder" / "program";
    const std::string kept = damagedCopy(paths.dataFolder, 0);
    // Built after programFolder has been changed, so that the line names the folder that cannot be
    // written.
    const std::string keptLine = "The damaged file has been kept as " + kept + ", because the program folder "
        + paths.programFolder.string() + " cannot be written.";

    writeBytes(paths.live(), std::string(8192, 'x'));
    {
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        // A restore with a writable program folder shows no message. This one does, because the
        // damaged file is not where it would otherwise be kept.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text,
                  "The data file was damaged and has been replaced by its backup copy.\n" + keptLine);
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
        // The backup's single row: the newer one was only in the live file, now overwritten.
        EXPECT_EQ(count(db, "Save"), 1);
        EXPECT_EQ(bytesOf(kept), std::string(8192, 'x'));
    }

    // Both copies damaged: the discard keeps them beside the data file too, and the next
    // start makes a new file instead of stopping on "in use by another program".
    writeBytes(paths.live(), std::string(8192, 'L'));
    writeBytes(paths.backup(), std::string(8192, 'B'));
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes};
    EXPECT_EQ(start(), StartOutcome::Exit);
    EXPECT_EQ(dialogs.lastText(), "Restart Lumenar to create a new database.\n\n" + keptLine);
    // The discard puts the backup aside first and the live file last. The earlier "x" therefore
    // moves from 0 to 2, "B" ends at 1 and "L", the newest, at 0.
    EXPECT_EQ(bytesOf(damagedCopy(paths.dataFolder, 0)), std::string(8192, 'L'));
    EXPECT_EQ(bytesOf(damagedCopy(paths.dataFolder, 1)), std::string(8192, 'B'));
    EXPECT_EQ(bytesOf(damagedCopy(paths.dataFolder, 2)), std::string(8192, 'x'));

    dialogs.messages.clear();
    EXPECT_EQ(start(), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RecoveryTest, damagedBackupNeverTakesTheHealthyLiveFilesPlace)
{
    usedFileWithNewerRows();
    {
        // Marked as running and closed without ShutDown, the file looks to the next start like one
        // from a run that died.
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
    }
    writeBytes(paths.backup(), std::string(8192, 'B'));

    // After the unclean end the user asks for the backup copy; it does not open.
    dialogs.answers = {MsgAnswer::Cancel, MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_EQ(start(), StartOutcome::Exit);
    // Four messages for three answers: the notice that a backup will be used asks nothing. Cancel
    // declines to run again as is, Yes picks the backup, and No refuses the discard offered once
    // the backup fails to open.
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_EQ(dialogs.messages[3].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.messages[3].text.substr(0, 10), "Error 3343");
    // Both rows are still in the live file, so the failed attempt with the backup has not cost the
    // newer one.
    EXPECT_EQ(saveRows(paths.live()), 2);
}

TEST_F(RecoveryTest, dataFolderIsPrivateToTheUser)
{
    ASSERT_EQ(start(), StartOutcome::ShowMainWindow);
    struct stat st = {};
    ASSERT_EQ(::stat(paths.dataFolder.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode; 0700 leaves the group and others no access
    // at all.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RecoveryTest, backupPathThatIsAFolderIsReported)
{
    firstRun();
    fs::remove(paths.backup());
    fs::create_directory(paths.backup());

    store::Database db;
    // The live file is sound, so a backup that cannot be refreshed brings a warning but does not
    // stop the start.
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The backup copy of the data file cannot be kept: " + paths.backup().string()
                  + " is not a file.\n"
                    "Move it out of the way so that Lumenar can refresh the backup copy "
                    "again.");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(count(db, "Save"), 1);
}

TEST_F(RecoveryTest, miscTableWithoutItsRowGetsItBackSoTheRunningFlagWorks)
{
    firstRun();
    alterFile(paths.live(), "DELETE FROM Misc");
    {
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        EXPECT_EQ(count(db, "Misc"), 1);
        // The row comes back with start values, not as an empty one.
        EXPECT_EQ(store::toText(*db.scalar("SELECT Last FROM Misc")), "General");
        EXPECT_EQ(store::toText(*db.scalar("SELECT PnlPath FROM Misc")), paths.driveRoot + "Vellumor");
        ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
        // The program dies here.
    }
    dialogs.answers = {MsgAnswer::Retry};
    ASSERT_EQ(start(), StartOutcome::ShowMainWindow);
    // An UPDATE on an empty table succeeds without storing anything, so markRunning returning ok
    // proves little. That this start asks about the unclean end shows that the flag was really
    // written.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::RetryCancel);
}

TEST_F(RecoveryTest, damagedLiveFileIsReplacedByTheBackupAndKeptAsTheDamagedCopy)
{
    firstRun();
    const std::string garbage(8192, 'x');
    writeBytes(paths.live(), garbage);

    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(count(db, "Save"), 1);
    // The row counts of several tables show that the whole backup came back, not just a file that
    // opens.
    EXPECT_EQ(count(db, "Prices"), 166);
    EXPECT_EQ(count(db, "Accounts"), 20);
    EXPECT_EQ(bytesOf(paths.damagedCopy()), garbage);
}

TEST_F(RecoveryTest, uncleanEndChoosingTheBackupRestoresItAndKeepsTheLiveFile)
{
    firstRun();
    {
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
        // Added after the last clean end, so this row is in the live file only and tells it from
        // the backup.
        ASSERT_TRUE(db.execute("INSERT INTO Save (SaveID, Size) VALUES (2, 'after the backup')").ok());
    }
    dialogs.answers = {MsgAnswer::Cancel, MsgAnswer::Yes};
    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The last time Lumenar was opened it did not close properly.\n"
              "If the program ended unexpectedly, there may be an error in the database file.\n\n"
              "Click Retry to run the program again.\n"
              "If the problem persists, click Cancel the next time this message appears.");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.messages[1].text,
              "\nTry using the backup copy of the database first.\n"
              "If the problem persists, a new database file will have to be created.\n\n"
              "YES = Use backup copy\nNO = Create a new database file");
    EXPECT_EQ(dialogs.messages[1].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.messages[1].buttons, MsgButtons::YesNoCancel);
    // Cancel as default means that a hasty Enter neither replaces nor discards the live file.
    EXPECT_EQ(dialogs.messages[1].defaultButton, MsgAnswer::Cancel);
    EXPECT_EQ(dialogs.messages[2].text,
              "A backup database will be used.  If this file is damaged, a new one will be created.");
    EXPECT_EQ(dialogs.messages[2].icon, MsgIcon::Information);
    EXPECT_EQ(count(db, "Save"), 1) << "the backup copy from the last clean end";
    // The live file was not damaged, only passed over, and it holds the one copy of row 2.
    EXPECT_TRUE(fs::exists(paths.damagedCopy())) << "the replaced live file is kept";
}

TEST_F(RecoveryTest, fileInUseElsewhereIsLeftAloneAndReported)
{
    firstRun();
    // Held open until the test ends; this second connection is what makes the file count as in
    // use.
    auto other = store::Database::open(paths.live(), kPassword);
    ASSERT_TRUE(other.ok());
    // Read after the other connection is open, so that a change made by that opening is not blamed
    // on start-up.
    const std::string before = bytesOf(paths.live());

    EXPECT_EQ(start(), StartOutcome::Exit);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Error 70\n\nThe database file is in use by another program.\n"
              "Close the opened file "
                  + paths.live().string());
    EXPECT_EQ(bytesOf(paths.live()), before);
    // A file in use must not be taken for a damaged one, which would be copied away and replaced.
    EXPECT_FALSE(fs::exists(paths.damagedCopy()));
}

TEST_F(RecoveryTest, bothCopiesDamagedOffersToDiscardAndThenStartsAfresh)
{
    firstRun();
    writeBytes(paths.live(), std::string(4096, 'L'));
    writeBytes(paths.backup(), std::string(4096, 'B'));

    // No must leave both files as they are, so that the second start below meets the same damage
    // and asks again.
    dialogs.answers = {MsgAnswer::No};
    EXPECT_EQ(start(), StartOutcome::Exit);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Error 3343 file is encrypted or is not a database\n\n"
              "An Unexpected database error has occured while loading.\n"
              "Do you want to delete the current database?\n"
              "All of the information in the damaged database will be lost. ");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(bytesOf(paths.live()), std::string(4096, 'L'));
    EXPECT_EQ(bytesOf(paths.backup()), std::string(4096, 'B'));

    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes};
    EXPECT_EQ(start(), StartOutcome::Exit);
    EXPECT_EQ(dialogs.lastText(), "Restart Lumenar to create a new database.");
    EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Information);
    // The discard leaves this mark in the settings, and the start that makes the new file turns it
    // back to "1".
    EXPECT_EQ(shw(), "100");
    EXPECT_FALSE(fs::exists(paths.live()));
    EXPECT_FALSE(fs::exists(paths.backup()));
    // Despite the warning that everything will be lost, the discarded file is still kept as a
    // damaged copy.
    EXPECT_TRUE(fs::exists(paths.damagedCopy()));

    // The next start expects the missing file: a new one without any question.
    dialogs.messages.clear();
    EXPECT_EQ(start(), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(shw(), "1");
}

TEST_F(RecoveryTest, uncleanEndAnswersOtherThanTheBackupKeepTheFileOrDiscardIt)
{
    const std::string lost = "All of the information in the damaged database will be lost. \nDo you want to continue?";
    struct Case {
        const char* name;
        std::vector<MsgAnswer> answers;
        StartOutcome outcome;
        bool discarded;
    };
    // The cases share one data file, so the one that discards it has to come last: a case after it
    // would start on a new file without the saved row expected below.
    const Case cases[] = {
        {"Cancel", {MsgAnswer::Cancel, MsgAnswer::Cancel}, StartOutcome::ShowMainWindow, false},
        {"No, then No", {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::No}, StartOutcome::ShowMainWindow, false},
        {"No, then Yes", {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes}, StartOutcome::Exit, true},
    };
    firstRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            store::Database db;
            ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
            // Sets up the unclean end; the block then closes the file without ShutDown.
            ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
        }
        dialogs.messages.clear();
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        store::Database db;
        EXPECT_EQ(start(&db), c.outcome);
        // Each answer belongs to one question, and a discard adds the closing notice to restart:
        // Cancel gives 2 messages, No then No gives 3, No then Yes gives 3 + 1 = 4.
        ASSERT_EQ(dialogs.messages.size(), c.answers.size() + (c.discarded ? 1 : 0));
        if (c.answers.size() == 3) {
            EXPECT_EQ(dialogs.messages[2].text, lost);
            EXPECT_EQ(dialogs.messages[2].icon, MsgIcon::Warning);
            // The question before a loss defaults to No, so that discarding takes a deliberate
            // Yes.
            EXPECT_EQ(dialogs.messages[2].defaultButton, MsgAnswer::No);
        }
        EXPECT_EQ(fs::exists(paths.live()), !c.discarded);
        if (!c.discarded) {
            EXPECT_EQ(count(db, "Save"), 1);
            // A clean end takes back the running mark. Without it the first start of the next case
            // would already ask about an unclean end.
            ASSERT_TRUE(lifecycle::ShutDown(db, paths, 0).ok());
        }
    }
}

} // namespace
} // namespace lumenar::test
