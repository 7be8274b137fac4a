// The check of a file that opens: damage the open does not see, a layout the window cannot
// read and a stored query that never ends are all handled as a damaged file, and the
// backup copy takes its place. Real encrypted files.
#include "lifecycle/DamagedFileFixture.h"
#include "lifecycle/ProgramStartFixture.h"

namespace lumenar::test {
namespace {

namespace fs = std::filesystem;
using lifecycle::StartOutcome;

class DataFileCheckTest : public DamagedFileTest {};
class DataFileCheckAsRunTest : public ProgramStartTest {};

TEST_F(DataFileCheckTest, damageTheOpenDoesNotSeeIsRestoredFromTheBackup)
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

TEST_F(DataFileCheckAsRunTest, storedQueryThatNeverEndsIsDamageAndTheBackupCopyTakesItsPlace)
{
    // Far shorter than the program's limit, so that the stops come quickly.
    statementTimeLimit = std::chrono::milliseconds(300);
    const std::string counting =
        "CREATE VIEW QryPnl AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";
    const std::pair<const char*, std::string> views[] = {
        {"never a row", counting + "SELECT Save.* FROM Save, n WHERE n.i = 0"},
        {"rows for ever", counting + "SELECT Save.* FROM n, Save"},
    };
    for (const auto& [name, view] : views) {
        SCOPED_TRACE(name);
        usedFileWithANewerPanel();
        writeBehindTheProgramsBack(paths.live(), view);
        const std::string damagedBytes = bytesOf(paths.live());

        ASSERT_EQ(startProgram(), StartOutcome::ShowMainWindow);
        EXPECT_TRUE(form);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(bytesOf(paths.programFolder / std::string(store::kDamagedCopyName)), damagedBytes);
        EXPECT_EQ(store::toInt(valueInFile("SELECT COUNT(*) FROM Save")), 2) << "the backup copy's panels";
    }
}

} // namespace
} // namespace lumenar::test
