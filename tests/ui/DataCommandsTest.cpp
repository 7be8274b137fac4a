// Data Utilities and Data Backup on a real data file: the file is closed, worked on and
// opened again in the same object, and the window goes on where it was: the list, its
// highlight and the current panel's saved record, which the next re-pricing refreshes.
#include "store/Schema.h"
#include "support/FormFixture.h"
#include "support/Quantities.h"

#include <fstream>
#include <iterator>

namespace lumenar::test {
namespace {

using ui::ControlId;
namespace fs = std::filesystem;

// Runs the two data commands, from button and menu alike, against a real database file and
// compares messages, file contents and window state before and after. The common path saves two
// panels, makes the older one current, runs a command and then changes the quantity, which reaches
// the saved record only if the file was reopened and the window still knows its record. The
// failing cases damage the file or its surroundings first and check that the old backup keeps its
// exact bytes. Data Utilities can run once per session, whether it succeeds or not, while Data
// Backup can be repeated.
constexpr const char* kNotice = "This utility will repair and compact the database file.\n"
                                "Use this if the program seems to be running slowly or ends unexpectedly.\n\n"
                                "Note: Data Utilities can only be used once per session.";
constexpr const char* kSupport = "\n\nPlease contact Orvane Software technical support for help.";
constexpr ui::MenuItemId kUtilitiesLine{ui::MenuId::MnuCalc_0, 3};
constexpr ui::MenuItemId kBackupLine{ui::MenuId::MnuCalc_0, 4};

std::string bytesOf(const fs::path& file)
{
    // Binary mode keeps line-end translation out, so that two backups can be compared byte for
    // byte.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The length test has to come first: the sizes are unsigned, and a text shorter than the
    // ending would make the subtraction wrap round.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class DataCommandsTest : public FormFixture {
protected:
    const lifecycle::DataPaths& paths() { return dataUtilities.paths(); }

    std::vector<std::string> lines() { return form.control(ControlId::SList).items; }

    void savePanel(std::string_view width, std::string_view height)
    {
        // Clears the panel before, so that the digits typed by solve do not join those of an
        // earlier size.
        form.click(ControlId::CmdCalc_1); // clear
        solve(width, height);
        click(ControlId::CmdList_1);
    }

    // Two saved panels; the older one, on the second line, typed again: it is the current
    // panel, its line highlighted.
    void twoPanelsTheSecondCurrent()
    {
        savePanel("32", "32");
        savePanel("48", "64");
        form.click(ControlId::CmdCalc_1);
        solve("32", "32");
        ASSERT_EQ(form.control(ControlId::SList).selected, 1);
    }

    // The current panel's saved record is current: a new quantity on the keypad reaches it
    // and its line.
    void expectQuantityReachesTheSavedRecord()
    {
        keypad("5");
        ASSERT_NE(test::digitsOf(s().LblQty), "1");
        const auto qty = db.scalar("SELECT Qty FROM Save WHERE Size = ?1", {s().PanelKey});
        ASSERT_TRUE(qty.ok());
        EXPECT_EQ(store::toText(*qty), test::digitsOf(s().LblQty));
        EXPECT_EQ(lines().at(1), test::digitsOf(s().LblQty) + " - " + s().PanelKey);
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& m : dialogs.messages)
            out.push_back(m.text);
        return out;
    }

    void expectUtilitiesSpent()
    {
        EXPECT_FALSE(form.control(ControlId::CmdOpt_3).enabled);
        EXPECT_FALSE(form.menuItem(kUtilitiesLine).visible);
        EXPECT_TRUE(form.control(ControlId::CmdOpt_4).enabled);
        EXPECT_TRUE(form.menuItem(kBackupLine).visible);
        // Neither the button nor the menu line runs it again.
        const auto shown = dialogs.messages.size();
        // A run would at least show its notice, so an unchanged message count means that neither
        // way in started anything.
        click(ControlId::CmdOpt_3);
        form.menuClick(kUtilitiesLine);
        EXPECT_EQ(dialogs.messages.size(), shown);
    }
};

TEST_F(DataCommandsTest, dataUtilitiesCompactsAFileOfAnySizeAndTheWindowGoesOn)
{
    twoPanelsTheSecondCurrent();
    const auto listBefore = lines();
    // Space freed inside the file: far below the start-up threshold, it is still given back.
    ASSERT_TRUE(db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "INSERT INTO Patterns (PName, Position) SELECT 'Filler ' || i, 30000 FROM n")
                    .ok());
    ASSERT_TRUE(db.execute("DELETE FROM Patterns WHERE PName LIKE 'Filler %'").ok());
    // Brings the filler's pages into the main file before it is measured. Deleting the rows leaves
    // free pages inside the file, and those are what the compaction has to give back.
    ASSERT_TRUE(db.checkpoint().ok());
    const auto sizeBefore = fs::file_size(paths().live());
    std::vector<bool> busy;
    dataUtilities.setBusyPointer([&](bool on) { busy.push_back(on); });

    click(ControlId::CmdOpt_3);

    EXPECT_EQ(texts(), (std::vector<std::string>{kNotice, "Data Utilities completed"}));
    for (const auto& m : dialogs.messages)
        EXPECT_EQ(m.icon, ports::MsgIcon::Information);
    // One pair of calls: the busy pointer goes on once and is taken off again.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_LT(fs::file_size(paths().live()), sizeBefore);
    // The compacted copy is built beside the live file and must not stay behind.
    EXPECT_FALSE(fs::exists(paths().compactTarget()));
    EXPECT_EQ(form.focus(), ControlId::CmdSum_1);
    EXPECT_FALSE(form.endRequested());

