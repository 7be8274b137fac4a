// The invoice pane and the save button on a real data file: saving the current panel,
// the list's lines, opening a saved panel again and deleting it.
#include "support/FormFixture.h"
#include "support/Quantities.h"

#include <algorithm>
#include <cctype>

namespace lumenar::test {
namespace {

using ui::ControlId;

// Drives the invoice pane through the form and checks both what the pane shows and what the Save
// table holds. A panel is typed on the keypad, priced and saved as a record; the list, the
// invoice-list menu and the totals are then read from the form, and db is queried for the stored
// values. CmdList_1 saves the current panel or, once that panel is saved, deletes it, so the order
// of clears, solves and clicks matters. A new panel goes to the top of the list, already checked.
// The parameterised test at the end re-prices the saved current panel in several ways and watches
// the invoice totals.
class InvoicePaneTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // Cleared after the base set-up, so a test starts with no queued answer and supplies the
        // ones its own dialogs need.
        dialogs.answers.clear();
    }

    // Returns a copy, so a list taken before a move can still be compared with the list after it.
    std::vector<std::string> lines() { return form.control(ControlId::SList).items; }

    // Types a new panel on the keypad and saves it with the save button.
    void savePanel(std::string_view width, std::string_view height)
    {
        form.click(ControlId::CmdCalc_1); // clear
        solve(width, height);
        // The same button deletes a panel that is already saved, so two calls in one test need
        // different sizes; repeating a size would remove the first record.
        click(ControlId::CmdList_1);
    }
};

TEST_F(InvoicePaneTest, savePanelThenOpenItAgainWithItsPriceAndQuantity)
{
    form.click(ControlId::CmdCalc_3);
    typePrice(ControlId::TxtPrice_0, "2.5");
    solve("48", "64");
    keypad("3");
    typePrice(ControlId::TxtPanel, "500");
    const std::string key = s().PanelKey;
    click(ControlId::CmdList_1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"3 - " + key}));
    EXPECT_EQ(form.control(ControlId::SList).marked, (std::vector<bool>{true}));
    EXPECT_EQ(form.control(ControlId::CmdList_1).text, "&Delete Pnl");
    EXPECT_EQ(store::toInt(*db.scalar("SELECT PanelPrice FROM Save")), 5'000'000);
    EXPECT_EQ(store::toInt(*db.scalar("SELECT CalcPnlPrc FROM Save")), 1'200'000);
    EXPECT_EQ(store::toInt(*db.scalar("SELECT TotalNoTax FROM Save")), 15'000'000);

    // Typing the same panel again finds it saved and highlights its line.
    form.click(ControlId::CmdCalc_1);
    solve("48", "64");
    EXPECT_EQ(s().PanelKey, key);
    EXPECT_EQ(form.control(ControlId::SList).selected, 0);
    EXPECT_EQ(test::digitsOf(s().LblQty), "3");

    // Another panel, then the saved one again from the invoice-list menu.
    form.click(ControlId::CmdCalc_1); // clear
    solve("32", "32");
    EXPECT_EQ(form.control(ControlId::CmdList_1).text, "Sa&ve Panel");
    click(ControlId::CmdList_2);
    const auto& menu = form.menu(ui::MenuId::MnuCalc_5);
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[2].caption, "      &New List      X");
    form.menuClick({ui::MenuId::MnuCalc_5, 0});
    EXPECT_EQ(s().PanelKey, key);
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_EQ(s().LblSize[1], "64");
    EXPECT_EQ(test::digitsOf(s().LblQty), "3");
    EXPECT_EQ(form.control(ControlId::TxtPanel).text, "$500");
    EXPECT_TRUE(form.control(ControlId::ImgRfresh).visible) << "the list would price it $120";
    EXPECT_EQ(form.control(ControlId::CmdList_1).text, "&Delete Pnl");

    // Re-pricing the saved current panel refreshes its record.
    keypad("W"); // width
    form.calculator().setLblQty(test::qty("4"));
    EXPECT_EQ(store::toInt(*db.scalar("SELECT Qty FROM Save")), 4);
    EXPECT_EQ(lines(), (std::vector<std::string>{"4 - " + key}));

    // The save button now deletes it; the first deletion asks whether to ask.
    dialogs.answers = {ports::MsgAnswer::No};
    click(ControlId::CmdList_1);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(form.control(ControlId::CmdList_1).text, "Sa&ve Panel");
    EXPECT_EQ(store::toInt(*db.scalar("SELECT COUNT(*) FROM Save")), 0);
}

