// Window geometry and the right-hand panes: which frames each command shows, where the
// window goes and how wide and tall it becomes, on a 15360 x 11520 twip screen.
#include "support/FormFixture.h"
#include "ui/Pane.h"

#include <array>
#include <set>

namespace lumenar::test {
namespace {

using ui::LastPane;

// Every layout table is checked at compile time; the check itself must see a control
// listed twice, also with other lines between.
constexpr ui::Box kTwice[] = {{ui::ControlId::LblQty, 0, 0, 10, 10},
                              {ui::ControlId::LblTax, 0, 0, 10, 10},
                              {ui::ControlId::LblQty, 5, 5, 10, 10}};
static_assert(!ui::placesEachControlOnce(kTwice));
// Without the repeated LblQty the same table must pass, so a check that rejected every table would
// fail here.
static_assert(ui::placesEachControlOnce(std::span(kTwice).first(2)));

// The helpers press the same buttons a user would, so anything that holds back a click also holds
// them back. Each button toggles: a second press hides what the first one showed.
class WindowGeometryTest : public FormFixture {
protected:
    // The FrmTool indexes currently shown.
    std::set<int> shownFrames()
    {
        std::set<int> shown;
        for (int i = 0; i <= 10; ++i) {
            // Index 4 is ruled out before the lookup, so form.control is not asked for it. It has
            // no row in the layout table below either.
            if (i != 4 && form.control(ui::indexed(ui::ControlId::FrmTool_0, i)).visible)
                shown.insert(i);
        }
        return shown;
    }

    const ui::WindowGeometry& g() const { return form.geometry(); }

    void prices() { form.click(ui::ControlId::CmdCalc_3); }
    void invoice() { form.click(ui::ControlId::CmdList_0); }
    void toolBar() { form.click(ui::ControlId::CmdList_4); }
};

TEST_F(WindowGeometryTest, startsNarrowCentredWithTheCalculatorFramesOnly)
{
    EXPECT_EQ(form.title(), " Lumenar");
    EXPECT_EQ(g().width, 4700);
    EXPECT_EQ(g().height, 4635);
    // Half the screen less half the window: 7680 - 2350.
    EXPECT_EQ(g().left, 5330);
    // 5760 - 2317.5: the half goes to the even number.
    EXPECT_EQ(g().top, 3442);
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(form.lastPane(), LastPane::Prices);
    // The casts pin the numeric values, so renumbering the enumerators fails here even if every
    // pane still behaves the same.
    EXPECT_EQ(static_cast<int>(LastPane::Prices), 4410);
    EXPECT_EQ(static_cast<int>(LastPane::Invoice), 4420);
}

TEST_F(WindowGeometryTest, framesSitWhereTheWindowLayoutPutsThem)
{
    struct Place {
        int frame, left, top, width, height;
    };
    // Frames 5 and 6, frame 8, and frames 10 and 9 fill the same area at left 4530, so a command
    // that shows one group has to hide the others. Stacked frames overlap slightly: frame 0 ends
    // at 720 and frame 1 starts at 610.
    const Place places[] = {{0, 60, 0, 4480, 720},     {1, 60, 610, 4480, 860},   {2, 60, 1360, 4480, 2800},
                            {3, 60, 4065, 4480, 570},  {5, 4530, 0, 4720, 2240},  {6, 4530, 2130, 4720, 2040},
                            {8, 4530, 0, 4720, 4170},  {10, 4530, 0, 4720, 2640}, {9, 4530, 2535, 4720, 1640},
                            {7, 4530, 4065, 4720, 570}};
    for (const auto& p : places) {
        const auto& c = form.control(ui::indexed(ui::ControlId::FrmTool_0, p.frame));
        SCOPED_TRACE(c.name());
        EXPECT_EQ(c.kind, ui::ControlKind::Frame);
        EXPECT_EQ(c.parent, std::nullopt);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array{c.left, c.top, c.width, c.height}), (std::array{p.left, p.top, p.width, p.height}));
    }
}

TEST_F(WindowGeometryTest, pricesOnACentredWindowRecentresItAndAgainNarrowsWithoutMoving)
{
    prices();
    // 7680 - 9510 / 2 = 2925. The centring reckons with 9510 twips, not with the resulting width
    // of 9420, which would give 2970.
    EXPECT_EQ(g().left, 2925);
    EXPECT_EQ(g().width, 9420);
    EXPECT_EQ(g().height, 4635);
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 5, 6}));
    EXPECT_EQ(form.lastPane(), LastPane::Prices);

    prices();
    // Narrowing keeps the left edge of the wide window; it does not go back to 5330.
    EXPECT_EQ(g().left, 2925);
    EXPECT_EQ(g().width, 4700);
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(form.focus(), ui::ControlId::CmdSum_1);
}

