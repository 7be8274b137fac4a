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

TEST_F(NeighbourFilesTest, leftoverTempFilesOfKilledWritesGoAtTheNextStartAndNothingLikeThem)
{
    firstRun();
    const fs::path textFiles = paths.programFolder / "TextFiles";
    fs::create_directories(textFiles / "older");
    const fs::path victim = root / "victim";
    writeBytes(victim, kVictimBytes);

    const fs::path data = paths.dataFolder;
    const fs::path program = paths.programFolder;
    const std::vector<fs::path> leftovers = {
        data / "quarvex.010.Ab3dE6fG.tmp",
        data / "quarvex.010.Ab3dE6fG.tmp-journal",
        data / "quarvex.000.00000000.tmp",
        data / "quarvex.111.zzzzzzzz.tmp",
        data / "quarvex.111.zzzzzzzz.tmp-journal",
        data / "quarvex.111.zzzzzzzz.tmp-wal",
        data / "quarvex.00x.new.a1b2c3d4.tmp",
        program / "quarvex.00x.new.a1b2c3d4.tmp",
        program / "quarvex.00x.new-wal.a1b2c3d4.tmp",
        program / "Patterns.txt.Q9w8e7r6.tmp",
        program / "Comments.txt.Q9w8e7r6.tmp",
        textFiles / "Bob Brown.wri.k3Lm9PqZ.tmp",
        textFiles / "Bob Brown.pdf.k3Lm9PqZ.tmp",
        textFiles / "Estimate.PDF.k3Lm9PqZ.tmp",
    };
    const std::vector<fs::path> alike = {
        data / "quarvex.010.Ab3dE6f.tmp",    // seven characters
        data / "quarvex.010.Ab3dE6fGh.tmp",  // nine
        data / "quarvex.010.Ab3d-6fG.tmp",   // not a letter or digit
        data / "quarvex.010.Ab3dE6fG.tmp.1", // another name
        data / "quarvex.010.Ab3dE6fG.temp",
        data / "notes.txt.Ab3dE6fG.tmp",
        data / "quarvex.010",
        data / "quarvex.000",
        program / "Patterns.txt",
        program / "Patterns.txt.Ab3dE6fG.tmp-journal", // the engine never writes there
        program / "Invoice.wri.Ab3dE6fG.tmp",          // text invoices are kept in TextFiles
        textFiles / "Bob Brown.wri",
        textFiles / "Bob Brown.doc.k3Lm9PqZ.tmp",
        textFiles / ".wri.k3Lm9PqZ.tmp",
        textFiles / "older" / "Bob Brown.wri.k3Lm9PqZ.tmp", // below the folder
    };
    for (const auto& p : leftovers)
        writeBytes(p, "left by a killed write");
    for (const auto& p : alike)
        if (!fs::exists(p))
            writeBytes(p, "the user's");
    // Not files: a link (and what it points at) and a folder under the program's own names.
    fs::create_symlink(victim, data / "quarvex.010.LinkLink.tmp");
    fs::create_symlink(victim, textFiles / "Bob Brown.wri.LinkLink.tmp");
    fs::create_directory(data / "quarvex.000.Folder00.tmp");
    // A file of another user, when the test may give one away.
    const fs::path foreign = textFiles / "Bob Brown.wri.Others00.tmp";
    const bool canGiveAway = ::geteuid() == 0;
    if (canGiveAway) {
        writeBytes(foreign, "another user's");
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }

    store::Database db;
    ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
    EXPECT_TRUE(dialogs.messages.empty());
    for (const auto& p : leftovers)
        EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
    for (const auto& p : alike)
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(isLink(data / "quarvex.010.LinkLink.tmp"));
    EXPECT_TRUE(isLink(textFiles / "Bob Brown.wri.LinkLink.tmp"));
    EXPECT_EQ(bytesOf(victim), kVictimBytes);
    EXPECT_TRUE(fs::is_directory(data / "quarvex.000.Folder00.tmp"));
    if (canGiveAway) {
        EXPECT_TRUE(fs::exists(foreign));
    }
    EXPECT_EQ(count(db, "Save"), 1);
}

} // namespace
} // namespace lumenar::test
