// Data that another program wrote past the file's own rules, met by start-up as the program
// runs it (the file opened and checked, then read by the window): an odd value is its
// row's problem and the live file stays, and a trigger is removed before anything is
// written. Real encrypted files.
#include "lifecycle/ProgramStartFixture.h"

namespace lumenar::test {
namespace {

namespace fs = std::filesystem;
using lifecycle::StartOutcome;
using ports::MsgIcon;

const std::string kPanel = "48 x 64 Solid / Wave"; // the first saved panel's key

class MendingTest : public ProgramStartTest {};

TEST_F(MendingTest, oddValueIsSetToItsDefaultWithOneMessageNamingTheRowAndTheLiveFileStays)
{
    struct Case {
        const char* name;
        std::string write;
        std::string row;  // as the message names it
        std::string read; // the odd value, read again after the start
        std::string readsAs;
    };
    const std::string price1 = "\"Price List - 1\"";
    const Case cases[] = {
        // Overflowed when multiplied by the quantity while the window priced the saved panels.
        {"panel price 9e18", "UPDATE Save SET PanelPrice = 9000000000000000000 WHERE SaveID = 1",
         "Save \"" + kPanel + "\": PanelPrice", "SELECT PanelPrice FROM Save WHERE SaveID = 1", "0"},
        {"panel price beyond 64 bits", "UPDATE Save SET PanelPrice = 9e22 WHERE SaveID = 1",
         "Save \"" + kPanel + "\": PanelPrice", "SELECT PanelPrice FROM Save WHERE SaveID = 1", "0"},
        {"text in an integer field", "UPDATE Save SET Qty = 'many' WHERE SaveID = 1", "Save \"" + kPanel + "\": Qty",
         "SELECT Qty FROM Save WHERE SaveID = 1", "1"},
        {"huge negative quantity", "UPDATE Save SET Qty = -9e18 WHERE SaveID = 1", "Save \"" + kPanel + "\": Qty",
         "SELECT Qty FROM Save WHERE SaveID = 1", "1"},
        {"two odd fields of one row", "UPDATE Save SET Qty = 40000, Blk88S = 'many' WHERE SaveID = 1",
         "Save \"" + kPanel + "\": Qty, Blk88S", "SELECT Qty || '/' || Blk88S FROM Save WHERE SaveID = 1", "1/0"},
        {"block price 1e300", "UPDATE Prices SET " + price1 + " = 1e300 WHERE Item = '8x8B'",
         "Prices \"8x8B\": Price List - 1", "SELECT " + price1 + " FROM Prices WHERE Item = '8x8B'", "0"},
        {"text in a vent price", "UPDATE Prices SET " + price1 + " = 'cheap' WHERE Item = '16x8V'",
         "Prices \"16x8V\": Price List - 1", "SELECT " + price1 + " FROM Prices WHERE Item = '16x8V'", "0"},
        {"text in a real field", "UPDATE Accounts SET Tax = 'high' WHERE AcctName = 'Price List - 1'",
         "Accounts \"Price List - 1\": Tax", "SELECT Tax FROM Accounts WHERE AcctName = 'Price List - 1'", "0"},
        {"tax rate of 1e30 percent", "UPDATE Accounts SET Tax = 1e30 WHERE AcctName = 'Price List - 1'",
         "Accounts \"Price List - 1\": Tax", "SELECT Tax FROM Accounts WHERE AcctName = 'Price List - 1'", "0"},
        // Negative values no entry field can give: shown and counted, they took from the
        // amount due.
        {"negative quantity", "UPDATE Save SET Qty = -5 WHERE SaveID = 1", "Save \"" + kPanel + "\": Qty",
         "SELECT Qty FROM Save WHERE SaveID = 1", "1"},
        {"negative block count", "UPDATE Save SET Blk88S = -48 WHERE SaveID = 1", "Save \"" + kPanel + "\": Blk88S",
         "SELECT Blk88S FROM Save WHERE SaveID = 1", "0"},
        {"negative panel price and totals",
         "UPDATE Save SET PanelPrice = -25000, TotalTx = -1750, TotalNoTax = -50000, TotalPrice = -51750, "
         "TotalLabor = -800000, TotalMatLbr = -851750, CalcPnlPrc = -25000 WHERE SaveID = 1",
         "Save \"" + kPanel + "\": PanelPrice, TotalTx, TotalNoTax, TotalPrice, TotalLabor, TotalMatLbr, CalcPnlPrc",
         "SELECT PanelPrice || '/' || TotalPrice || '/' || TotalMatLbr || '/' || CalcPnlPrc FROM Save "
         "WHERE SaveID = 1",
         "0/0/0/0"},
        {"negative block price", "UPDATE Prices SET " + price1 + " = -25000 WHERE Item = '8x8B'",
         "Prices \"8x8B\": Price List - 1", "SELECT " + price1 + " FROM Prices WHERE Item = '8x8B'", "0"},
        {"negative tax rate and labor", "UPDATE Accounts SET Tax = -7, Labor = -40 WHERE AcctName = 'Price List - 1'",
         "Accounts \"Price List - 1\": Tax, Labor",
         "SELECT printf('%g/%g', Tax, Labor) FROM Accounts WHERE AcctName = 'Price List - 1'", "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usedFileWithANewerPanel();
        writeBehindTheProgramsBack(paths.live(), c.write);

        ASSERT_EQ(startProgram(), StartOutcome::ShowMainWindow);
        ASSERT_TRUE(form) << "the window reads the file";
        EXPECT_EQ(dialogs.messages.size(), 1u);
        if (!dialogs.messages.empty()) {
            EXPECT_EQ(dialogs.messages[0].text,
                      "Some values in the data file were of the wrong kind or out of range. Lumenar has set them to "
                      "their defaults; the rest of the data file is unchanged.\n\n"
                          + c.row);
            EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
        }
        EXPECT_EQ(store::toText(valueInFile(c.read)), c.readsAs);
        EXPECT_EQ(store::toInt(valueInFile("SELECT COUNT(*) FROM Save")), 3) << "the live file stays";
        EXPECT_TRUE(fs::is_empty(paths.programFolder)) << "nothing was kept as damaged";

        // Mended for good: the next start has nothing to say.
        ASSERT_TRUE(lifecycle::ShutDown(startup->database(), paths, 0).ok());
        dialogs.messages.clear();
        ASSERT_EQ(startProgram(), StartOutcome::ShowMainWindow);
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(MendingTest, triggerOfAnotherProgramIsRemovedBeforeAnythingIsWrittenWithOneMessageNamingIt)
{
    // Both would have run as the start wrote the running flag or as a panel was saved.
    const std::string wipe = "CREATE TRIGGER wipe AFTER UPDATE ON Misc BEGIN DELETE FROM Save; END";
    const std::string refuse =
        "CREATE TRIGGER \"no new panels\" BEFORE INSERT ON Save BEGIN SELECT RAISE(ABORT, 'refused'); END";
    struct Case {
        const char* name;
        std::vector<std::string> triggers;
        std::string message;
    };
    const Case cases[] = {
        {"one",
         {wipe},
         "The data file held a trigger that Lumenar did not make. Lumenar has removed it; the rest of the data "
         "file is unchanged.\n\nTrigger \"wipe\" on Misc"},
        {"two",
         {wipe, refuse},
         "The data file held triggers that Lumenar did not make. Lumenar has removed them; the rest of the data "
         "file is unchanged.\n\nTrigger \"no new panels\" on Save\nTrigger \"wipe\" on Misc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usedFileWithANewerPanel();
        for (const std::string& trigger : c.triggers)
            writeBehindTheProgramsBack(paths.live(), trigger);

        ASSERT_EQ(startProgram(), StartOutcome::ShowMainWindow);
        ASSERT_TRUE(form);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(store::toInt(valueInFile("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")), 0);
        EXPECT_EQ(store::toInt(valueInFile("SELECT COUNT(*) FROM Save")), 3);
        EXPECT_TRUE(startup->database().execute("INSERT INTO Save (SaveID, Size, Position) VALUES (4, 'new', 3)").ok());
        EXPECT_TRUE(fs::is_empty(paths.programFolder)) << "nothing was kept as damaged";

        // The clean end copies the whole file over the backup copy; the next start is quiet.
        ASSERT_TRUE(lifecycle::ShutDown(startup->database(), paths, 0).ok());
        form.reset();
        startup.reset();
        {
            auto backup = store::Database::open(paths.backup(), kPassword);
            ASSERT_TRUE(backup.ok());
            EXPECT_EQ(store::toInt(*backup->scalar("SELECT COUNT(*) FROM Save")), 4);
        }
        dialogs.messages.clear();
        ASSERT_EQ(startProgram(), StartOutcome::ShowMainWindow);
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

} // namespace
} // namespace lumenar::test
