// What the drawing window is told about the current panel: the title, the size in inches
// and in feet when the calculator shows feet, the blocks by kind, the vent's place, and a
// word when there is nothing to draw.
#include "ui/DrawingView.h"
#include "support/FormFixture.h"

namespace lumenar::test {
namespace {

class DrawingViewTest : public FormFixture {
protected:
    ui::DrawingView view() { return ui::drawingView(form.state(), form.calculator().buildPanelKey()); }
};

TEST_F(DrawingViewTest, nothingSolvedSaysSoAndDrawsNothing)
{
    const auto v = view();
    EXPECT_FALSE(v.drawing);
    EXPECT_EQ(v.title, "Panel Drawing");
    EXPECT_TRUE(v.lines.empty());
    EXPECT_EQ(v.note, "No panel to draw yet: enter a width and a height and press \"=\".");
}

TEST_F(DrawingViewTest, aSolvedPanelShowsItsSizeAndItsPricedBlocks)
{
    solve("46", "62");
    auto v = view();
    ASSERT_TRUE(v.drawing);
    EXPECT_EQ(v.title, form.calculator().buildPanelKey());
    EXPECT_EQ(v.size, "46\" x 62\"");
    const auto& solid = form.state().layout.solid;
    ASSERT_EQ(v.lines.size(), 4u);
    EXPECT_EQ(v.lines[0].count, std::to_string(solid.b8x8));
    EXPECT_EQ(v.lines[1].count, std::to_string(solid.b6x8));
    EXPECT_EQ(v.lines[2].count, std::to_string(solid.b6x6));
    EXPECT_EQ(v.lines[3].caption, "4x8 half blocks");
    EXPECT_TRUE(v.note.empty());
    EXPECT_TRUE(v.opening.empty());

    // In feet the size reads in feet and inches too.
    click(ui::ControlId::CmdCalc_5);
    EXPECT_EQ(view().size, "46\" x 62\"  (3' 10\" x 5' 2\")");
}

TEST_F(DrawingViewTest, anOddOpeningIsNamedUnderThePanelSize)
{
    solve("47", "62");
    EXPECT_EQ(view().size, "46\" x 62\"");
    EXPECT_EQ(view().opening, "for an opening of 47\" x 62\"");
}

TEST_F(DrawingViewTest, aVentNamesItsPlaceWhereThePanelOffersOne)
{
    solve("32", "24");
    selectVent("24x16");
    auto v = view();
    ASSERT_EQ(v.lines.size(), 5u);
    EXPECT_EQ(v.lines[4].caption, "Vent 24x16");
    EXPECT_EQ(v.lines[4].count, "Center");
    EXPECT_EQ(v.lines[3].count, std::to_string(form.state().layout.vented.b4x8));
    form.calculator().ClickVentLocation();
    EXPECT_EQ(view().lines[4].count, "Top");
}

} // namespace
} // namespace lumenar::test
