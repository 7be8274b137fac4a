// The prices pane on a real data file: loading the chosen list into the price fields, the
// pricing option box, and the vent-price editor writing many vent prices at once.
#include "pricing/VentClasses.h"
#include "store/Schema.h"
#include "support/DataFile.h"
#include "support/FormFixture.h"

namespace lumenar::test {
namespace {

using ui::ControlId;

// Writes prices and terms straight into the Prices and Accounts tables, has the form load them by
// choosing a list, and compares fields with the file in both directions. The form does not notice
// a direct write by itself: the list must be chosen while another one is shown, so several tests
// switch away and back. The file keeps prices as whole ten-thousandths of a dollar, so 25000 shows
// as $2.50. Lists count from 0 in the code and from 1 in column names and captions. The vent-price
// editor works on marked entries of one vent class and writes when its save button is clicked.
class PricesPaneTest : public FormFixture {
protected:
    // The quotes are needed because the column name holds blanks and a hyphen. It is joined into
    // the SQL since a bound parameter can stand for a value but not for a column name.
    static std::string column(int list) { return "\"Price List - " + std::to_string(list + 1) + "\""; }

    // Changes an existing row only: an UPDATE that matches no item still succeeds, so a misspelt
    // item shows up later as a wrong price, not here.
    void setPrice(const std::string& item, int list, std::int64_t tenThousandths)
    {
        ASSERT_TRUE(
            db.execute("UPDATE Prices SET " + column(list) + " = ?1 WHERE Item = ?2", {tenThousandths, item}).ok());
    }

    // A failed query or a NULL gives nullopt, which differs from a stored 0, so comparing with 0
    // also proves that a value is there.
    std::optional<std::int64_t> price(const std::string& item, int list)
    {
        auto v = db.scalar("SELECT " + column(list) + " FROM Prices WHERE Item = ?1", {item});
        if (!v || store::isNull(*v))
            return std::nullopt;
        return store::toInt(*v);
    }

    std::string text(ControlId id) { return form.control(id).text; }

    void openPricesPane()
    {
        form.click(ControlId::CmdCalc_3);
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(form.control(ControlId::FrmTool_5).visible);
    }

    // Clicks the list entry showing `size`.
    void clickEntry(const std::string& size)
    {
        const auto& items = form.control(ControlId::List1).items;
        for (size_t i = 0; i < items.size(); ++i) {
            // Entries are compared in their displayed form: "6x8" is listed as "  6x8", with two
            // leading blanks.
            if (items[i] == pricing::ventListEntry(size)) {
                // Choosing an entry toggles its mark, so calling this twice for one size takes the
                // mark off again.
                form.comboSelect(ControlId::List1, static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no entry " << size;
    }
};

TEST_F(PricesPaneTest, choosingTheListAlreadyShownReloadsNothing)
{
    setPrice("8x8B", 0, 25000);
    form.comboSelect(ControlId::CmbPrice, 0);
    // The file already holds 25000, but the field keeps the old text because no load took place.
    EXPECT_EQ(text(ControlId::TxtPrice_0), "$0.00") << "list 1 is shown already";

    setPrice("8x8B", 1, 31000);
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_2, 1});
    EXPECT_EQ(text(ControlId::TxtPrice_0), "$3.10");
    EXPECT_EQ(form.control(ControlId::CmdCalc_4).text, "&Price List #2");
    form.comboSelect(ControlId::CmbPrice, 0);
    // List 2 was shown in between, so this choice does load, and the price written at the start
    // appears.
    EXPECT_EQ(text(ControlId::TxtPrice_0), "$2.50");
}

TEST_F(PricesPaneTest, aListLoadsItsPricesTermsAndOptionAndTheBoxStoresItsOwn)
{
    ASSERT_TRUE(db.execute("UPDATE Accounts SET Tax = 7.25, Labor = 1234.5, Include = 1 WHERE AcctName = ?1",
                           {std::string("Price List - 3")})
                    .ok());
    // 19999 is $1.9999, which the field rounds to $2.00.
    setPrice("4x8B", 2, 19999);
    openPricesPane();
    form.comboSelect(ControlId::CmbPrice, 2);

    EXPECT_EQ(text(ControlId::TxtPrice_3), "$2.00");
    EXPECT_EQ(text(ControlId::TxtTax), "7.25%");
    EXPECT_EQ(text(ControlId::TxtLabor), "$1,234.50");
    EXPECT_TRUE(form.control(ControlId::ChkVentInc).checked);
    EXPECT_FALSE(form.control(ControlId::ImgVent_0).visible) << "the box hides the vent picture";
    EXPECT_EQ(form.focus(), ControlId::TxtPrice_0) << "the chooser hands on to the first price";
    // The invoice's hints show the fields as they stand, also while a rate is typed.
    auto hint = [&](ControlId id) { return form.control(id).tooltip; };
    EXPECT_EQ(hint(ControlId::LblInv_7), " 7.25% Tax Rate ");
    EXPECT_EQ(hint(ControlId::LblInv_9), " $1,234.50 Labor per panel ");
    form.setFocus(ControlId::TxtTax);
    form.editText(ControlId::TxtTax, "7.5");
    // While the rate is being typed the hint repeats the raw text, without a percent sign; leaving
    // the field formats it and the sign returns.
    EXPECT_EQ(hint(ControlId::LblInv_7), " 7.5 Tax Rate ");
    EXPECT_EQ(hint(ControlId::LblAmt_1), " 7.5 Tax Rate ");
    form.setFocus(ControlId::TxtPrice_0);
    EXPECT_EQ(hint(ControlId::LblInv_7), " 7.5% Tax Rate ");

    // Back to a list with option 0 and no terms; the box follows the list.
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_2, 0});
    EXPECT_FALSE(form.control(ControlId::ChkVentInc).checked);
    EXPECT_EQ(text(ControlId::TxtTax), "0%");
    EXPECT_EQ(text(ControlId::TxtLabor), "$0.00");

