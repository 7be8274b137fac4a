// The window's size: Ctrl+= and Ctrl+- step through the sizes the screen has room for,
// Ctrl+0 and the tool menu's lines do the same, a centred window stays centred, and the
// user's size comes back at the next start.
#include "support/FormFixture.h"

namespace lumenar::test {
namespace {

using ui::Key;
using ui::KeyEvent;
using ui::MenuId;

KeyEvent ctrl(Key key, char ch = 0)
{
    KeyEvent k{key, ch};
    k.ctrl = true;
    return k;
}

// Where a window of `size` twips is centred on a screen of `screen` twips.
int centred(int screen, int size)
{
    return static_cast<int>(std::nearbyint(screen / 2.0 - size / 2.0));
}

class ZoomTest : public FormFixture {
protected:
    void expectCentredAt(int percent)
    {
        const auto& g = form.geometry();
        EXPECT_EQ(form.zoomPercent(), percent);
        EXPECT_EQ(g.left, centred(screen.screen.width * 100 / percent, g.width));
        EXPECT_EQ(g.top, centred(screen.screen.height * 100 / percent, g.height));
    }
};

TEST_F(ZoomTest, theKeysAndTheToolMenuStepThroughTheSizesThatFit)
{
    // 1024 x 768: the widest window with its tool bar fits up to 150 %.
    expectCentredAt(100);
    const int expected[] = {125, 150, 150};
    for (int step : expected) {
        EXPECT_TRUE(form.keyDown(ctrl(Key::Equals)));
        expectCentredAt(step);
    }
    EXPECT_EQ(settings.values["Options/Zoom"], "150");
    EXPECT_TRUE(form.keyDown(ctrl(Key::Minus)));
    expectCentredAt(125);
    EXPECT_TRUE(form.keyDown(ctrl(Key::Digit, '0')));
    expectCentredAt(100);
    EXPECT_EQ(settings.values["Options/Zoom"], "100");
    EXPECT_TRUE(s().LblSize[0].empty()) << "Ctrl+0 is no digit";

    // The tool menu's last lines: larger, smaller, usual.
    EXPECT_EQ(form.menuItem({MenuId::MnuCalc_1, 10}).caption, "Larger Window\tCtrl+=");
    form.menuClick({MenuId::MnuCalc_1, 10});
    expectCentredAt(125);
    form.menuClick({MenuId::MnuCalc_1, 11});
    expectCentredAt(100);
    form.menuClick({MenuId::MnuCalc_1, 10});
    form.menuClick({MenuId::MnuCalc_1, 12});
    expectCentredAt(100);
}

TEST_F(ZoomTest, aWindowMovedByTheUserKeepsItsCornerAndStaysOnTheScreen)
{
    screen.screen = {1920 * 15, 1080 * 15};
    form.windowMoved(15000, 6000);
    EXPECT_TRUE(form.keyDown(ctrl(Key::Equals)));
    EXPECT_EQ(form.zoomPercent(), 125);
    // The same pixel: 15000 twips at 100 % are 12000 at 125 %.
    EXPECT_EQ(form.geometry().left, 12000);
    EXPECT_EQ(form.geometry().top, 4800);
    for (int i = 0; i < 6; ++i)
        form.keyDown(ctrl(Key::Equals));
    EXPECT_EQ(form.zoomPercent(), 300);
    const auto& g = form.geometry();
    EXPECT_LE(g.left + g.width, 1920 * 15 * 100 / 300) << "pulled back onto the screen";
    EXPECT_LE(g.top + g.height, 1080 * 15 * 100 / 300);
    EXPECT_GE(g.left, 0);
}

TEST_F(ZoomTest, theUsersSizeComesBackCentredAndNeverLargerThanTheScreen)
{
    struct Case {
        const char* stored;
        ports::ScreenSize screen;
        int percent;
    };
    const Case cases[] = {
        {"200", {1920 * 15, 1080 * 15}, 200}, {"300", {1920 * 15, 1080 * 15}, 300},
        {"300", {1024 * 15, 768 * 15}, 150},  // a smaller screen than last time
        {"180", {1920 * 15, 1080 * 15}, 175}, // not a step: the step below
        {"abc", {1920 * 15, 1080 * 15}, 100}, {"50", {1920 * 15, 1080 * 15}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FakeSettings user;
        user.values["Options/Zoom"] = c.stored;
        FakeScreen small;
        small.screen = c.screen;
        ui::MainForm next{db, dialogs, small, desk.services(), desk.tools(dataUtilities), &user};
        EXPECT_EQ(next.zoomPercent(), c.percent);
        const auto& g = next.geometry();
        EXPECT_EQ(g.left, centred(c.screen.width * 100 / c.percent, g.width));
    }
}

} // namespace
} // namespace lumenar::test