TEST_F(InvoicePaneTest, aSavedPanelWithABadPatternNameIsDeletedWhenOpened)
{
    savePanel("48", "64");
    savePanel("32", "32");
    ASSERT_EQ(lines().size(), 2u);
    // Changes the stored record directly, since the form is not the way to get a slash into a
    // pattern name; the loaded list still has its line to open.
    ASSERT_TRUE(db.execute("UPDATE Save SET FPattern = 'Clear/Wave' WHERE FSize = '48 x 64'").ok());
    form.click(ControlId::CmdCalc_1);
    click(ControlId::CmdList_0); // the invoice pane
    form.comboSelect(ControlId::SList, 1);
    form.doubleClick(ControlId::SList);
    // Stops the test here if no message came, because back() on an empty vector is undefined.
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text,
              "The pattern 'Clear/Wave' that this panel was saved with is not a valid "
              "pattern name.\n\nThis panel cannot be opened.\n");
    EXPECT_EQ(lines().size(), 1u);
    // The panel left over is the 32 x 32 one, and it must hold position 0 so that the stored order
    // starts at the top of the list.
    EXPECT_EQ(store::toInt(*db.scalar("SELECT Position FROM Save")), 0);
}

// The pattern check reads the Patterns table and may add to it: a refusal of either is
// shown in the usual "number message" form, and the panel stays closed.
class OpeningWithAFailingPatternTable : public InvoicePaneTest {
protected:
    void openSavedPanelAfter(const std::string& sql, std::deque<ports::MsgAnswer> answers, const std::string& says)
    {
        savePanel("48", "64");
        const std::string key = s().PanelKey;
        ASSERT_TRUE(db.execute("UPDATE Save SET FPattern = 'Mosaic'").ok());
        ASSERT_TRUE(db.execute(sql).ok());
        form.click(ControlId::CmdCalc_1);
        click(ControlId::CmdList_0); // the invoice pane
        dialogs.messages.clear();
        dialogs.answers = std::move(answers);
        form.comboSelect(ControlId::SList, 0);
        form.doubleClick(ControlId::SList);
        ASSERT_FALSE(dialogs.messages.empty());
        const auto& shown = dialogs.messages.back();
        EXPECT_EQ(shown.icon, ports::MsgIcon::Warning);
        EXPECT_EQ(shown.title, "Lumenar");
        const auto number = shown.text.substr(0, shown.text.find(' '));
        EXPECT_TRUE(!number.empty() && std::all_of(number.begin(), number.end(), ::isdigit)) << shown.text;
        EXPECT_NE(shown.text.find(says), std::string::npos) << shown.text;
        EXPECT_NE(s().PanelKey, key) << "the panel is not opened";
    }
};

TEST_F(OpeningWithAFailingPatternTable, namesThatCannotBeReadAreShown)
{
    openSavedPanelAfter("ALTER TABLE Patterns RENAME TO Elsewhere", {}, "Patterns");
}

TEST_F(OpeningWithAFailingPatternTable, aNameThatCannotBeAddedIsShown)
{
    openSavedPanelAfter("CREATE TRIGGER refuse BEFORE INSERT ON Patterns BEGIN SELECT RAISE(ABORT, 'refused'); END",
                        {ports::MsgAnswer::Yes}, "refused");
}

