// The About pane on a real data file: its colours drawn on opening, Close About back to the
// pane opened last, the vendor's address, and the hidden credits display driven tick by
// tick with scripted random numbers.
#include "support/FormFixture.h"
#include "ui/panes/ToolsPane.h"

#include <deque>
#include <set>

namespace lumenar::test {
namespace {

using ui::ControlId;
using ui::Key;

class AboutPaneTest : public FormFixture {
protected:
    // The random numbers the pane draws, in order; 0.5 once they run out.
    std::deque<double> randoms;

    void SetUp() override
    {
        FormFixture::SetUp();
        form.setRandomSource([this] {
            if (randoms.empty())
                return 0.5;
            const double r = randoms.front();
            randoms.pop_front();
            return r;
        });
    }

    const ui::Control& c(ControlId id) { return form.control(id); }
    void about() { form.menuClick({ui::MenuId::MnuCalc_1, 6}); }
    void closeAbout() { form.click(ControlId::CmdOpt_13); }

    // The calendar's cell showing `caption`.
    ControlId day(const std::string& caption)
    {
        for (int i = 1; i <= 38; ++i) {
            const auto id = ui::indexed(ControlId::LblDay_1, i);
            if (c(id).text == caption)
                return id;
        }
        ADD_FAILURE() << "no day " << caption;
        return ControlId::LblDay_1;
    }

    // Chooses a due date in 2024 on the calendar, first removing any date chosen before.
    void dueDate(int month, int dayOfMonth)
    {
        if (!c(ControlId::LblDes_0).text.empty()) {
            form.click(ControlId::LblInv_4);
            form.click(day("X"));
        }
        desk.clock.current = {2024, month, 1, 9, 0, 0};
        form.click(ControlId::LblInv_4);
        form.click(day(std::to_string(dayOfMonth)));
    }

    // The invoice values that open the credits, the About pane in view.
    void creditsReady()
    {
        form.click(ControlId::CmdList_0);
        dueDate(4, 27);
        typePrice(ControlId::TxtDeposit, "465.19");
        typePrice(ControlId::TxtLbr, "387.46");
        about();
    }

    void shiftDownOnLogo() { form.mouseDown(ControlId::ImgLogo_0, {.shift = true}); }

