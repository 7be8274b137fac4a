// Choosing the style and vent of a solved panel, the vent location, and the panel key.
#include "support/FormFixture.h"

namespace lumenar::test {
namespace {

// Solves a panel of known size, picks a style or vent through the form's controls, and checks that
// block counts, labels, price and PanelKey change together. layout.solid holds the count for the
// whole panel, while layout.vented holds the blocks left around the vent plus the half blocks
// beside it. Style and vent location outlast a reset, but the solve does not, so tests that go on
// to another panel solve again. One test also takes a panel through the database and back.
class StyleChoiceTest : public FormFixture {};

TEST_F(StyleChoiceTest, choosingAVentAppliesItsCountsAndNamesIt)
{
    solve("48", "64");
    selectVent("24x16");
    EXPECT_EQ(s().Style, calc::PanelStyle::Vent);
    EXPECT_EQ(s().LblVent, "24x16");
    EXPECT_EQ(s().PricedVent, "24x16");
    // Two rows of four columns make room for the vent, 8 of the 48 blocks. Those columns are 32
    // inches wide and the vent 24, so a 4-inch half block stands on each side in both rows: 40
    // whole and 4 half blocks.
    EXPECT_EQ(s().layout.vented.b8x8, 40);
    EXPECT_EQ(s().layout.vented.b4x8, 4);
    // A choice of place needs a panel one row taller than the vent, and 64 against 16 is far more.
    EXPECT_FALSE(s().LblVentLocVisible);
    EXPECT_EQ(s().PanelKey, "48 x 64 Vent (24x16) / Wave");
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "Sa&ve Panel");

