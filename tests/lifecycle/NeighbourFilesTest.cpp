// What start-up does with files it finds beside the data file and among the program's own:
// something other than the engine's own file at a name the engine opens beside a data file,
// and the temporary files of writes a killed run never finished. Real encrypted files.
#include "lifecycle/DataUtilities.h"
#include "lifecycle/StartupFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace lumenar::test {
namespace {

namespace fs = std::filesystem;
using lifecycle::StartOutcome;
using ports::MsgIcon;

const std::string kVictimBytes = "a file of the user's that only happens to be linked to\n";

bool isLink(const fs::path& p)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

class NeighbourFilesTest : public StartupTest {
protected:
    // A link at each name the engine opens beside the live file, each to a file of its own.
    std::vector<fs::path> plantLinks(const std::string& round)
    {
        std::vector<fs::path> victims;
        for (std::string_view suffix : store::kSideFileSuffixes) {
            const fs::path victim = root / ("victim-" + round + std::string(suffix));
            writeBytes(victim, kVictimBytes);
            const fs::path side = store::sideFile(paths.live(), suffix);
            std::error_code ignored;
            fs::remove(side, ignored);
            fs::create_symlink(victim, side);
            victims.push_back(victim);
        }
        return victims;
    }

    void expectLinksGoneAndVictimsWhole(const std::vector<fs::path>& victims)
    {
        for (std::string_view suffix : store::kSideFileSuffixes)
            EXPECT_FALSE(isLink(store::sideFile(paths.live(), suffix))) << suffix;
        for (const fs::path& victim : victims)
            EXPECT_TRUE(bytesOf(victim) == kVictimBytes) << victim << " was written";
    }
};

TEST_F(NeighbourFilesTest, linksBesideTheDataFileAreRemovedBeforeEveryOpeningAndWhatTheyPointAtIsNeverWritten)
{
    firstRun();
    const auto atStart = plantLinks("start");

    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(dialogs.messages.empty());
    expectLinksGoneAndVictimsWhole(atStart);
    ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
    ASSERT_TRUE(db.execute("INSERT INTO Save (SaveID, Size) VALUES (2, '32 x 32 Solid / Clear')").ok());

    // Data Backup and Data Utilities open the file again while the program runs. The log
    // itself is the engine's open file meanwhile; the other names are free to plant on.
    lifecycle::DataUtilities tools(db, paths, password);
    for (const char* command : {"backup", "utilities"}) {
        SCOPED_TRACE(command);
        std::vector<fs::path> victims;
        for (std::string_view suffix : {"-shm", "-journal"}) {
            const fs::path victim = root / (std::string(command) + std::string(suffix));
            writeBytes(victim, kVictimBytes);
            const fs::path side = store::sideFile(paths.live(), suffix);
            std::error_code ignored;
            fs::remove(side, ignored);
            fs::create_symlink(victim, side);
            victims.push_back(victim);
        }
        const auto done = std::string(command) == "backup" ? tools.backup() : tools.repairAndCompact();
        ASSERT_TRUE(done.work.ok()) << done.work.error().message;
        ASSERT_TRUE(done.reopen.ok()) << done.reopen.error().message;
        expectLinksGoneAndVictimsWhole(victims);
    }

    ASSERT_TRUE(lifecycle::ShutDown(db, paths, 0).ok());
    expectLinksGoneAndVictimsWhole(atStart);
    store::Database again;
    ASSERT_EQ(start(&again), StartOutcome::ShowMainWindow);
    EXPECT_EQ(count(again, "Save"), 2);
}

TEST_F(NeighbourFilesTest, somethingBesideTheDataFileThatCannotBeRemovedStopsTheStartAndSaysWhat)
{
    firstRun();
    const fs::path log = store::sideFile(paths.live(), "-wal");
    fs::create_directory(log);
    writeBytes(log / "inside", "kept");
    const std::string live = bytesOf(paths.live());
    const std::string backup = bytesOf(paths.backup());

    ASSERT_EQ(start(), StartOutcome::Exit);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The data file cannot be opened: " + log.string()
                  + " is not a file of Lumenar and cannot be removed (Directory not "
                    "empty).\nMove it out of the way and start Lumenar again.");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(bytesOf(paths.live()), live);
    EXPECT_EQ(bytesOf(paths.backup()), backup);
    EXPECT_EQ(bytesOf(log / "inside"), "kept");
}

} // namespace
} // namespace lumenar::test