    // The vent picture toggles the box, which stores the option of the chosen list only.
    form.mouseDown(ControlId::ImgVent_0);
    EXPECT_TRUE(form.control(ControlId::ChkVentInc).checked);
    auto include = [&](const char* list) {
        return store::toInt(*db.scalar("SELECT Include FROM Accounts WHERE AcctName = ?1", {std::string(list)}));
    };
    EXPECT_EQ(include("Price List - 1"), 1);
    // List 3 keeps the 1 it was given at the start; list 1 had 0 until the picture was pressed.
    EXPECT_EQ(include("Price List - 3"), 1);
    form.click(ControlId::ChkVentInc);
    EXPECT_EQ(include("Price List - 1"), 0);
}

TEST_F(PricesPaneTest, aRefusedStoreOfTheOptionIsShown)
{
    // The trigger aborts only updates that name the Include column, so the failure hits the
    // storing of the option and its text can be looked for in the message.
    ASSERT_TRUE(db.execute("CREATE TRIGGER refuse BEFORE UPDATE OF Include ON Accounts "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .ok());
    openPricesPane();
    dialogs.messages.clear();
    form.click(ControlId::ChkVentInc);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("refused"), std::string::npos);
    // The refused update leaves the stored option at 0.
    EXPECT_EQ(store::toInt(*db.scalar("SELECT Include FROM Accounts WHERE AcctName = 'Price List - 1'")), 0);
}

TEST_F(PricesPaneTest, ventPriceShowsOnlyForAVentedPanelAndAMissingVentRowIsAdded)
{
    setPrice("24x16V", 1, 500000);
    solve("48", "64");
    selectVent("24x16");
    ASSERT_EQ(s().PricedVent, "24x16");
    form.comboSelect(ControlId::CmbPrice, 1);
    EXPECT_EQ(text(ControlId::TxtPrice_4), "$50.00");

    form.comboSelect(ControlId::CmbVent, 0);
    // List 1 must be left and chosen again, because choosing the list already shown would not load
    // the vent price anew.
    form.comboSelect(ControlId::CmbPrice, 0);
    form.comboSelect(ControlId::CmbPrice, 1);
    EXPECT_EQ(text(ControlId::TxtPrice_4), "$0.00") << "a solid panel has no vent price";

    selectVent("24x16");
    // The panel is vented again by now, so the next load looks for this row and finds it gone.
    ASSERT_TRUE(db.execute("DELETE FROM Prices WHERE Item = '24x16V'").ok());
    form.comboSelect(ControlId::CmbPrice, 0);
    EXPECT_EQ(text(ControlId::TxtPrice_4), "$0.00");
    for (int list : {0, 7, 19})
        EXPECT_EQ(price("24x16V", list), 0) << "the new row prices the vent 0 in every list";
}

TEST_F(PricesPaneTest, aDataFileFailureWhileLoadingWarnsAndEndsTheProgram)
{
    ASSERT_TRUE(db.execute("DROP TABLE Accounts").ok());
    // Any list other than the shown one would do: the load has to run to meet the dropped table.
    form.comboSelect(ControlId::CmbPrice, 4);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, ports::MsgIcon::Warning);
    EXPECT_EQ(dialogs.messages[0].title, "Lumenar");
    // Looks for the fixed closing text only, so the wording of the database error in front of it
    // may vary.
    EXPECT_NE(dialogs.messages[0].text.find(
                  "\n\nAn Unexpected Error has occured.  Restart the program to correct this problem."),
              std::string::npos);
    EXPECT_TRUE(form.endRequested());
}

