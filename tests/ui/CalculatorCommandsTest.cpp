// The calculator's command buttons: labor toggle, prices pane, price-list and breakdown
// menus, and the clear button that shows while the mouse is near the size fields.
#include "support/FormFixture.h"

namespace lumenar::test {
namespace {

// Drives the window's command buttons through the form fixture and reads the results back from
// control texts, menu captions and the calculator's state. The steps of one test share one form,
// so table rows often build on each other: a toggle pressed in one row is the next row's start,
// and a pane left open is closed by the next press of its button. Menus are checked through the
// request the form leaves behind, which the test takes away.
class CalculatorCommandsTest : public FormFixture {
protected:
    std::string text(ui::ControlId id) { return form.control(id).text; }
};

// A null caption means the caption is not compared, so for CmdCalc_8, CmdCalc_10 and CmdCalc_11
// the tooltip is the text that counts. CmdCalc_7 has hover tests of its own below.
TEST_F(CalculatorCommandsTest, buttonsCarryTheirCaptionsAndHints)
{
    struct Case {
        ui::ControlId id;
        const char* caption;
        const char* tooltip;
    };
    const Case cases[] = {
        {ui::ControlId::CmdCalc_0, "&Backspc", ""},
        {ui::ControlId::CmdCalc_1, "&Clear", ""},
        {ui::ControlId::CmdCalc_2, "Deduct &Labor", ""},
        {ui::ControlId::CmdCalc_3, "P&rices", ""},
        {ui::ControlId::CmdCalc_4, "&Price List #1", ""},
        {ui::ControlId::CmdCalc_5, "Use Foot / &Inch", ""},
        {ui::ControlId::CmdCalc_6, "> 100\"", ""},
        {ui::ControlId::CmdCalc_8, nullptr, " Price Breakdown "},
        {ui::ControlId::CmdCalc_9, "S&ave", ""},
        {ui::ControlId::CmdCalc_10, nullptr, " Select All "},
        {ui::ControlId::CmdCalc_11, nullptr, " Unselect All "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ui::name(c.id));
        const auto& b = form.control(c.id);
        EXPECT_EQ(b.kind, ui::ControlKind::Button);
        if (c.caption) {
            EXPECT_EQ(b.text, c.caption);
        }
        EXPECT_EQ(b.tooltip, c.tooltip);
    }
    EXPECT_FALSE(form.control(ui::ControlId::CmdCalc_9).enabled);
    EXPECT_EQ(form.control(ui::ControlId::CmdCalc_9).parent, ui::ControlId::FrmTool_5);
    EXPECT_EQ(text(ui::ControlId::LblCalc_5), "Total+");
}

// The caption names what the next press will do, while ChkLabor holds what is in force: after the
// first press the button offers Include and ChkLabor is 0, after the second it offers Deduct and
// ChkLabor is 1.
TEST_F(CalculatorCommandsTest, laborToggleTwiceReturnsToTheStart)
{
    struct Step {
        const char* caption;
        int chkLabor;
        const char* heading;
        const char* laborLine;
    };
    const Step steps[] = {
        {"Include &Labor", 0, "Total", "- Labor ........ Not Included"},
        {"Deduct &Labor", 1, "Total+", "- Labor ........ $0.00"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.caption);
        form.click(ui::ControlId::CmdCalc_2);
        EXPECT_EQ(text(ui::ControlId::CmdCalc_2), step.caption);
        EXPECT_EQ(s().ChkLabor, step.chkLabor);
        EXPECT_EQ(text(ui::ControlId::LblCalc_5), step.heading);
        EXPECT_EQ(form.menuItem(ui::MenuItemId{ui::MenuId::MnuCalc_3, 4}).caption, step.laborLine);
        EXPECT_EQ(form.focus(), ui::ControlId::CmdSum_1);
    }
}

TEST_F(CalculatorCommandsTest, laborDeductedSurvivesAReset)
{
    form.click(ui::ControlId::CmdCalc_2);
    solve("48", "64");
    form.click(ui::ControlId::CmdCalc_1);
    EXPECT_EQ(s().ChkLabor, 0);
    EXPECT_EQ(form.menuItem(ui::MenuItemId{ui::MenuId::MnuCalc_3, 4}).caption, "- Labor ........ Not Included");
}

TEST_F(CalculatorCommandsTest, laborToggleSolvesACompleteButUnsolvedPanel)
{
    // Three-digit entry does not advance by itself, so both sizes can wait unsolved.
    form.click(ui::ControlId::CmdCalc_6);
    // W ends the width, so 48 and 64 land in separate fields. The generic vent list still standing
    // afterwards shows that nothing has been solved yet, which leaves the solve to the labor
    // button.
    keypad("48W64");
    ASSERT_EQ(s().LblSize[1], "64");
    ASSERT_TRUE(s().genericVentList());
    form.click(ui::ControlId::CmdCalc_2);
    EXPECT_FALSE(s().genericVentList());
    EXPECT_EQ(s().ChkFocus, 2);
    EXPECT_EQ(s().PanelKey, "48 x 64 Solid / Wave");
}

// Opening the prices pane takes the class from the solved panel's vent, 8x8 giving 1 and 24x16
// giving 5. Before the first opening the class is 2.
TEST_F(CalculatorCommandsTest, pricesPaneChoosesTheVentClassOfTheSolvedPanel)
{
    EXPECT_EQ(form.optVent(), 2);
    struct Case {
        const char* vent;
        int option;
    };
    const Case cases[] = {{"8x8", 1}, {"16x8", 2}, {"24x8", 3}, {"32x8", 4}, {"24x16", 5}};
    solve("48", "64");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vent);
        // The prices button also closes its own pane. Without this, the press below would close
        // the pane of the row before and keep that row's class.
        form.CloseTools();
        selectVent(c.vent);
        form.click(ui::ControlId::CmdCalc_3);
        EXPECT_EQ(form.optVent(), c.option);
        EXPECT_EQ(form.pricesPane().optVent0Caption(), std::to_string(c.option));
    }
}

