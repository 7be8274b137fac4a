// Start-up paths that must not lose rows: a wrong password, damage that opens without an
// error, a layout the window cannot read, a program folder that cannot be written, and
// the damaged-file copies, all on real encrypted files.
#include "lifecycle/StartupFixture.h"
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

// Runs SQL on the closed live file the way another program (or a damaged disk) would.
void alterFile(const fs::path& file, const std::string& sql)
{
    auto db = store::Database::open(file, kPassword);
    ASSERT_TRUE(db.ok()) << db.error().message;
    ASSERT_TRUE(db->execute("BEGIN").ok());
    std::string rest = sql;
    for (size_t end; !rest.empty(); rest.erase(0, end + 1)) {
        end = rest.find(';');
        if (end == std::string::npos)
            end = rest.size();
        const std::string one = rest.substr(0, end);
        if (!one.empty()) {
            ASSERT_TRUE(db->execute(one).ok()) << one;
        }
    }
    ASSERT_TRUE(db->execute("COMMIT").ok());
}

// Overwrites bytes inside a page in the middle of the file: the file still opens, and only
// reading that page shows the damage.
void damageMiddlePage(const fs::path& file)
{
    std::string bytes = bytesOf(file);
    const size_t at = bytes.size() / 2 + 300;
    for (size_t i = at; i < at + 32; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    writeBytes(file, bytes);
    ASSERT_TRUE(store::Database::open(file, kPassword).ok()) << "the damage must not show when the file opens";
}

std::string damagedCopy(const fs::path& folder, int generation)
{
    const fs::path newest = folder / std::string(store::kDamagedCopyName);
    return generation == 0 ? newest.string() : newest.string() + "." + std::to_string(generation);
}

// Every way the backup copy is refreshed from the closed live file.
using Refresh = std::function<base::Result<void>(const lifecycle::DataPaths&)>;
const std::pair<const char*, Refresh> kRefreshes[] = {
    {"clean end",
     [](const lifecycle::DataPaths& p) {
         auto db = store::Database::open(p.live(), kPassword);
         if (!db)
             return base::Result<void>(db.error());
         return lifecycle::ShutDown(*db, p, 3);
     }},
    {"compaction", [](const lifecycle::DataPaths& p) { return lifecycle::CompactDataFile(p, kPassword); }},
    {"backup", [](const lifecycle::DataPaths& p) { return lifecycle::RefreshBackup(p, kPassword); }},
};

// No file of this process may grow past `bytes`, as on a full disk: a write beyond fails
// (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), m_old.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

std::string patternRows(int from, int to)
{
    std::string sql;
    for (int i = from; i < to; ++i)
        sql += "INSERT INTO Patterns (PName, Position) VALUES ('Pattern " + std::to_string(i) + "', "
            + std::to_string(i + 3) + ");";
    return sql;
}

class RecoveryTest : public StartupTest {
protected:
    // Back to a machine that never ran the program, for the next case of a table.
    void reset()
    {
        fs::remove_all(paths.dataFolder);
        fs::remove_all(paths.programFolder);
        fs::create_directories(paths.programFolder);
        settings.values.clear();
        dialogs.messages.clear();
        password = kPassword;
    }

    // A used data file with many rows, its backup from the last clean end, and rows added
    // after that backup, which only the live file holds.
    void usedFileWithNewerRows()
    {
        firstRun();
        alterFile(paths.live(), patternRows(0, 1000));
        ASSERT_TRUE(lifecycle::RefreshBackup(paths, kPassword).ok());
        alterFile(paths.live(), "INSERT INTO Save (SaveID, Size) VALUES (2, 'after the backup')");
    }

    long long saveRows(const fs::path& file)
    {
        auto db = store::Database::open(file, kPassword);
        return db ? count(*db, "Save") : -1;
    }

    fs::path liveLog() const { return store::sideFile(paths.live(), "-wal"); }

    // The size of the live file once its log is written back, found on a copy of both.
    std::uintmax_t sizeWithItsLog()
    {
        const fs::path scratch = root / "scratch";
        fs::copy_file(paths.live(), scratch, fs::copy_options::overwrite_existing);
        fs::copy_file(liveLog(), store::sideFile(scratch, "-wal"), fs::copy_options::overwrite_existing);
        EXPECT_TRUE(store::Database::open(scratch, kPassword).ok());
        const auto size = fs::file_size(scratch);
        fs::remove(scratch);
        return size;
    }
};

TEST_F(RecoveryTest, wrongOrEmptyPasswordChangesNoFileAndSaysSo)
{
    const std::string wrong = "The data file cannot be opened with the password set in the program's settings.\n"
                              "No file has been changed.\n\n"
                              "Set the right password and start Lumenar again. If the password is right, the data file";
    const std::string both = wrong + " and its backup copy are damaged: move them out of the folder "
        + paths.dataFolder.string() + " to start with a new data file.";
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
        EXPECT_EQ(fs::exists(paths.backup()), c.withBackup);
        EXPECT_EQ(fs::exists(paths.live()), c.withLive);
        EXPECT_TRUE(fs::is_empty(paths.programFolder));

        password = kPassword;
        dialogs.messages.clear();
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        EXPECT_EQ(count(db, "Save"), c.withLive ? 2 : 1) << "the rows added after the backup are still there";
    }
}

