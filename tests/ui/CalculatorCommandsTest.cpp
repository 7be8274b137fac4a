// The calculator's command buttons: labor toggle, prices pane, price-list and breakdown
// menus, and the clear button that shows while the mouse is near the size fields.
#include "support/FormFixture.h"

namespace lumenar::test {
namespace {

class CalculatorCommandsTest : public FormFixture {
protected:
    std::string text(const std::string& name) { return form.control(name).text; }
};

TEST_F(CalculatorCommandsTest, buttonsCarryTheirCaptionsAndHints)
{
    struct Case {
        const char* name;
        const char* caption;
        const char* tooltip;
    };
    const Case cases[] = {
        {"CmdCalc(0)", "&Backspc", ""},         {"CmdCalc(1)", "&Clear", ""},
        {"CmdCalc(2)", "Deduct &Labor", ""},    {"CmdCalc(3)", "P&rices", ""},
        {"CmdCalc(4)", "&Price List #1", ""},   {"CmdCalc(5)", "Use Foot / &Inch", ""},
        {"CmdCalc(6)", "> 100\"", ""},          {"CmdCalc(8)", nullptr, " Price Breakdown "},
        {"CmdCalc(9)", "S&ave", ""},            {"CmdCalc(10)", nullptr, " Select All "},
        {"CmdCalc(11)", nullptr, " Unselect All "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& b = form.control(c.name);
        EXPECT_EQ(b.kind, ui::ControlKind::Button);
        if (c.caption) {
            EXPECT_EQ(b.text, c.caption);
        }
        EXPECT_EQ(b.tooltip, c.tooltip);
    }
    EXPECT_FALSE(form.control("CmdCalc(9)").enabled);
    EXPECT_EQ(form.control("CmdCalc(9)").parent, "FrmTool(5)");
    EXPECT_EQ(text("LblCalc(5)"), "Total+");
}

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
        form.click("CmdCalc(2)");
        EXPECT_EQ(text("CmdCalc(2)"), step.caption);
        EXPECT_EQ(s().ChkLabor, step.chkLabor);
        EXPECT_EQ(text("LblCalc(5)"), step.heading);
        EXPECT_EQ(form.menuItem("MnuTotal(4)").caption, step.laborLine);
        EXPECT_EQ(form.focus(), "CmdSum(1)");
    }
}

TEST_F(CalculatorCommandsTest, laborDeductedSurvivesAReset)
{
    form.click("CmdCalc(2)");
    solve("48", "64");
    form.click("CmdCalc(1)");
    EXPECT_EQ(s().ChkLabor, 0);
    EXPECT_EQ(form.menuItem("MnuTotal(4)").caption, "- Labor ........ Not Included");
}

TEST_F(CalculatorCommandsTest, laborToggleSolvesACompleteButUnsolvedPanel)
{
    // Three-digit entry does not advance by itself, so both sizes can wait unsolved.
    form.click("CmdCalc(6)");
    keypad("48W64");
    ASSERT_EQ(s().LblSize[1], "64");
    ASSERT_TRUE(s().genericVentList());
    form.click("CmdCalc(2)");
    EXPECT_FALSE(s().genericVentList());
    EXPECT_EQ(s().ChkFocus, 2);
    EXPECT_EQ(s().PanelKey, "48 x 64 Solid / ");
}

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
        form.CloseTools();
        selectVent(c.vent);
        form.click("CmdCalc(3)");
        EXPECT_EQ(form.optVent(), c.option);
        EXPECT_EQ(form.optVent0Caption(), std::to_string(c.option));
    }
}

TEST_F(CalculatorCommandsTest, pricesPaneKeepsTheLastClassForASolidOrUnsolvedPanel)
{
    solve("48", "64");
    selectVent("24x16");
    form.click("CmdCalc(3)");
    ASSERT_EQ(form.optVent(), 5);
    form.click("CmdCalc(3)");

    form.comboSelect("CmbVent", 0);
    form.click("CmdCalc(3)");
    EXPECT_EQ(form.optVent(), 5);
    form.click("CmdCalc(3)");

    // Before a solve the style alone says nothing about the class.
    form.click("CmdCalc(1)");
    form.comboSelect("CmbVent", 1);
    ASSERT_EQ(s().LblStyle, "Vent");
    form.click("CmdCalc(3)");
    EXPECT_EQ(form.optVent(), 5);
    form.click("CmdCalc(3)");

    // A remembered class that cannot be read falls back to the two-block class.
    form.setOptVent0Caption("");
    form.click("CmdCalc(3)");
    EXPECT_EQ(form.optVent(), 2);
}