TEST_F(InvoicePaneTest, listButtonsMoveCheckAndBreakDown)
{
    savePanel("48", "64");
    savePanel("32", "32");
    click(ControlId::CmdList_0);
    const auto before = lines();
    // Unchecking a line also selects it, and the move button below relies on that selection to
    // know which line to move.
    form.itemChecked(ControlId::SList, 1, false);
    EXPECT_EQ(form.control(ControlId::SList).marked, (std::vector<bool>{true, false}));
    EXPECT_EQ(form.control(ControlId::SList).selected, 1);
    click(ControlId::CmdInv_3); // move up
    EXPECT_EQ(lines(), (std::vector<std::string>{before[1], before[0]}));
    EXPECT_EQ(form.control(ControlId::SList).marked, (std::vector<bool>{false, true}));
    click(ControlId::CmdInv_5); // select all
    EXPECT_EQ(form.control(ControlId::SList).marked, (std::vector<bool>{true, true}));

    form.comboSelect(ControlId::SList, 0);
    click(ControlId::CmdInv_15);
    const auto& breakdown = form.menu(ui::MenuId::MnuCalc_4);
    EXPECT_EQ(breakdown.items[0].caption, "- 48 x 64 / Solid");
    // The price is $0.00 because this test types no block price.
    EXPECT_EQ(breakdown.items[2].caption, "- 1 @ $0.00/ea");
    EXPECT_EQ(form.takeMenuRequest()->menu, ui::MenuId::MnuCalc_4);

    // X clears the checked panels, as " Clear List " does.
    form.itemChecked(ControlId::SList, 1, false);
    dialogs.answers = {ports::MsgAnswer::No};
    form.setFocus(ControlId::CmdSum_1);
    form.keyDown({ui::Key::Letter, 'X'});
    EXPECT_EQ(lines().size(), 1u);

    click(ControlId::CmdInv_14); // expand
    EXPECT_EQ(form.control(ControlId::SList).width, 3200);
    EXPECT_FALSE(form.control(ControlId::CmdInv_13).tabStop);
}

TEST_F(InvoicePaneTest, invoiceListMenuLinesOpenTheirPanelOrStartANewList)
{
    const ui::MenuId list = ui::MenuId::MnuCalc_5;
    click(ControlId::CmdList_2);
    // Gives the calculator a size to lose: if the empty list's line opened or cleared anything,
    // the width would no longer read 24.
    solve("24", "24");
    form.menuClick({list, 0});
    EXPECT_EQ(s().LblSize[0], "24") << "\"Invoice List Empty\" opens nothing";

    savePanel("48", "64");
    savePanel("32", "32");
    // Empties the current panel, so the sizes read below can come only from the menu lines that
    // are clicked.
    form.click(ControlId::CmdCalc_1);
    click(ControlId::CmdList_2);
    ASSERT_EQ(form.menu(list).items.size(), 4u);
    // The panel saved last stands first.
    form.menuClick({list, 1});
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_EQ(form.control(ControlId::SList).selected, 1);
    form.menuClick({list, 0});
    EXPECT_EQ(s().LblSize[0], "32");

    dialogs.answers = {ports::MsgAnswer::No};
    form.menuClick({list, 3});
    EXPECT_TRUE(lines().empty());
}