TEST_F(PricesPaneTest, togglingEntriesCountsThemAndTheLastOneOffClearsThePrice)
{
    setPrice("6x8V", 0, 123400);
    openPricesPane();
    form.click(ControlId::OptVent_1);
    EXPECT_EQ(form.control(ControlId::LblVentP).text, "1  Block Vent");
    EXPECT_EQ(form.control(ControlId::List1).items, (std::vector<std::string>{"  6x6", "  6x8", "  8x6", "  8x8"}));

    clickEntry("6x8");
    // One marked entry shows its own price: 123400 is $12.34.
    EXPECT_EQ(text(ControlId::TxtVPrice), "$12.34");
    EXPECT_TRUE(form.control(ControlId::CmdCalc_9).enabled);
    EXPECT_EQ(form.control(ControlId::CmdCalc_9).backColor, ui::kButtonColor);
    clickEntry("8x8");
    // Marking a second entry drops the single price, and the count goes to 2.
    EXPECT_EQ(text(ControlId::TxtVPrice), "$0.00");
    EXPECT_EQ(text(ControlId::Label1_17), "2");
    clickEntry("6x8");
    EXPECT_EQ(text(ControlId::Label1_17), "1");
    // Saving stays possible as long as one entry is marked; it is disabled when the count reaches
    // 0.
    EXPECT_TRUE(form.control(ControlId::CmdCalc_9).enabled);
    clickEntry("8x8");
    EXPECT_EQ(text(ControlId::Label1_17), "0");
    EXPECT_EQ(text(ControlId::TxtVPrice), "$0.00");
    EXPECT_FALSE(form.control(ControlId::CmdCalc_9).enabled);
    EXPECT_EQ(form.control(ControlId::CmdCalc_9).backColor, ui::kWindowColor);
    EXPECT_EQ(form.focus(), ControlId::TxtVPrice);

    // A change of list cancels an edit in progress.
    clickEntry("6x6");
    form.comboSelect(ControlId::CmbPrice, 3);
    EXPECT_FALSE(form.control(ControlId::CmdCalc_9).enabled);
    // One mark for each of the four sizes in this class, every one cleared.
    EXPECT_EQ(form.control(ControlId::List1).marked, std::vector<bool>(4, false));
    EXPECT_EQ(text(ControlId::Label1_17), "0");
}

TEST_F(PricesPaneTest, closingAboutCancelsTheEditAndReturnsToTheVentPrice)
{
    openPricesPane();
    // Marks an entry first, so that there is an edit for the closing of About to cancel.
    clickEntry("6x12");
    form.AboutCommand();
    form.CloseAbout();
    EXPECT_FALSE(form.control(ControlId::CmdCalc_9).enabled);
    EXPECT_EQ(text(ControlId::Label1_17), "0");
    EXPECT_EQ(form.focus(), ControlId::TxtVPrice);
}

TEST_F(PricesPaneTest, selectAllShowsTheCommonPriceAndSaveWritesTheWholeClass)
{
    const auto& sizes = pricing::ventClasses()[1].sizes; // the two-block class, chosen at start
    // Gives the class one common price, $9.90, which selecting everything can then show.
    for (const auto& size : sizes)
        setPrice(size + "V", 0, 99000);
    openPricesPane();
    form.click(ControlId::CmdCalc_10);
    EXPECT_EQ(text(ControlId::TxtVPrice), "$9.90");
    EXPECT_EQ(text(ControlId::Label1_17), std::to_string(sizes.size()));

    form.click(ControlId::CmdCalc_11);
    // A single size at $9.80 is enough to make the class differ, and the price then shows as $0.00
    // instead of one of the two.
    setPrice("16x8V", 0, 98000);
    form.click(ControlId::CmdCalc_10);
    EXPECT_EQ(text(ControlId::TxtVPrice), "$0.00") << "the class's prices differ";

    form.pricesPane().setVentPriceText("$25.00");
    form.click(ControlId::CmdCalc_9);
    EXPECT_EQ(text(ControlId::TxtVPrice), "$0.00");
    EXPECT_FALSE(form.control(ControlId::CmdCalc_9).enabled);
    // After saving, the editor is back at rest: no marks, no price, the first entry selected.
    EXPECT_EQ(form.control(ControlId::List1).marked, std::vector<bool>(sizes.size(), false));
    EXPECT_EQ(form.control(ControlId::List1).selected, 0);

    // The prices are in the file, in the chosen list only.
    db.close();
    auto reopened = store::Database::open(dir / std::string(store::kLiveFileName), kTestKey);
    ASSERT_TRUE(reopened.ok());
    db = std::move(*reopened);
    for (const auto& size : sizes) {
        // $25.00 is stored as 250000 for every size, also for the one that differed before.
        EXPECT_EQ(price(size + "V", 0), 250000) << size;
        EXPECT_EQ(price(size + "V", 1), 0) << size;
    }
}

TEST_F(PricesPaneTest, savingTheCurrentVentShowsItsNewPrice)
{
    solve("48", "64");
    selectVent("24x16");
    openPricesPane();
    // Opening the pane after the vent is chosen brings up that vent's class, so both sizes clicked
    // below are in the list.
    EXPECT_EQ(form.optVent(), 5) << "the class of the panel's vent";
    clickEntry("24x16");
    clickEntry("20x16");
    form.pricesPane().setVentPriceText("$40.00");
    form.click(ControlId::CmdCalc_9);
    // The panel's own vent price follows the save at once, without choosing the list again; the
    // other marked size is checked in the file.
    EXPECT_EQ(text(ControlId::TxtPrice_4), "$40.00");
    EXPECT_EQ(price("20x16V", 0), 400000);
}

} // namespace
} // namespace lumenar::test