TEST_F(WindowGeometryTest, widenWindowKeepsAnOffCentreWindowOrPullsItInFromTheRightEdge)
{
    struct Case {
        const char* name;
        int left;
        int expectedLeft;
    };
    // A window off centre stays while left + 4700 + 4810 is within 15360, so 5850 is the last
    // position kept. From 5851 on the left edge becomes 5930, which puts the right edge of the
    // 9420 wide window at 15350.
    const Case cases[] = {
        {"fits where it is", 1000, 1000},
        {"right edge just fits", 15360 - 4700 - 4810, 15360 - 4700 - 4810},
        {"would cross the right edge", 15360 - 4700 - 4810 + 1, 15360 - 9430},
        {"near the right edge", 10000, 5930},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the window wide; each case has to start from the narrow size.
        form.CloseTools();
        form.windowMoved(c.left, 500);
        form.WidenWindow();
        EXPECT_EQ(g().left, c.expectedLeft);
        EXPECT_EQ(g().top, 500);
        EXPECT_EQ(g().width, 9420);
    }
}

TEST_F(WindowGeometryTest, widenWindowCentresOnTheScreenItIsGiven)
{
    screen.screen = {19200, 14400};
    // Left 7250 is the horizontal centre, while top 0 is far from the vertical one: the horizontal
    // position alone decides whether the window is centred again. Left where it is, the widened
    // window would also have fitted.
    form.windowMoved(19200 / 2 - 4700 / 2, 0);
    form.WidenWindow();
    EXPECT_EQ(g().left, 9600 - 9510 / 2);
}

TEST_F(WindowGeometryTest, pricesWhileTheInvoiceIsShownSwapsPanesWithoutResizing)
{
    invoice();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 8}));
    EXPECT_EQ(form.lastPane(), LastPane::Invoice);
    // A copy, so the left edge from before the switch is still there to compare with.
    const auto wide = g();

    prices();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 5, 6}));
    EXPECT_EQ(g().width, 9420);
    EXPECT_EQ(g().left, wide.left);
    EXPECT_EQ(form.lastPane(), LastPane::Prices);

    invoice();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 8}));
    EXPECT_EQ(g().width, 9420);

    invoice();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(g().width, 4700);
    // Closing a pane does not reset the last pane; CloseAbout depends on that to know what to
    // bring back.
    EXPECT_EQ(form.lastPane(), LastPane::Invoice);
}

TEST_F(WindowGeometryTest, toolBarNearTheScreenBottomMovesTheWindowUp)
{
    // Top 6720 plus the new height of 5100 passes the bottom at 11520, so the window moves up to
    // 6220 and ends 200 twips above the edge.
    form.windowMoved(1000, 11520 - 4800);
    toolBar();
    EXPECT_EQ(g().top, 11520 - 5300);
    EXPECT_EQ(g().height, 5100);
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 3}));

    toolBar();
    // Hiding the tool bar gives back the height but not the old top.
    EXPECT_EQ(g().top, 11520 - 5300);
    EXPECT_EQ(g().height, 4635);
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2}));
}

TEST_F(WindowGeometryTest, toolBarThatFitsLeavesTheTopAlone)
{
    // 6420 + 5100 is exactly 11520. Touching the bottom edge still counts as fitting, and the 200
    // twips kept after a move are not demanded here.
    form.windowMoved(1000, 11520 - 5100);
    toolBar();
    EXPECT_EQ(g().top, 11520 - 5100);
    EXPECT_EQ(g().height, 5100);
}

TEST_F(WindowGeometryTest, bannerAccompaniesARightHandPaneOnlyWithTheToolBar)
{
    prices();
    EXPECT_EQ(shownFrames().count(7), 0u);
    toolBar();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 3, 5, 6, 7}));
    // Closing the pane takes the banner with it; the tool bar stays.
    prices();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(g().height, 5100);
    invoice();
    // With the tool bar already showing, the banner comes up together with the pane.
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 3, 7, 8}));
    toolBar();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 8}));
    EXPECT_EQ(g().height, 4635);
}