TEST_F(InvoicePaneTest, totalsOfTheCheckedPanelsWithLaborAndDeposit)
{
    form.click(ControlId::CmdCalc_3);
    typePrice(ControlId::TxtPrice_0, "2.5");
    typePrice(ControlId::TxtTax, "6");
    typePrice(ControlId::TxtLabor, "40");
    solve("48", "64"); // 48 blocks: $120
    click(ControlId::CmdList_1);
    form.click(ControlId::CmdCalc_1);
    solve("32", "32"); // 16 blocks: $40
    click(ControlId::CmdList_1);
    click(ControlId::CmdList_0);
    auto text = [&](ControlId id) { return form.control(id).text; };
    // Two checked panels: $120 + $40 = $160 of material, 6% tax on it is $9.60, together $169.60.
    // Labor is 2 x $40 = $80 and is added after the tax, giving $249.60.
    EXPECT_EQ(text(ControlId::LblAmt_0), "$160.00 ");
    EXPECT_EQ(text(ControlId::LblAmt_1), "$9.60 ");
    EXPECT_EQ(text(ControlId::LblAmt_2), "$169.60 ");
    EXPECT_EQ(text(ControlId::TxtLbr), "$80.00");
    EXPECT_EQ(text(ControlId::LblAmtx), "$249.60 ");
    EXPECT_EQ(text(ControlId::LblInv_12), "   Qty - 2  Windows");

    // The deposit is subtracted from the final amount, which may go below zero: $249.60 - $300 =
    // -$50.40.
    typePrice(ControlId::TxtDeposit, "300");
    EXPECT_EQ(text(ControlId::TxtDeposit), "$300.00");
    EXPECT_EQ(text(ControlId::LblAmtx), "-$50.40 ");
    EXPECT_EQ(form.control(ControlId::LblAmtx).foreColor, 0x000000C0u);

    // Over the limit: the line's name in the message, the amount before it comes back.
    typePrice(ControlId::TxtDeposit, "20000000");
    EXPECT_EQ(dialogs.lastText(), "Deposit price cannot be over $19,999,999.99");
    EXPECT_EQ(text(ControlId::TxtDeposit), "$300.00");

    form.itemChecked(ControlId::SList, 0, false);
    EXPECT_EQ(text(ControlId::LblAmt_0), "$120.00 ");
    // With nothing checked the typed deposit is dropped as well; otherwise the final amount would
    // be -$300 instead of zero.
    click(ControlId::CmdInv_6); // unselect all
    EXPECT_EQ(text(ControlId::LblInv_12), "None Selected");
    EXPECT_EQ(text(ControlId::TxtDeposit), "$0.00");
    EXPECT_EQ(text(ControlId::LblAmtx), "$0.00 ");
}

// A totals step can run while an amount is still being typed (a line checked without the
// focus moving): it counts the typed text to the cent, and the field keeps what was typed
// unless the step sets it itself, as the labor sum does.
TEST_F(InvoicePaneTest, aTotalsStepWhileAnAmountIsTypedCountsItsTextToTheCent)
{
    form.click(ControlId::CmdCalc_3);
    typePrice(ControlId::TxtPrice_0, "2.5");
    typePrice(ControlId::TxtTax, "6");
    typePrice(ControlId::TxtLabor, "40");
    solve("48", "64");
    click(ControlId::CmdList_1);
    form.click(ControlId::CmdCalc_1);
    solve("32", "32");
    click(ControlId::CmdList_1);
    click(ControlId::CmdList_0);
    auto text = [&](ControlId id) { return form.control(id).text; };
    auto stepWhileTyping = [&] {
        form.itemChecked(ControlId::SList, 0, false);
        form.itemChecked(ControlId::SList, 0, true);
    };
    ASSERT_EQ(text(ControlId::LblAmtx), "$249.60 ");

    struct Case {
        const char* typed;
        const char* due;      // while typed
        const char* accepted; // once left
        const char* dueAfter;
    };
    const Case cases[] = {
        {"12.345", "$237.25 ", "$12.35", "$237.25 "}, {"0.005", "$249.59 ", "$0.01", "$249.59 "},
        {"", "$249.60 ", "$0.00", "$249.60 "},        {"007", "$242.60 ", "$7.00", "$242.60 "},
        {"1.2.3", "$249.60 ", "$0.00", "$249.60 "}, // refused on leaving: the text on entry comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.setFocus(ControlId::TxtDeposit);
        form.editText(ControlId::TxtDeposit, c.typed);
        stepWhileTyping();
        EXPECT_EQ(text(ControlId::LblAmtx), c.due);
        EXPECT_EQ(text(ControlId::TxtDeposit), c.typed);
        form.setFocus(ControlId::CmdSum_1);
        form.setFocus(ControlId::CmdSum_1);
        EXPECT_EQ(text(ControlId::TxtDeposit), c.accepted);
        EXPECT_EQ(text(ControlId::LblAmtx), c.dueAfter);
        typePrice(ControlId::TxtDeposit, "0");
    }

    // The labor line's sum replaces a labor amount being typed.
    form.setFocus(ControlId::TxtLbr);
    form.editText(ControlId::TxtLbr, "77");
    stepWhileTyping();
    EXPECT_EQ(text(ControlId::TxtLbr), "$80.00");
    form.editText(ControlId::TxtLbr, "$80.001");
    form.setFocus(ControlId::CmdSum_1);
    EXPECT_EQ(text(ControlId::TxtLbr), "$80.00");
    EXPECT_EQ(text(ControlId::LblAmtx), "$249.60 ");
}