TEST_F(CalculatorCommandsTest, pricesPaneKeepsTheLastClassForASolidOrUnsolvedPanel)
{
    solve("48", "64");
    selectVent("24x16");
    form.click(ui::ControlId::CmdCalc_3);
    ASSERT_EQ(form.optVent(), 5);
    // Closes the pane, so that the next press is an opening and runs the choice of class.
    form.click(ui::ControlId::CmdCalc_3);

    form.comboSelect(ui::ControlId::CmbVent, 0);
    form.click(ui::ControlId::CmdCalc_3);
    EXPECT_EQ(form.optVent(), 5);
    form.click(ui::ControlId::CmdCalc_3);

    // Before a solve the style alone says nothing about the class.
    form.click(ui::ControlId::CmdCalc_1);
    // Choosing a vent on a cleared panel sets Style without a solve, so the opening below must
    // still answer 5, the remembered class.
    form.comboSelect(ui::ControlId::CmbVent, 1);
    ASSERT_EQ(s().Style, calc::PanelStyle::Vent);
    form.click(ui::ControlId::CmdCalc_3);
    EXPECT_EQ(form.optVent(), 5);
    form.click(ui::ControlId::CmdCalc_3);

    // A remembered class that cannot be read falls back to the two-block class.
    form.pricesPane().setOptVent0Caption("");
    form.click(ui::ControlId::CmdCalc_3);
    EXPECT_EQ(form.optVent(), 2);
}

// The vent changes to 8x8 while the pane is open with class 5. An opening would now choose 1, so 5
// after the closing press shows that closing does not look at the panel.
TEST_F(CalculatorCommandsTest, closingThePricesPaneLeavesTheClassAlone)
{
    solve("48", "64");
    selectVent("24x16");
    form.click(ui::ControlId::CmdCalc_3);
    form.comboSelect(ui::ControlId::CmbVent, 0);
    selectVent("8x8");
    form.click(ui::ControlId::CmdCalc_3);
    EXPECT_EQ(form.geometry().width, 4700);
    EXPECT_EQ(form.optVent(), 5);
}