    void expectRestored()
    {
        EXPECT_FALSE(form.timerRunning());
        EXPECT_EQ(c(ControlId::ImgLogo_0).left, 120);
        EXPECT_EQ(c(ControlId::ImgLogo_0).top, 240);
        EXPECT_EQ(c(ControlId::ImgLogo_1).left, 120);
        EXPECT_EQ(c(ControlId::ImgLogo_1).top, 90);
        EXPECT_EQ(c(ControlId::LblAbout_7).foreColor, ui::kBlack);
        EXPECT_FALSE(c(ControlId::LblAbout_6).visible);
        for (ControlId id : {ControlId::TxtAbout, ControlId::LinAbout_0, ControlId::LinAbout_1, ControlId::LblAbout_3,
                             ControlId::LblAbout_4, ControlId::LblAbout_5})
            EXPECT_TRUE(c(id).visible) << ui::name(id);
    }
};

TEST_F(AboutPaneTest, eachOpeningDrawsTheColourOfTheVellumorLinesAndOpeningAgainKeepsIt)
{
    struct Case {
        double random;
        unsigned color;
    };
    // Int(16 x r) picks the console colour: 0 black, 8 dark grey, 15 white, 9 blue.
    for (const Case& k : {Case{0.0, 0x000000u}, Case{0.5, 0x808080u}, Case{0.999, 0xFFFFFFu}, Case{0.6, 0xFF0000u}}) {
        randoms = {k.random, 0.3};
        about();
        about(); // shown already: no new colour
        for (ControlId id : {ControlId::LblAbout_3, ControlId::LblAbout_4, ControlId::LblAbout_5})
            EXPECT_EQ(c(id).foreColor, k.color) << ui::name(id) << " for " << k.random;
        EXPECT_EQ(randoms.size(), 1u) << "one draw for the two openings";
        closeAbout();
    }
}

TEST_F(AboutPaneTest, theFocusGoesToTheFirstEmptyCompanyLine)
{
    about();
    EXPECT_EQ(form.focus(), ControlId::Text1_0);
    form.editText(ControlId::Text1_0, "Acme Glass");
    form.setFocus(ControlId::CmdSum_1);
    closeAbout();
    about();
    EXPECT_EQ(form.focus(), ControlId::Text1_1);
}

TEST_F(AboutPaneTest, closeReturnsToThePaneOpenedLastAfterTheToolGuard)
{
    // The prices pane with a vent-price edit in progress: the edit is cancelled.
    form.click(ControlId::CmdCalc_3);
    const auto& entries = c(ControlId::List1).items;
    ASSERT_GE(entries.size(), 2u);
    form.comboSelect(ControlId::List1, 1);
    ASSERT_TRUE(c(ControlId::CmdCalc_9).enabled);
    about();

    form.calculator().setChkTimeOut(1); // an invoice printing
    closeAbout();
    EXPECT_TRUE(c(ControlId::FrmTool_10).visible) << "the guard holds the command back";
    form.calculator().setChkTimeOut(0);

    closeAbout();
    EXPECT_TRUE(c(ControlId::FrmTool_5).visible);
    EXPECT_TRUE(c(ControlId::FrmTool_6).visible);
    EXPECT_FALSE(c(ControlId::FrmTool_9).visible);
    EXPECT_FALSE(c(ControlId::FrmTool_10).visible);
    EXPECT_EQ(c(ControlId::List1).marked, std::vector<bool>(entries.size(), false));
    EXPECT_EQ(c(ControlId::List1).selected, 0);
    EXPECT_EQ(c(ControlId::TxtVPrice).text, "$0.00");
    EXPECT_FALSE(c(ControlId::CmdCalc_9).enabled);
    EXPECT_EQ(c(ControlId::CmdCalc_9).backColor, ui::kWindowColor);
    EXPECT_EQ(c(ControlId::Label1_17).text, "0");
    EXPECT_EQ(form.focus(), ControlId::TxtVPrice);

    // The invoice pane with a line highlighted: the highlight goes, the first Bill To line
    // takes the focus.
    solve("48", "64");
    click(ControlId::CmdList_1);
    form.click(ControlId::CmdList_0);
    form.comboSelect(ControlId::SList, 0);
    ASSERT_EQ(c(ControlId::SList).selected, 0);
    about();
    closeAbout();
    EXPECT_TRUE(c(ControlId::FrmTool_8).visible);
    EXPECT_FALSE(c(ControlId::FrmTool_5).visible);
    EXPECT_FALSE(c(ControlId::FrmTool_10).visible);
    EXPECT_EQ(c(ControlId::SList).selected, -1);
    EXPECT_FALSE(c(ControlId::FrmDate).visible);
    EXPECT_EQ(form.focus(), ControlId::TxtInfo_0);
}

TEST_F(AboutPaneTest, theLabelsHideTheCalendarAndOnlyTheAddressOpensTheSite)
{
    form.click(ControlId::CmdList_0);
    form.click(ControlId::LblInv_4);
    ASSERT_TRUE(c(ControlId::FrmDate).visible);
    form.click(ControlId::LblAbout_4);
    EXPECT_FALSE(c(ControlId::FrmDate).visible);
    EXPECT_TRUE(desk.shell.openedAddresses.empty());

    about();
    EXPECT_TRUE(c(ControlId::LblAbout_5).underline);
    EXPECT_TRUE(c(ControlId::LblAbout_5).pointingHand);
    EXPECT_EQ(c(ControlId::LblAbout_5).text, ui::kVendorSite);
    form.click(ControlId::LblAbout_5);
    EXPECT_EQ(desk.shell.openedAddresses, std::vector<std::string>{ui::kVendorAddress});
}

TEST_F(AboutPaneTest, theCreditsStartOnlyForShiftOnTheLogoWithTheirInvoiceValues)
{
    creditsReady();
    struct Case {
        const char* what;
        int month, day;
        const char* deposit;
        const char* labor;
        ui::MouseEvent mouse;
        bool starts;
    };
    const Case cases[] = {
        {"all there", 4, 27, "465.19", "387.46", {.shift = true}, true},
        {"9 November", 11, 9, "465.19", "387.46", {.shift = true}, true},
        {"14 June", 6, 14, "465.19", "387.46", {.shift = true}, true},
        {"no Shift", 6, 14, "465.19", "387.46", {}, false},
        {"Shift and Ctrl", 6, 14, "465.19", "387.46", {.shift = true, .ctrl = true}, false},
        {"Shift and Alt", 6, 14, "465.19", "387.46", {.shift = true, .alt = true}, false},
        {"another day", 4, 28, "465.19", "387.46", {.shift = true}, false},
        {"another deposit", 4, 27, "465.18", "387.46", {.shift = true}, false},
        {"another labor amount", 4, 27, "465.19", "387.47", {.shift = true}, false},
    };
    for (const Case& k : cases) {
        dueDate(k.month, k.day);
        typePrice(ControlId::TxtDeposit, k.deposit);
        typePrice(ControlId::TxtLbr, k.labor);
        form.mouseDown(ControlId::ImgLogo_0, k.mouse);
        EXPECT_EQ(form.timerRunning(), k.starts) << k.what;
        EXPECT_EQ(c(ControlId::LblAbout_6).visible, k.starts) << k.what;
        EXPECT_EQ(c(ControlId::TxtAbout).visible, !k.starts) << k.what;
        form.keyDown({Key::Escape});
        expectRestored();
    }
    // Shift on another control of the pane starts nothing.
    form.mouseDown(ControlId::LblAbout_0, {.shift = true});
    EXPECT_FALSE(form.timerRunning());
}

TEST_F(AboutPaneTest, f12SpeedsTheCreditsUpAndEveryOtherStepBouncesSilently)
{
    creditsReady();
    randoms = {0.0}; // direction 1: up and to the left
    shiftDownOnLogo();
    ASSERT_TRUE(form.timerRunning());
    // Steps in order, F12 between them; past 300 the step starts over at 90.
    struct Step {
        int step;
        bool beeps;
    };
    const Step steps[] = {{90, true},   {120, false}, {150, true},  {180, false}, {210, true},
                          {240, false}, {270, true},  {300, false}, {90, true}};
    for (const Step& k : steps) {
        const int beepsBefore = screen.beeps;
        std::set<int> moves;
        for (int i = 0; i < 60; ++i) {
            const int before = c(ControlId::ImgLogo_0).left;
            form.timerTick();
            moves.insert(std::abs(c(ControlId::ImgLogo_0).left - before));
        }
        EXPECT_EQ(moves, std::set<int>{k.step}) << "the logo moves a step at each tick";
        EXPECT_EQ(screen.beeps > beepsBefore, k.beeps) << "step " << k.step;
        EXPECT_TRUE(form.keyDown({Key::F12}));
        EXPECT_TRUE(form.timerRunning());
    }

    // With the About pane closed the credits go on without a sound, at a step that beeps.
    form.keyDown({Key::F12});
    closeAbout();
    const int beepsBefore = screen.beeps;
    for (int i = 0; i < 60; ++i)
        form.timerTick();
    EXPECT_TRUE(form.timerRunning());
    EXPECT_EQ(screen.beeps, beepsBefore);
}

TEST_F(AboutPaneTest, theBannerLogoRunsRightAndColoursTheTitleWhereItLeaves)
{
    creditsReady();
    randoms = {0.5}; // direction 3: down and to the right
    shiftDownOnLogo();
    randoms = std::deque<double>(60, 0.6); // colour 9, blue
    // The frame is 4720 wide: at 90 a tick, the logo passes it on the 52nd tick.
    for (int i = 1; i <= 51; ++i)
        form.timerTick();
    EXPECT_EQ(c(ControlId::ImgLogo_1).left, 120 + 51 * 90);
    EXPECT_EQ(c(ControlId::ImgLogo_1).top, 90);
    EXPECT_EQ(c(ControlId::LblAbout_7).foreColor, ui::kBlack);
    form.timerTick();
    EXPECT_EQ(c(ControlId::ImgLogo_1).left, 4800);
    EXPECT_EQ(c(ControlId::LblAbout_7).foreColor, 0xFF0000u);
    form.timerTick();
    EXPECT_EQ(c(ControlId::ImgLogo_1).left, -390 + 90) << "back in from the left, its width outside";

    // A Shift key belongs to the window as ever; a mouse move over a control is no stop.
    EXPECT_FALSE(form.keyDown({Key::F12, 0, true}));
    form.mouseMove(ControlId::ImgLogo_0);
    EXPECT_TRUE(form.timerRunning());
    // A mouse move over any frame stops the display and puts everything back.
    form.mouseMove(ControlId::FrmTool_2);
    expectRestored();
}

TEST_F(AboutPaneTest, anyOtherKeyStopsTheCreditsAndDoesNothingElse)
{
    creditsReady();
    shiftDownOnLogo();
    for (int i = 0; i < 5; ++i)
        form.timerTick();
    ASSERT_NE(c(ControlId::ImgLogo_0).left, 120);
    form.setFocus(ControlId::CmdSum_1);
    keypad("48");
    EXPECT_TRUE(form.keyDown({Key::Letter, 'N'}));
    expectRestored();
    EXPECT_EQ(s().LblSize[0], "48") << "N cleared nothing";
    form.timerTick();
    EXPECT_EQ(c(ControlId::ImgLogo_0).left, 120) << "the timer is off";
}

} // namespace
} // namespace lumenar::test