// " Update Totals " prices every saved panel from the list again; the current panel, saved
// at a typed price, is then shown its record's new price before the totals are summed.
TEST_F(InvoicePaneTest, updateTotalsShowsTheSavedCurrentPanelItsNewPrice)
{
    form.click(ControlId::CmdCalc_3);
    typePrice(ControlId::TxtPrice_0, "2.5");
    solve("32", "32"); // 16 blocks: $40
    click(ControlId::CmdList_1);
    form.click(ControlId::CmdCalc_1);
    solve("48", "64"); // 48 blocks: $120
    click(ControlId::CmdList_1);
    typePrice(ControlId::TxtPanel, "150");
    const std::string key = s().PanelKey;
    auto stored = [&] { return store::toInt(*db.scalar("SELECT PanelPrice FROM Save WHERE Size = ?1", {key})); };
    ASSERT_EQ(stored(), 1'500'000);
    ASSERT_TRUE(form.control(ControlId::ImgRfresh).visible);
    click(ControlId::CmdList_0);
    ASSERT_TRUE(form.control(ControlId::CmdInv_12).enabled);

    click(ControlId::CmdInv_12);
    EXPECT_EQ(stored(), 1'200'000);
    EXPECT_EQ(form.control(ControlId::TxtPanel).text, "$120");
    EXPECT_FALSE(form.control(ControlId::ImgRfresh).visible);
    EXPECT_EQ(form.control(ControlId::LblAmt_0).text, "$160.00 ");
    EXPECT_FALSE(form.control(ControlId::CmdInv_12).enabled);
}

// Every caller that re-prices the saved current panel names the totals step that follows
// the refresh of its record. Seen in the invoice: the entry's step on a "Labor" line takes
// the panels' labor over a typed amount, re-taxing rewrites the other panels' tax and keeps
// the typed amount, and no step leaves the shown totals as they were.
enum class Caller { Quantity, TypedPanelPrice, RefreshImage, BlockPrice, LaborPrice, TaxRate, LaborToggle, TypedAgain };
enum class After { Summed, Retaxed, Untouched };

struct RepricingCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    Caller caller;
    After after;
};

// Takes the set-up and helpers from InvoicePaneTest; the parameter interface runs the test once
// per case, each time on a fresh fixture.
class RepricingTest : public InvoicePaneTest, public ::testing::WithParamInterface<RepricingCase> {
protected:
    std::string text(ControlId id) { return form.control(id).text; }

    // Gives -1 for a failed query and for SQL NULL, which SUM returns when no row matches. A
    // failed query is also recorded as a test failure, a NULL is not.
    std::int64_t number(const std::string& sql)
    {
        auto v = db.scalar(sql);
        EXPECT_TRUE(v.ok());
        return v.ok() && !store::isNull(*v) ? store::toInt(*v) : -1;
    }

    std::string dollars(const std::string& sql)
    {
        return pricing::FormatMoney(pricing::Money{number(sql)}, pricing::MoneyPattern::Dollars);
    }
};