TEST_F(CalculatorCommandsTest, breakdownMenuShowsTaxAndTotalWithThousandsSeparators)
{
    struct Case {
        const char* tax;
        const char* total;
        const char* taxLine;
        const char* totalLine;
    };
    const Case cases[] = {
        {"$0.00", "$0.00", "- Tax ........... $0.00", "- Total ......... $0.00"},
        {"$80.75", "1234.5", "- Tax ........... $80.75", "- Total ......... $1,234.50"},
        {"$13.97", "$1,234", "- Tax ........... $13.97", "- Total ......... $1,234.00"},
        {"86,419.5", "$1,234,567.891", "- Tax ........... $86,419.50", "- Total ......... $1,234,567.89"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        form.calculator().setPanelResults(pricing::Money{}, pricing::ParseMoney(c.tax).value(),
                                          pricing::ParseMoney(c.total).value());
        form.click(ui::ControlId::CmdCalc_8);
        const auto& menu = form.menu(ui::MenuId::MnuCalc_3);
        ASSERT_EQ(menu.items.size(), 8u);
        EXPECT_EQ(menu.items[1].caption, c.taxLine);
        EXPECT_EQ(menu.items[5].caption, c.totalLine);
        // Beside the tiny button, 30 twips above its top.
        EXPECT_EQ(form.takeMenuRequest(), (ui::MenuRequest{ui::MenuId::MnuCalc_3, 60 + 4260 + 180, 610 + 340 - 30}));
        EXPECT_FALSE(form.menuRequest().has_value());
    }
}

TEST_F(CalculatorCommandsTest, breakdownLinesOnlyDisplay)
{
    const std::vector<std::string> lines = {"- Panels ...... $0.00",  "- Tax ........... $0.00",
                                            "- Material ..... $0.00", "-",
                                            "- Labor ........ $0.00", "- Total ......... $0.00"};
    for (int i = 0; i < 6; ++i)
        form.menuClick({ui::MenuId::MnuCalc_3, i});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(form.menuItem({ui::MenuId::MnuCalc_3, i}).caption, lines[i]);
    EXPECT_FALSE(form.menuRequest().has_value());
    EXPECT_FALSE(form.takeDrawingRequest());
}

// The breakdown menu's last line and F3 (also from a price field) ask for the drawing window,
// once per request.
TEST_F(CalculatorCommandsTest, drawingLineAndF3AskForTheDrawingWindow)
{
    form.menuClick({ui::MenuId::MnuCalc_3, 7});
    EXPECT_TRUE(form.takeDrawingRequest());
    EXPECT_FALSE(form.takeDrawingRequest());
    EXPECT_TRUE(form.keyDown({ui::Key::F3}));
    EXPECT_TRUE(form.takeDrawingRequest());
    form.setFocus(ui::ControlId::TxtPrice_0);
    EXPECT_TRUE(form.keyDown({ui::Key::F3}));
    EXPECT_TRUE(form.takeDrawingRequest());
}

TEST_F(CalculatorCommandsTest, priceListMenuOpensBesideItsButtonAndChoosesAList)
{
    form.click(ui::ControlId::CmdCalc_4);
    EXPECT_EQ(form.takeMenuRequest(), (ui::MenuRequest{ui::MenuId::MnuCalc_2, 60 + 1880 + 1250, 0}));

    // Menu items count from 0 and the lists from 1, so item 4 is Price List #5. The button's
    // caption and the combo box have to move together.
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_2, 4});
    EXPECT_EQ(text(ui::ControlId::CmdCalc_4), "&Price List #5");
    EXPECT_EQ(form.control(ui::ControlId::CmbPrice).selected, 4);

    form.comboSelect(ui::ControlId::CmbPrice, 19);
    EXPECT_EQ(text(ui::ControlId::CmdCalc_4), "&Price List #20");
    // One past the last list, which is #20 at index 19: the selection stays where it was.
    form.comboSelect(ui::ControlId::CmbPrice, 20);
    EXPECT_EQ(form.control(ui::ControlId::CmbPrice).selected, 19);
}