    selectVent("Solid");
    EXPECT_EQ(s().Style, calc::PanelStyle::Solid);
    EXPECT_EQ(s().LblVent, "");
    EXPECT_EQ(s().PricedVent, "");
    // Going back to Solid has to clear the vent's price along with its name, or the panel would
    // still be charged for it.
    EXPECT_EQ(s().Prices[4], base::Money{});
    EXPECT_EQ(form.control(ui::ControlId::TxtPrice_4).text, "$0.00");
    EXPECT_EQ(s().PanelKey, "48 x 64 Solid / Wave");
}

TEST_F(StyleChoiceTest, ventAtCenterUsesHalfBlockCoursesAndTheLabelTogglesToTop)
{
    solve("32", "16");
    selectVent("24x8");
    EXPECT_TRUE(s().LblVentLocVisible);
    EXPECT_EQ(s().VentLoc, calc::VentLocation::Center);
    EXPECT_EQ(form.control(ui::ControlId::LblVentLoc).text, "Center");
    EXPECT_EQ(s().layout.vented.b8x8, 0);
    // All 8 whole blocks go. The spare row becomes two 4-inch courses of four half blocks each,
    // and one more stands on each side of the vent: 8 + 2 = 10.
    EXPECT_EQ(s().layout.vented.b4x8, 10);

    EXPECT_EQ(form.control(ui::ControlId::LblVentLoc).tooltip, " Change to top vent ");
    form.click(ui::ControlId::LblVentLoc);
    EXPECT_EQ(s().VentLoc, calc::VentLocation::Top);
    EXPECT_EQ(form.control(ui::ControlId::LblVentLoc).text, "Top");
    EXPECT_EQ(form.control(ui::ControlId::LblVentLoc).tooltip, " Change to center vent ");
    // At the top the vent uses one row only, so the other keeps its 4 whole blocks and just the 2
    // side half blocks remain.
    EXPECT_EQ(s().layout.vented.b8x8, 4);
    EXPECT_EQ(s().layout.vented.b4x8, 2);
    EXPECT_TRUE(s().LblVentLocVisible);

    // The chosen location carries over to the next panel.
    form.click(ui::ControlId::CmdCalc_1);
    EXPECT_FALSE(s().LblVentLocVisible);
    EXPECT_EQ(s().VentLoc, calc::VentLocation::Top);
}

TEST_F(StyleChoiceTest, theVentLocationIsSavedWithThePanelAndPutBackWhenItOpens)
{
    solve("32", "16");
    selectVent("24x8");
    form.click(ui::ControlId::LblVentLoc); // to the top
    click(ui::ControlId::CmdList_1);
    EXPECT_EQ(store::toText(*db.scalar("SELECT VLoc FROM Save")), "Top");

    // The next panel has its vent at the centre; the saved one opens with its own place.
    form.click(ui::ControlId::CmdCalc_1);
    solve("32", "16");
    selectVent("16x8");
    // Top carried over from the first panel, so one click brings this one to the centre. Otherwise
    // the form would already stand at Top, and opening the saved panel would prove nothing.
    form.click(ui::ControlId::LblVentLoc);
    ASSERT_EQ(s().VentLoc, calc::VentLocation::Center);
    click(ui::ControlId::CmdList_2);
    // Index 0 is the one saved panel, since the second was solved but not saved.
    form.menuClick({ui::MenuId::MnuCalc_5, 0});
    EXPECT_EQ(s().PanelKey, "32 x 16 Vent (24x8) / Wave");
    EXPECT_EQ(s().VentLoc, calc::VentLocation::Top);
    EXPECT_EQ(form.control(ui::ControlId::LblVentLoc).text, "Top");
    EXPECT_EQ(s().layout.vented.b8x8, 4);
    EXPECT_EQ(s().layout.vented.b4x8, 2);

    // Only "Top" is the top: any other stored text lays the vent at the centre.
    ASSERT_TRUE(db.execute("UPDATE Save SET VLoc = 'top'").ok());
    form.click(ui::ControlId::CmdCalc_1);
    click(ui::ControlId::CmdList_2);
    form.menuClick({ui::MenuId::MnuCalc_5, 0});
    EXPECT_EQ(s().VentLoc, calc::VentLocation::Center);
    EXPECT_EQ(form.control(ui::ControlId::LblVentLoc).text, "Center");
    EXPECT_EQ(s().layout.vented.b8x8, 0);
    EXPECT_EQ(s().layout.vented.b4x8, 10);
}

TEST_F(StyleChoiceTest, ventStyleChosenBeforeTheSolvePicksTheFirstVent)
{
    form.comboSelect(ui::ControlId::CmbVent, 1); // " Vent" of the generic list
    EXPECT_EQ(s().Style, calc::PanelStyle::Vent);
    EXPECT_TRUE(s().genericVentList());

    solve("49", "65");
    // Solid holds index 0, so 1 is the first real vent. The style alone picked it, as no vent size
    // had been chosen.
    EXPECT_EQ(s().CmbVentIndex, 1);
    EXPECT_EQ(s().LblVent, "16x8");
    EXPECT_EQ(s().PanelKey, "49 x 65 Vent (16x8) / Wave");
    EXPECT_EQ(s().layout.solid.b8x8, 48) << "odd typed sizes use the even layout";

    // The style survives a reset: the generic list comes back with " Vent" selected.
    form.click(ui::ControlId::CmdCalc_1);
    EXPECT_EQ(s().CmbVentIndex, 1);
    EXPECT_EQ(s().Style, calc::PanelStyle::Vent);
}

TEST_F(StyleChoiceTest, patternNameIsPartOfTheKey)
{
    form.calculator().setPatternList({"Wave", "P"});
    form.comboSelect(ui::ControlId::CmbPttn, 1);
    EXPECT_EQ(s().TxtPttn, "P");
    solve("49", "65");
    EXPECT_EQ(s().PanelKey, "49 x 65 Solid / P");
    // A new pattern on a solved panel rebuilds the key at once, without another solve.
    form.comboSelect(ui::ControlId::CmbPttn, 0);
    EXPECT_EQ(s().PanelKey, "49 x 65 Solid / Wave");
}

TEST_F(StyleChoiceTest, shortcutLettersChooseSolidAndCycleVentsWithoutSolid)
{
    // Sends a letter the way a keyboard does, first as a key and then as a character. The offset
    // turns the capital into its small letter, so 'V' arrives as 'v'.
    auto press = [&](char letter) {
        ui::KeyEvent k;
        k.key = ui::Key::Letter;
        k.ch = letter;
        form.keyDown(k);
        form.keyPress(static_cast<char>(letter + ('a' - 'A')));
    };
    solve("22", "14");
    const int count = static_cast<int>(s().CmbVentItems.size());
    ASSERT_EQ(count, 8);
    press('V');
    EXPECT_EQ(s().CmbVentIndex, 1);
    form.comboSelect(ui::ControlId::CmbVent, count - 1);
    press('V');
    EXPECT_EQ(s().CmbVentIndex, 1) << "wraps to the first vent, never Solid";
    press('S');
    EXPECT_EQ(s().CmbVentIndex, 0);

    // Delete on the height keeps the width but drops the solve.
    press('H');
    ui::KeyEvent del;
    del.key = ui::Key::Delete;
    form.keyDown(del);
    EXPECT_EQ(s().LblSize[1], "");
    EXPECT_EQ(s().LblSize[0], "22");
    EXPECT_TRUE(s().genericVentList());
}

} // namespace
} // namespace lumenar::test
