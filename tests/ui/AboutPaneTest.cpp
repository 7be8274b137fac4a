// The About pane on a real data file: its colours drawn on opening, Close About back to the
// pane opened last, and the vendor's address.
#include "support/FormFixture.h"
#include "ui/panes/ToolsPane.h"

#include <deque>

namespace lumenar::test {
namespace {

using ui::ControlId;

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

} // namespace
} // namespace lumenar::test
