// The size entry machine, driven through the window model's keypad and keyboard events.
#include "support/FormFixture.h"
#include "support/Quantities.h"

namespace lumenar::test {
namespace {

using ports::MsgIcon;

// Types sizes and quantities into the fixture's form key by key, then compares the calculator
// state from s() with what the controls show and the dialogs recorded. Digits go to the active
// field, so the order of clicks and digits decides where each one lands: WhqKey reads W, H or Q,
// and ChkFocus 0, 1 or 2, for width, height and quantity. Filling a field moves on to the next,
// and filling both sizes solves the panel, which replaces the generic vent list with the panel's
// own. Tests that loop over cases share one form, so each round relies on a reset before or within
// it.
class SizeEntryTest : public FormFixture {};

// A size keeps its text as typed and reads as a number once; a saved panel's size may be
// any text, and one that is not a number stands as none in every size test.
TEST(SizeEntryValue, readsItsTextOnceAsInches)
{
    // The whole text has to be a number, so "4x" does not read as 4. "048" reads as 48 but keeps
    // its leading zero as text.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"048", 48}, {"7", 7}, {"12.5", 12.5}, {"", std::nullopt}, {"ab", std::nullopt}, {"4x", std::nullopt},
    };
    for (const auto& [text, inches] : cases) {
        const calc::SizeEntry size(text);
        EXPECT_EQ(size.text(), text);
        EXPECT_EQ(size.inches(), inches) << text;
    }
    calc::PanelState p;
    p.LblSize = {"48", "ab"};
    // Entered asks only for text, so "ab" counts here although it reads as no number.
    EXPECT_TRUE(p.sizesEntered());
    EXPECT_FALSE(p.sizesAbove(5)) << "a size that is not a number is above nothing";
    p.LblSize[1] = "6";
    EXPECT_TRUE(p.sizesAbove(5));
    // The limit itself is not above: with 48 and 6 the smaller size decides, so 5 passes and 6
    // does not.
    EXPECT_FALSE(p.sizesAbove(6));
}

TEST_F(SizeEntryTest, twoDigitWidthAdvancesToHeightAndFullSizeSolves)
{
    // Two digits fill a field in the mode the form starts in, so the second one moves the entry to
    // the height without any other key.
    keypad("48");
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_EQ(s().LblFoot[0], "4.0");
    EXPECT_EQ(s().LblSz[0], 48);
    EXPECT_EQ(s().WhqKey, "H");
    EXPECT_EQ(s().ChkFocus, 1);

    keypad("64");
    EXPECT_EQ(s().WhqKey, "Q");
    ASSERT_EQ(s().CmbVentItems.size(), 13u);
    EXPECT_EQ(s().CmbVentItems[0], " Solid");
    EXPECT_EQ(s().CmbVentItems[1], " 16x8");
    EXPECT_EQ(s().CmbVentIndex, 0);
    // 48 / 8 = 6 columns by 64 / 8 = 8 rows gives 48 whole blocks.
    EXPECT_EQ(s().layout.solid.b8x8, 48);
    EXPECT_EQ(s().PanelKey, "48 x 64 Solid / Wave");
    EXPECT_TRUE(form.control(ui::ControlId::ShpRect_1).visible);
    EXPECT_FALSE(form.control(ui::ControlId::ShpRect_0).visible);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SizeEntryTest, threeDigitModeTakesThreeDigitsAndAFullFieldRestarts)
{
    form.click(ui::ControlId::CmdCalc_6);
    EXPECT_EQ(s().Digits, calc::InchDigits::Three);
    EXPECT_EQ(form.control(ui::ControlId::CmdCalc_6).text, "< 100\"");
    keypad("120");
    EXPECT_EQ(s().LblSize[0], "120");
    // The figure after the point is inches, not a decimal part: 120 inches are 10 feet and 0
    // inches.
    EXPECT_EQ(s().LblFoot[0], "10.0");
    EXPECT_EQ(s().WhqKey, "H");

    // "000" does not advance; the next digit starts a new value.
    keypad("000");
    EXPECT_EQ(s().LblSize[1], "000");
    EXPECT_EQ(s().WhqKey, "H");
    keypad("5");
    EXPECT_EQ(s().LblSize[1], "5");
}

TEST_F(SizeEntryTest, oddSizesUseTheEvenLayoutSizeAndFeetFollow)
{
    struct Case {
        const char* typed;
        int layout;
        const char* feet;
    };
    // The typed size stays odd while the layout takes the next even number down: 75 gives 74, and
    // 1 gives 0. The feet come from the typed 75, which is 6 * 12 + 3, so they read 6.3 and not
    // 6.2.
    const Case cases[] = {{"75", 74, "6.3"}, {"5", 4, "0.5"}, {"1", 0, "0.1"}, {"72", 72, "6.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A full "75" has moved the entry on to the height, so without this reset the next case
        // would be typed there.
        form.click(ui::ControlId::CmdCalc_1);
        keypad(c.typed);
        EXPECT_EQ(s().LblSize[0], c.typed);
        EXPECT_EQ(s().LblSz[0], c.layout);
        EXPECT_EQ(s().LblFoot[0], c.feet);
    }
}

TEST_F(SizeEntryTest, feetEntryIsTidiedWhenTheFieldIsLeft)
{
    struct Case {
        const char* keys;
        const char* whileTyping;
        const char* inches;
        const char* afterLeaving;
        const char* inchesAfter;
    };
    // Inches after the point may run past 11 while typing: 6.15 is 6 * 12 + 15 = 87. Leaving the
    // field carries them into feet, giving 7.3, and the 87 stays as it is. "0.0" and "." hold no
    // size, so both end as an empty width.
    const Case cases[] = {
        {"6.3", "6.3", "75", "6.3", "75"},   {".5", "0.5", "5", "0.5", "5"},
        {"6.15", "6.15", "87", "7.3", "87"}, {"6.12", "6.12", "84", "7.0", "84"},
        {"12", "12", "144", "12.0", "144"},  {"6.", "6.", "72", "6.0", "72"},
        {"0.0", "0.0", "0", "", ""},         {".", ".", "", "", ""},
    };
    // The button toggles the units, so it is clicked once, before the loop. The reset inside the
    // loop has to leave feet on, or the later cases would be read as inches.
    form.click(ui::ControlId::CmdCalc_5);
    ASSERT_FALSE(s().inchesMode());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        form.click(ui::ControlId::CmdCalc_1);
        keypad(c.keys);
        EXPECT_EQ(s().LblFoot[0], c.whileTyping);
        EXPECT_EQ(s().LblSize[0], c.inches);
        form.click(ui::ControlId::CmdNum_11); // leave the width
        EXPECT_EQ(s().LblFoot[0], c.afterLeaving);
        EXPECT_EQ(s().LblSize[0], c.inchesAfter);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SizeEntryTest, feetEntryAboveTheLimitShowsTheLimitAndResets)
{
    struct Case {
        const char* keys;
        const char* secondLine;
    };
    // The limit of 999 inches is 83 * 12 + 3. 84 feet make 1008, and 83.15 makes 996 + 15 = 1011,
    // which the message also shows carried over as 84' 3".
    const Case cases[] = {
        {"84", "84 (84')  =  84' (1008\")"},
        {"83.15", "83.15 (83'  15\")  =  84' 3\" (1011\")"},
    };
    form.click(ui::ControlId::CmdCalc_5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        dialogs.messages.clear();
        // The digits alone bring the message, before the field is left. 83 and 83.1 are 996 and
        // 997 inches and still fit, so the final 5 is what goes over, and one message is expected.
        // The refusal empties the width and keeps it active, so the next case needs no reset
        // click.
        keypad(c.keys);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, std::string("Panel size is limited to 83' 3\" (999\")\n\n") + c.secondLine);
        EXPECT_EQ(dialogs.messages[0].title, "Lumenar");
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(s().LblFoot[0], "");
        EXPECT_EQ(s().LblSize[0], "");
        EXPECT_EQ(s().ChkFocus, 0);
    }
}

TEST_F(SizeEntryTest, quantityDigitsReplaceAdvanceAndTidy)
{
    form.click(ui::ControlId::LblQty);
    // Two zeros fill the field without making a quantity, so the entry stays here, whereas 30
    // below moves on.
    keypad("00");
    EXPECT_EQ(test::digitsOf(s().LblQty), "00");
    EXPECT_EQ(s().WhqKey, "Q");
    keypad("3"); // a full quantity starts again
    EXPECT_EQ(test::digitsOf(s().LblQty), "3");
    keypad("0"); // second digit: on to the first empty size
    EXPECT_EQ(test::digitsOf(s().LblQty), "30");
    EXPECT_EQ(s().WhqKey, "W");

    keypad("48");
    form.click(ui::ControlId::LblQty);
    keypad("12"); // the first digit replaces the old quantity; the width is filled, height empty
    EXPECT_EQ(test::digitsOf(s().LblQty), "12");
    EXPECT_EQ(s().WhqKey, "H");

    form.click(ui::ControlId::LblQty);
    keypad("00");
    form.click(ui::ControlId::LblSize_0); // leaving tidies "00" to nothing
    EXPECT_EQ(test::digitsOf(s().LblQty), "");
}

TEST_F(SizeEntryTest, equalsRefusesSmallAndUnavailableSizesAndResets)
{
    struct Case {
        const char* width;
        const char* height;
        const char* message;
    };
    // A width of 4 gets the minimum message although the other one names 4" too, so the minimum is
    // tested first. The odd 11 is laid out as 10 and is refused with it.
    const Case cases[] = {
        {"4", "48", "6\" is the minimum width for panels."},
        {"48", "5", "6\" is the minimum height for panels."},
        {"10", "48", " 4\" and 10\" widths and heights are not available."},
        {"11", "48", " 4\" and 10\" widths and heights are not available."},
        {"48", "10", " 4\" and 10\" widths and heights are not available."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.messages.clear();
        form.click(ui::ControlId::CmdCalc_1);
        keypad(c.width);
        // A one-digit width such as 4 does not fill its field, so the height must be chosen by
        // hand or the next digit would join the width.
        form.click(ui::ControlId::LblSize_1);
        keypad(c.height);
        form.click(ui::ControlId::CmdSum_0);
        ASSERT_FALSE(dialogs.messages.empty());
        // More than one message is allowed in a round; the last one has to be the refusal.
        EXPECT_EQ(dialogs.messages.back().text, c.message);
        EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Information);
        EXPECT_EQ(s().LblSize[0], "");
        EXPECT_EQ(s().LblSize[1], "");
        EXPECT_TRUE(s().genericVentList());
    }
}

TEST_F(SizeEntryTest, equalsWhileHeightActiveSolvesAndKeepsTheHeight)
{
    keypad("48");
    // One digit leaves the height unfilled and active, so nothing is solved until the equals
    // button is clicked.
    keypad("6");
    ASSERT_EQ(s().ChkFocus, 1);
    form.click(ui::ControlId::CmdSum_0);
    EXPECT_FALSE(s().genericVentList());
    EXPECT_EQ(s().ChkFocus, 1);
    EXPECT_EQ(s().LblSz[1], 6);
}

TEST_F(SizeEntryTest, equalsMouseDownMovesToQuantityBeforeTheClick)
{
    keypad("48");
    keypad("6");
    // Pressing the button already leaves the height, and that solves 48 x 6. The click that
    // follows finds a solved panel and must keep the quantity active.
    form.mouseDown(ui::ControlId::CmdSum_0);
    EXPECT_EQ(s().ChkFocus, 2);
    EXPECT_FALSE(s().genericVentList());
    form.click(ui::ControlId::CmdSum_0);
    EXPECT_EQ(s().WhqKey, "Q");
}

TEST_F(SizeEntryTest, backspaceClearsResultsOnSizesButNotOnQuantity)
{
    solve("48", "64");
    // Solving left the quantity active, so this digit goes there and not into a size.
    keypad("5");
    ASSERT_EQ(test::digitsOf(s().LblQty), "5");
    form.click(ui::ControlId::CmdCalc_0);
    EXPECT_EQ(test::digitsOf(s().LblQty), "");
    EXPECT_FALSE(s().genericVentList()) << "quantity backspace keeps the solve";

    form.click(ui::ControlId::LblSize_1);
    // A changed size no longer matches the solved panel, so taking one digit off 64 drops the
    // solve. The feet follow the remaining 6 as 0.6.
    form.click(ui::ControlId::CmdCalc_0);
    EXPECT_EQ(s().LblSize[1], "6");
    EXPECT_EQ(s().LblFoot[1], "0.6");
    EXPECT_TRUE(s().genericVentList());
    form.click(ui::ControlId::CmdCalc_0);
    EXPECT_EQ(s().LblSize[1], "");
    EXPECT_EQ(s().LblFoot[1], "");
    EXPECT_EQ(s().LblSize[0], "48");
}

TEST_F(SizeEntryTest, doubleClickClearsOneSizeOrResetsWhenItWasTheOnlyOne)
{
    solve("48", "64");
    form.click(ui::ControlId::LblSize_1);
    form.doubleClick(ui::ControlId::LblSize_1);
    EXPECT_EQ(s().LblSize[1], "");
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_TRUE(s().genericVentList());

    form.click(ui::ControlId::LblSize_0);
    // The height is already empty, so clearing the width leaves no size at all and the whole entry
    // starts over at the width.
    form.doubleClick(ui::ControlId::LblSize_0);
    EXPECT_EQ(s().LblSize[0], "");
    EXPECT_EQ(s().ChkFocus, 0);
    EXPECT_EQ(s().WhqKey, "W");
}

TEST_F(SizeEntryTest, unitsToggleKeepsValuesAndPicksThreeDigitsForLargeSizes)
{
    form.click(ui::ControlId::CmdCalc_5); // feet
    EXPECT_FALSE(form.control(ui::ControlId::CmdCalc_6).enabled);
    EXPECT_TRUE(form.control(ui::ControlId::CmdNum_10).enabled);
    EXPECT_EQ(form.control(ui::ControlId::CmdCalc_5).text, "Use &Inches");
    // The W between the numbers sends the 8 to the height. 10.0 is 120 inches and 8 is 96.
    keypad("10.0W8");
    EXPECT_EQ(s().LblSize[0], "120");
    EXPECT_EQ(s().LblSize[1], "96");

    form.click(ui::ControlId::CmdCalc_5); // back to inches
    // 120 does not fit in two digits, so going back to inches has to change the digit mode too.
    EXPECT_EQ(s().Digits, calc::InchDigits::Three);
    EXPECT_TRUE(form.control(ui::ControlId::LblSize_0).visible);
    EXPECT_FALSE(form.control(ui::ControlId::LblFoot_0).visible);
    EXPECT_EQ(form.control(ui::ControlId::LblSize_0).text, "120");
    EXPECT_FALSE(form.control(ui::ControlId::CmdNum_10).enabled);
}

TEST_F(SizeEntryTest, commonGuardSwallowsOneClickAfterAnErrorAndAllWhilePrinting)
{
    form.calculator().blockNextClick();
    keypad("4");
    EXPECT_EQ(s().LblSize[0], "");
    EXPECT_FALSE(s().BlockNextClick);
    keypad("4");
    EXPECT_EQ(s().LblSize[0], "4");

    // Unlike the flag above, this block does not clear itself after one use. The keypad, typed
    // characters and even the reset button are ignored, so the 4 neither grows to 48 nor goes
    // away.
    form.calculator().setChkTimeOut(1);
    keypad("8");
    form.keyPress('8');
    form.click(ui::ControlId::CmdCalc_1);
    EXPECT_EQ(s().LblSize[0], "4");
}

TEST_F(SizeEntryTest, typedKeysDriveTheSameEntry)
{
    for (char c : std::string("4864"))
        form.keyPress(c);
    EXPECT_EQ(s().CmbVentItems.size(), 13u);
    EXPECT_EQ(s().WhqKey, "Q");

    // Letters are discarded as characters; "=" on a solved panel does nothing more.
    form.keyPress('z');
    form.keyPress('=');
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_TRUE(dialogs.messages.empty());

    // "=" on an unavailable size shows its message.
    form.click(ui::ControlId::CmdCalc_1);
    for (char c : std::string("1048="))
        form.keyPress(c);
    EXPECT_EQ(dialogs.lastText(), " 4\" and 10\" widths and heights are not available.");
}

TEST_F(SizeEntryTest, enterOnTheFocusButtonMovesToTheNextField)
{
    keypad("4");
    // The focus rests on this button after keypad entry, so Enter acts through it and ends a width
    // that one digit had not filled.
    ASSERT_EQ(form.focus(), ui::ControlId::CmdSum_1);
    ui::KeyEvent enter;
    enter.key = ui::Key::Enter;
    EXPECT_TRUE(form.keyDown(enter));
    EXPECT_EQ(s().WhqKey, "H");

    ui::KeyEvent backspace;
    backspace.key = ui::Key::Backspace;
    form.click(ui::ControlId::LblSize_0);
    EXPECT_TRUE(form.keyDown(backspace));
    EXPECT_EQ(s().LblSize[0], "");
}

} // namespace
} // namespace lumenar::test