TEST_F(WindowGeometryTest, aboutWidensANarrowWindowAndCloseAboutReturnsToThePaneOpenedLast)
{
    form.AboutCommand();
    EXPECT_EQ(g().width, 9420);
    EXPECT_EQ(g().left, 2925);
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 7, 9, 10}));
    EXPECT_EQ(form.focus(), ui::ControlId::Text1_0) << "the first empty company line";

    form.CloseAbout();
    // No pane was opened before About, so the initial last pane, Prices, is the one shown. The
    // banner stays although frame 3 is hidden.
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 5, 6, 7}));
    EXPECT_EQ(g().width, 9420);

    invoice();
    form.AboutCommand();
    EXPECT_EQ(g().width, 9420);
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 7, 9, 10}));
    form.CloseAbout();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 7, 8}));
}

// The banner, always shown with About, covers the company frame's last 110 twips: the
// fourth line stood 15 twips into it and lost its bottom border.
TEST_F(WindowGeometryTest, theCompanyLinesStandWholeAboveTheBanner)
{
    form.AboutCommand();
    const auto& company = form.control(ui::ControlId::FrmTool_9);
    const auto& banner = form.control(ui::ControlId::FrmTool_7);
    // The positions below say something about what the user sees only if both frames are shown, so
    // the test stops here otherwise.
    ASSERT_TRUE(company.visible && banner.visible);
    for (int i = 0; i < 4; ++i) {
        const auto& line = form.control(ui::indexed(ui::ControlId::Text1_0, i));
        SCOPED_TRACE(line.name());
        EXPECT_EQ(line.parent, ui::ControlId::FrmTool_9);
        EXPECT_GT(line.top, 0);
        // A line's top counts from its frame, so the frame's own top is added before comparing
        // with the banner, which is placed on the window. With the frame at 2535 and the banner at
        // 4065, a line must end by 1530 within the frame.
        EXPECT_LE(company.top + line.top + line.height, banner.top);
        EXPECT_LE(line.left + line.width, company.width);
    }
}

TEST_F(WindowGeometryTest, closeToolsReturnsToTheStartSizeWherever)
{
    invoice();
    toolBar();
    // Opening the pane has already moved the window, so the position to keep is read here and not
    // taken from the start.
    const int left = g().left;
    form.CloseTools();
    EXPECT_EQ(g().width, 4700);
    EXPECT_EQ(g().height, 4635);
    EXPECT_EQ(g().left, left);
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2}));
}

TEST_F(WindowGeometryTest, menuItemsReachTheAboutAndCloseToolsCommands)
{
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_0, 6}); // Information
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 7, 9, 10}));
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_1, 8}); // Close Tools
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2}));
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_1, 6}); // About
    EXPECT_EQ(g().width, 9420);
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_1, 7}); // a separator does nothing
    // The window is already wide from About, so this would notice a separator that closed the
    // tools.
    EXPECT_EQ(g().width, 9420);
}

TEST_F(WindowGeometryTest, aGuardedClickLeavesThePanesAlone)
{
    form.calculator().blockNextClick();
    prices();
    EXPECT_EQ(g().width, 4700);
    // The block is used up by the click it swallows, so the next one opens the pane.
    EXPECT_FALSE(s().BlockNextClick);
    prices();
    EXPECT_EQ(g().width, 9420);

    // Unlike the block above, this one outlasts a click: both the invoice and the tool bar button
    // are ignored, and the price pane stays as it was.
    form.calculator().setChkTimeOut(1);
    invoice();
    toolBar();
    EXPECT_EQ(shownFrames(), (std::set<int>{0, 1, 2, 5, 6}));
    EXPECT_EQ(g().height, 4635);
}

TEST_F(WindowGeometryTest, buttonsAndEntryFieldsShareOneColourOnTheWindowColour)
{
    for (const auto& c : form.view()) {
        SCOPED_TRACE(c.name());
        // The vent-price save button shows the window colour while there is nothing to save.
        if (c.id == ui::ControlId::CmdCalc_9)
            continue;
        // Controls of other kinds, such as labels, pass through unchecked.
        if (c.kind == ui::ControlKind::Button || c.kind == ui::ControlKind::TextBox
            || c.kind == ui::ControlKind::ComboBox) {
            EXPECT_EQ(c.backColor, 0x00CFCFBEu);
        } else if (c.kind == ui::ControlKind::Frame) {
            EXPECT_EQ(c.backColor, 0x00B0B092u);
        }
    }
}

TEST_F(WindowGeometryTest, activationTakesTheFocusButtonOutOfTheTabOrder)
{
    EXPECT_TRUE(form.control(ui::ControlId::CmdSum_1).tabStop);
    form.activate();
    EXPECT_FALSE(form.control(ui::ControlId::CmdSum_1).tabStop);
    // The neighbouring button shows that activation changes CmdSum_1 and not the whole row.
    EXPECT_TRUE(form.control(ui::ControlId::CmdSum_0).tabStop);
}

} // namespace
} // namespace lumenar::test