TEST_F(CalculatorCommandsTest, closingThePricesPaneLeavesTheClassAlone)
{
    solve("48", "64");
    selectVent("24x16");
    form.click("CmdCalc(3)");
    form.comboSelect("CmbVent", 0);
    selectVent("8x8");
    form.click("CmdCalc(3)");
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
        form.calculator().setPriceTexts("$0.00", c.tax, c.total);
        form.click("CmdCalc(8)");
        const auto& menu = form.menu("MnuCalc(3)");
        ASSERT_EQ(menu.items.size(), 6u);
        EXPECT_EQ(menu.items[1].caption, c.taxLine);
        EXPECT_EQ(menu.items[5].caption, c.totalLine);
        // Beside the tiny button, 30 twips above its top.
        EXPECT_EQ(form.takeMenuRequest(), (ui::MenuRequest{"MnuCalc(3)", 60 + 4260 + 180, 610 + 340 - 30}));
        EXPECT_FALSE(form.menuRequest().has_value());
    }
}

TEST_F(CalculatorCommandsTest, breakdownLinesOnlyDisplay)
{
    const auto before = s().MnuTotal;
    for (int i = 0; i < 6; ++i)
        form.menuClick(ui::controlName("MnuTotal", i));
    EXPECT_EQ(s().MnuTotal, before);
    EXPECT_FALSE(form.menuRequest().has_value());
}

TEST_F(CalculatorCommandsTest, priceListMenuOpensBesideItsButtonAndChoosesAList)
{
    form.click("CmdCalc(4)");
    EXPECT_EQ(form.takeMenuRequest(), (ui::MenuRequest{"MnuCalc(2)", 60 + 1880 + 1250, 0}));

    form.menuClick("MnuPrice(4)");
    EXPECT_EQ(text("CmdCalc(4)"), "&Price List #5");
    EXPECT_EQ(form.control("CmbPrice").selected, 4);
    EXPECT_EQ(s().ChkCall, 0);

    form.comboSelect("CmbPrice", 19);
    EXPECT_EQ(text("CmdCalc(4)"), "&Price List #20");
    form.comboSelect("CmbPrice", 20);
    EXPECT_EQ(form.control("CmbPrice").selected, 19);
}

TEST_F(CalculatorCommandsTest, hoverClearButtonShowsBesideTheSizesOnlyWithASize)
{
    form.mouseMove("LblCalc(0)");
    EXPECT_FALSE(form.control("CmdCalc(7)").visible);

    keypad("4");
    form.mouseMove("LblCalc(0)");
    EXPECT_TRUE(form.control("CmdCalc(7)").visible);
    EXPECT_EQ(form.control("CmdCalc(7)").left, 750);

    form.click("CmdCalc(5)");
    form.mouseMove("LblCalc(1)");
    EXPECT_TRUE(form.control("CmdCalc(7)").visible);
    EXPECT_EQ(form.control("CmdCalc(7)").left, 780);

    form.click("CmdCalc(7)");
    EXPECT_FALSE(form.control("CmdCalc(7)").visible);
    EXPECT_EQ(s().LblFoot[0], "");
}

TEST_F(CalculatorCommandsTest, hoverClearButtonHidesWhenTheMouseOrFocusMovesOn)
{
    struct Case {
        const char* name;
        void (*act)(ui::MainForm&);
    };
    const Case cases[] = {
        {"mouse over the width", [](ui::MainForm& f) { f.mouseMove("LblSize(0)"); }},
        {"mouse over a feet field", [](ui::MainForm& f) { f.mouseMove("LblFoot(1)"); }},
        {"mouse over the vent location", [](ui::MainForm& f) { f.mouseMove("LblVentLoc"); }},
        {"mouse over a frame", [](ui::MainForm& f) { f.mouseMove("FrmTool(2)"); }},
        {"focus on the vent chooser", [](ui::MainForm& f) { f.setFocus("CmbVent"); }},
        {"focus on the pattern", [](ui::MainForm& f) { f.setFocus("TxtPttn"); }},
        {"focus on the panel price", [](ui::MainForm& f) { f.setFocus("TxtPanel"); }},
        {"click on the pattern frame", [](ui::MainForm& f) { f.click("Label1(19)"); }},
        {"Esc", [](ui::MainForm& f) { f.keyDown({ui::Key::Escape}); }},
    };
    keypad("48");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (s().LblSize[0].empty())
            keypad("48");
        form.setFocus("CmdSum(1)");
        form.mouseMove("LblCalc(0)");
        ASSERT_TRUE(form.control("CmdCalc(7)").visible);
        c.act(form);
        EXPECT_FALSE(form.control("CmdCalc(7)").visible);
    }
}

TEST_F(CalculatorCommandsTest, commandsParkTheFocusExceptBackspace)
{
    form.setFocus("TxtPanel");
    form.click("CmdCalc(0)");
    EXPECT_EQ(form.focus(), "TxtPanel");
    form.click("CmdCalc(6)");
    EXPECT_EQ(form.focus(), "CmdSum(1)");
}

} // namespace
} // namespace lumenar::test