    EXPECT_EQ(lines(), listBefore);
    EXPECT_EQ(form.control(ControlId::SList).selected, 1);
    expectQuantityReachesTheSavedRecord();
    expectUtilitiesSpent();
}

TEST_F(DataCommandsTest, dataUtilitiesThatFailsStillReopensAndIsSpent)
{
    twoPanelsTheSecondCurrent();
    // Something the compaction cannot clear out of its target's place.
    fs::create_directories(paths().compactTarget() / "in the way");
    const std::string backup = bytesOf(paths().backup());

    form.menuClick(kUtilitiesLine);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, kNotice);
    const ports::Message& failed = dialogs.messages[1];
    EXPECT_EQ(failed.icon, ports::MsgIcon::Warning);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the word Error.
    EXPECT_EQ(failed.text.rfind("Error ", 0), 0u) << failed.text;
    EXPECT_NE(failed.text.find("  "), std::string::npos) << failed.text;
    EXPECT_TRUE(endsWith(failed.text, std::string("\nCannot repair / compact the database.") + kSupport))
        << failed.text;
    EXPECT_EQ(bytesOf(paths().backup()), backup);
    EXPECT_EQ(form.focus(), ControlId::CmdSum_1);
    EXPECT_FALSE(form.endRequested());

    EXPECT_EQ(form.control(ControlId::SList).selected, 1);
    expectQuantityReachesTheSavedRecord();
    // The single use is spent by the failed run too, while the backup command stays available.
    expectUtilitiesSpent();
}

TEST_F(DataCommandsTest, dataBackupCopiesTheFileAnyNumberOfTimes)
{
    auto savedInBackup = [&] {
        auto backup = store::Database::open(paths().backup(), kTestKey);
        EXPECT_TRUE(backup.ok());
        // The backup is opened on its own, apart from the window's database. The -1 is no possible
        // row count, so a backup that cannot be opened fails the comparison as well.
        return backup ? store::toInt(*backup->scalar("SELECT COUNT(*) FROM Save")) : -1;
    };
    // A backup exists before the command is first used, with no saved panels in it. The counts 2
    // and 3 below therefore come from the two runs.
    ASSERT_EQ(savedInBackup(), 0);
    twoPanelsTheSecondCurrent();

    click(ControlId::CmdOpt_4);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Backup completed"}));
    EXPECT_EQ(dialogs.messages[0].icon, ports::MsgIcon::Information);
    EXPECT_EQ(savedInBackup(), 2);
    EXPECT_EQ(form.focus(), ControlId::CmdSum_1);
    EXPECT_EQ(form.control(ControlId::SList).selected, 1);
    expectQuantityReachesTheSavedRecord();

    savePanel("40", "40");
    form.menuClick(kBackupLine);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Backup completed", "Backup completed"}));
    EXPECT_EQ(savedInBackup(), 3);
    EXPECT_TRUE(form.control(ControlId::CmdOpt_4).enabled);
}

TEST_F(DataCommandsTest, dataBackupOfAFileThatFailsTheCheckKeepsTheOldBackup)
{
    twoPanelsTheSecondCurrent();
    // The file can still be opened, but a table that the check expects is gone. The copy must be
    // refused, or the damaged file would replace the good backup.
    ASSERT_TRUE(db.execute("DROP TABLE Accounts").ok());
    const std::string backup = bytesOf(paths().backup());

    click(ControlId::CmdOpt_4);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ports::Message& failed = dialogs.messages[0];
    EXPECT_EQ(failed.icon, ports::MsgIcon::Warning);
    EXPECT_EQ(failed.text.rfind("Error ", 0), 0u) << failed.text;
    EXPECT_NE(failed.text.find("Accounts"), std::string::npos) << failed.text;
    EXPECT_TRUE(endsWith(failed.text, std::string("\nCannot copy the database file to its backup copy.") + kSupport))
        << failed.text;
    EXPECT_EQ(bytesOf(paths().backup()), backup);
    EXPECT_FALSE(form.endRequested());
    // The Save table was not touched, so the window goes on working with its record after the
    // refused copy.
    expectQuantityReachesTheSavedRecord();
}

// With the live file gone the window cannot go on: the user is told and the program ends.
// The next start takes the backup copy.
TEST_F(DataCommandsTest, aFileThatCannotBeOpenedAgainEndsTheProgram)
{
    twoPanelsTheSecondCurrent();
    const std::string backup = bytesOf(paths().backup());
    fs::remove(paths().live());

    click(ControlId::CmdOpt_4);

    // Two failures in order: first the copy, as there is no live file to read, then the reopening.
    // The second one is what ends the program; a failed copy alone does not.
    ASSERT_EQ(dialogs.messages.size(), 2u) << dialogs.lastText();
    EXPECT_TRUE(endsWith(dialogs.messages[0].text,
                         "Cannot copy the database file to its backup copy." + std::string(kSupport)));
    const ports::Message& end = dialogs.messages[1];
    EXPECT_EQ(end.icon, ports::MsgIcon::Warning);
    EXPECT_EQ(end.text.rfind("Error ", 0), 0u) << end.text;
    EXPECT_NE(end.text.find("\nThe database file cannot be opened again.\n\nLumenar will close now."),
              std::string::npos)
        << end.text;
    EXPECT_TRUE(form.endRequested());
    // The database stays closed and no empty file is passed off as the user's data.
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(bytesOf(paths().backup()), backup);
}

} // namespace
} // namespace lumenar::test