TEST_F(RecoveryTest, emptyPasswordOnAFreshMachineCreatesNothing)
{
    password = "";
    EXPECT_EQ(start(), StartOutcome::Exit);
    EXPECT_FALSE(fs::exists(paths.dataFolder));
}

TEST_F(RecoveryTest, damageTheOpenDoesNotSeeIsRestoredFromTheBackup)
{
    // The window reads every one of these; each used to pass start-up and then either reach
    // the backup copy at the clean end or stop the window at every start.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"bad page", damageMiddlePage},
        {"no Accounts", [](const fs::path& f) { alterFile(f, "DROP TABLE Accounts"); }},
        {"no Prices", [](const fs::path& f) { alterFile(f, "DROP TABLE Prices"); }},
        {"no Patterns", [](const fs::path& f) { alterFile(f, "DROP TABLE Patterns"); }},
        {"no Save", [](const fs::path& f) { alterFile(f, "DROP VIEW IF EXISTS QryPnl; DROP TABLE Save"); }},
        {"no Patterns.Position",
         [](const fs::path& f) {
             alterFile(f,
                       "ALTER TABLE Patterns RENAME TO Old;"
                       "CREATE TABLE Patterns (PName VARCHAR(20), XSelect SMALLINT);"
                       "INSERT INTO Patterns SELECT PName, XSelect FROM Old; DROP TABLE Old");
         }},
        {"Misc.StrErr of the wrong type",
         [](const fs::path& f) {
             alterFile(f,
                       "ALTER TABLE Misc RENAME TO Old;"
                       "CREATE TABLE Misc (Last VARCHAR(80), TitleA VARCHAR(80), TitleB VARCHAR(80), "
                       "TitleC VARCHAR(80), TitleD VARCHAR(80), VellumorVer VARCHAR(20), PnlPath VARCHAR(250), "
                       "TblNum SMALLINT, CTotalNoTax CURRENCY, CTotalPrice CURRENCY, CTotalLabor CURRENCY, "
                       "CTotalMatLbr CURRENCY, StrErr VARCHAR(1), Sec VARCHAR(80));"
                       "INSERT INTO Misc SELECT * FROM Old; DROP TABLE Old");
         }},
        {"a table named QryPnl", [](const fs::path& f) { alterFile(f, "CREATE TABLE QryPnl (x INTEGER)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        usedFileWithNewerRows();
        c.damage(paths.live());
        const std::string damagedBytes = bytesOf(paths.live());

        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(lifecycle::CheckDataFile(db).ok());
        EXPECT_EQ(count(db, "Save"), 1) << "the backup copy's rows";
        EXPECT_EQ(bytesOf(damagedCopy(paths.programFolder, 0)), damagedBytes);

        // The clean end of the restored file refreshes the backup with a sound file.
        ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
        ASSERT_TRUE(lifecycle::ShutDown(db, paths, 0).ok());
        auto backup = store::Database::open(paths.backup(), kPassword);
        ASSERT_TRUE(backup.ok());
        EXPECT_TRUE(lifecycle::CheckDataFile(*backup).ok());
    }
}

TEST_F(RecoveryTest, noRefreshOfTheBackupCopiesAFileThatFailsTheCheck)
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
TEST_F(RecoveryTest, noRefreshOfTheBackupCopiesAFileWhoseLogCannotBeWrittenBack)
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

TEST_F(RecoveryTest, workInTheLogOfAKilledRunIsKeptAndTheCleanEndWritesItIntoTheFile)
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

// A log left without its file (the file moved away, or a run killed while it discarded
// the file) holds pages of that file: replayed onto the file that takes its place, it
// would mix the two.
TEST_F(RecoveryTest, logLeftWithoutItsLiveFileIsNotReplayedOntoTheFileTakingItsPlace)
{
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
        ASSERT_TRUE(commitThenKill(paths.live(), kPassword,
                                   "INSERT INTO Save (SaveID, Size) VALUES (3, 'in the log'); DELETE FROM Patterns"));
        fs::rename(paths.live(), root / "moved away");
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
        EXPECT_EQ(count(db, "Patterns"), c.soundBackup ? 1003 : 3);
        auto problems = db.integrityCheck();
        ASSERT_TRUE(problems.ok());
        EXPECT_TRUE(problems->empty());
    }
}

TEST_F(RecoveryTest, damagedCopyKeepsTheLogOfTheFileItCopies)
{
    firstRun();
    ASSERT_TRUE(commitThenKill(paths.live(), kPassword, "INSERT INTO Save (SaveID, Size) VALUES (2, 'in the log')"));
    ASSERT_TRUE(lifecycle::KeepDamagedCopy(paths, paths.live()).ok());
    // A later copy of a file without a log moves it down, log and all, and takes no log.
    ASSERT_TRUE(lifecycle::KeepDamagedCopy(paths, paths.backup()).ok());

    const std::string newest = damagedCopy(paths.programFolder, 0);
    const std::string earlier = damagedCopy(paths.programFolder, 1);
    EXPECT_FALSE(fs::exists(newest + "-wal"));
    EXPECT_TRUE(fs::exists(earlier + "-wal"));
    EXPECT_EQ(saveRows(newest), 1);
    EXPECT_EQ(saveRows(earlier), 2);
}

TEST_F(RecoveryTest, earlierDamagedCopiesAreKeptNewestFirst)
{
    firstRun();
    for (char mark = 'a'; mark <= 'g'; ++mark) {
        writeBytes(paths.live(), std::string(8192, mark));
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow) << mark;
    }
    // Seven damaged files: the newest five are kept, "g" the newest.
    for (int g = 0; g <= lifecycle::kEarlierDamagedCopies; ++g)
        EXPECT_EQ(bytesOf(damagedCopy(paths.programFolder, g)), std::string(8192, static_cast<char>('g' - g))) << g;
    EXPECT_FALSE(fs::exists(damagedCopy(paths.programFolder, lifecycle::kEarlierDamagedCopies + 1)));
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
    const std::string keptLine = "The damaged file has been kept as " + kept + ", because the program folder "
        + paths.programFolder.string() + " cannot be written.";

    writeBytes(paths.live(), std::string(8192, 'x'));
    {
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text,
                  "The data file was damaged and has been replaced by its backup copy.\n" + keptLine);
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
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
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
    }
    writeBytes(paths.backup(), std::string(8192, 'B'));

    // After the unclean end the user asks for the backup copy; it does not open.
    dialogs.answers = {MsgAnswer::Cancel, MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_EQ(start(), StartOutcome::Exit);
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_EQ(dialogs.messages[3].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.messages[3].text.substr(0, 10), "Error 3343");
    EXPECT_EQ(saveRows(paths.live()), 2);
}

TEST_F(RecoveryTest, dataFolderIsPrivateToTheUser)
{
    ASSERT_EQ(start(), StartOutcome::ShowMainWindow);
    struct stat st = {};
    ASSERT_EQ(::stat(paths.dataFolder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RecoveryTest, backupPathThatIsAFolderIsReported)
{
    firstRun();
    fs::remove(paths.backup());
    fs::create_directory(paths.backup());

    store::Database db;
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
        EXPECT_EQ(store::toText(*db.scalar("SELECT Last FROM Misc")), "General");
        EXPECT_EQ(store::toText(*db.scalar("SELECT PnlPath FROM Misc")), paths.driveRoot + "Vellumor");
        ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
        // The program dies here.
    }
    dialogs.answers = {MsgAnswer::Retry};
    ASSERT_EQ(start(), StartOutcome::ShowMainWindow);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::RetryCancel);
}

} // namespace
} // namespace lumenar::test