// The button needs both the mouse over a label beside the sizes and a size to clear. It sits at
// 750 for plain sizes and at 780 after the switch to feet and inches.
TEST_F(CalculatorCommandsTest, hoverClearButtonShowsBesideTheSizesOnlyWithASize)
{
    form.mouseMove(ui::ControlId::LblCalc_0);
    EXPECT_FALSE(form.control(ui::ControlId::CmdCalc_7).visible);

    keypad("4");
    form.mouseMove(ui::ControlId::LblCalc_0);
    EXPECT_TRUE(form.control(ui::ControlId::CmdCalc_7).visible);
    EXPECT_EQ(form.control(ui::ControlId::CmdCalc_7).left, 750);

    form.click(ui::ControlId::CmdCalc_5);
    form.mouseMove(ui::ControlId::LblCalc_1);
    EXPECT_TRUE(form.control(ui::ControlId::CmdCalc_7).visible);
    EXPECT_EQ(form.control(ui::ControlId::CmdCalc_7).left, 780);

    form.click(ui::ControlId::CmdCalc_7);
    EXPECT_FALSE(form.control(ui::ControlId::CmdCalc_7).visible);
    EXPECT_EQ(s().LblFoot[0], "");

    // A reset takes the button away; moving over the "x" afterwards brings it back.
    form.click(ui::ControlId::CmdCalc_1);
    keypad("5");
    form.mouseMove(ui::ControlId::LblCalc_0);
    EXPECT_TRUE(form.control(ui::ControlId::CmdCalc_7).visible);
}

TEST_F(CalculatorCommandsTest, hoverClearButtonHidesWhenTheMouseOrFocusMovesOn)
{
    struct Case {
        const char* name;
        void (*act)(ui::MainForm&);
    };
    const Case cases[] = {
        {"mouse over the width", [](ui::MainForm& f) { f.mouseMove(ui::ControlId::LblSize_0); }},
        {"mouse over a feet field", [](ui::MainForm& f) { f.mouseMove(ui::ControlId::LblFoot_1); }},
        {"mouse over the vent location", [](ui::MainForm& f) { f.mouseMove(ui::ControlId::LblVentLoc); }},
        {"mouse over a frame", [](ui::MainForm& f) { f.mouseMove(ui::ControlId::FrmTool_2); }},
        {"focus on the vent chooser", [](ui::MainForm& f) { f.setFocus(ui::ControlId::CmbVent); }},
        {"focus on the pattern", [](ui::MainForm& f) { f.setFocus(ui::ControlId::TxtPttn); }},
        {"focus on the panel price", [](ui::MainForm& f) { f.setFocus(ui::ControlId::TxtPanel); }},
        {"click on the pattern frame", [](ui::MainForm& f) { f.click(ui::ControlId::Label1_19); }},
        {"Esc", [](ui::MainForm& f) { f.keyDown({ui::Key::Escape}); }},
    };
    keypad("48");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An action may have emptied the width, and without a size the button would not appear for
        // the next row.
        if (s().LblSize[0].empty())
            keypad("48");
        // The focus goes first and the mouse second, because moving the focus can itself hide the
        // button. Starting from CmdSum_1 also makes the focus rows real moves.
        form.setFocus(ui::ControlId::CmdSum_1);
        form.mouseMove(ui::ControlId::LblCalc_0);
        // Must be seen shown first, or the check after the action would pass for a button that had
        // not appeared at all.
        ASSERT_TRUE(form.control(ui::ControlId::CmdCalc_7).visible);
        c.act(form);
        EXPECT_FALSE(form.control(ui::ControlId::CmdCalc_7).visible);
    }
}

// Starts in a text field so that the two outcomes differ: Backspace leaves the focus in TxtPanel,
// the three-digit button moves it to CmdSum_1.
TEST_F(CalculatorCommandsTest, commandsParkTheFocusExceptBackspace)
{
    form.setFocus(ui::ControlId::TxtPanel);
    form.click(ui::ControlId::CmdCalc_0);
    EXPECT_EQ(form.focus(), ui::ControlId::TxtPanel);
    form.click(ui::ControlId::CmdCalc_6);
    EXPECT_EQ(form.focus(), ui::ControlId::CmdSum_1);
}

} // namespace
} // namespace lumenar::test