TEST_P(RepricingTest, theInvoiceTotalsFollowTheStepTheCallerNames)
{
    const RepricingCase& c = GetParam();
    form.click(ControlId::CmdCalc_3);
    typePrice(ControlId::TxtPrice_0, "2.5");
    typePrice(ControlId::TxtTax, "6");
    typePrice(ControlId::TxtLabor, "40");
    solve("32", "32"); // $40.00, tax $2.40
    click(ControlId::CmdList_1);
    form.click(ControlId::CmdCalc_1);
    solve("48", "64"); // $120.00: the current panel, saved
    click(ControlId::CmdList_1);
    if (c.caller == Caller::RefreshImage)
        typePrice(ControlId::TxtPanel, "150");
    click(ControlId::CmdList_0);
    typePrice(ControlId::TxtLbr, "500");
    ASSERT_EQ(text(ControlId::TxtLbr), "$500.00");
    ASSERT_TRUE(dialogs.messages.empty());
    const std::vector<std::string> before = {text(ControlId::LblAmt_0), text(ControlId::LblAmt_1),
                                             text(ControlId::LblAmt_2), text(ControlId::TxtLbr),
                                             text(ControlId::LblAmtx)};

    switch (c.caller) {
    case Caller::Quantity:
        keypad("W");
        form.calculator().setLblQty(test::qty("2"));
        break;
    case Caller::TypedPanelPrice:
        typePrice(ControlId::TxtPanel, "150");
        break;
    case Caller::RefreshImage:
        ASSERT_TRUE(form.control(ControlId::ImgRfresh).visible);
        form.click(ControlId::ImgRfresh);
        break;
    case Caller::BlockPrice:
        form.click(ControlId::CmdCalc_3);
        typePrice(ControlId::TxtPrice_0, "3");
        break;
    case Caller::LaborPrice:
        form.click(ControlId::CmdCalc_3);
        typePrice(ControlId::TxtLabor, "45");
        break;
    case Caller::TaxRate:
        form.click(ControlId::CmdCalc_3);
        typePrice(ControlId::TxtTax, "10");
        break;
    case Caller::LaborToggle:
        form.click(ControlId::CmdCalc_2);
        break;
    case Caller::TypedAgain: // found by its description: its record takes the amounts, no step
        form.click(ControlId::CmdCalc_1);
        solve("48", "64");
        ASSERT_EQ(form.control(ControlId::CmdList_1).text, "&Delete Pnl");
        break;
    }
    EXPECT_TRUE(dialogs.messages.empty());

    const std::string material = dollars("SELECT SUM(TotalNoTax) FROM Save WHERE PnlSelect = 1") + " ";
    const std::string laborSum = dollars("SELECT SUM(TotalLabor) FROM Save WHERE PnlSelect = 1");
    const std::int64_t otherTax = number("SELECT TotalTx FROM Save WHERE FSize = '32 x 32'");
    switch (c.after) {
    case After::Summed:
        ASSERT_NE(laborSum, "$500.00");
        EXPECT_EQ(text(ControlId::TxtLbr), laborSum);
        EXPECT_EQ(text(ControlId::LblAmt_0), material);
        EXPECT_EQ(otherTax, 24'000);
        break;
    case After::Retaxed:
        EXPECT_EQ(text(ControlId::TxtLbr), "$500.00");
        EXPECT_EQ(text(ControlId::LblAmt_0), material);
        EXPECT_EQ(otherTax, 40'000) << "the other panel taxed again at 10%";
        EXPECT_EQ(text(ControlId::LblAmt_1), "$16.00 ");
        break;
    case After::Untouched:
        EXPECT_EQ(
            (std::vector<std::string>{text(ControlId::LblAmt_0), text(ControlId::LblAmt_1), text(ControlId::LblAmt_2),
                                      text(ControlId::TxtLbr), text(ControlId::LblAmtx)}),
            before);
        EXPECT_EQ(otherTax, 24'000);
        break;
    }
}

// A new Caller value needs a case in the switch and a row here; without the row it is not run.
INSTANTIATE_TEST_SUITE_P(Callers, RepricingTest,
                         ::testing::Values(RepricingCase{"quantity", Caller::Quantity, After::Summed},
                                           RepricingCase{"typedPanelPrice", Caller::TypedPanelPrice, After::Summed},
                                           RepricingCase{"refreshImage", Caller::RefreshImage, After::Summed},
                                           RepricingCase{"blockPrice", Caller::BlockPrice, After::Summed},
                                           RepricingCase{"laborPrice", Caller::LaborPrice, After::Summed},
                                           RepricingCase{"taxRate", Caller::TaxRate, After::Retaxed},
                                           RepricingCase{"laborToggle", Caller::LaborToggle, After::Untouched},
                                           RepricingCase{"typedAgain", Caller::TypedAgain, After::Untouched}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumenar::test
