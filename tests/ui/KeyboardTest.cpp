// Window-level keyboard shortcuts: every key reaches the window first, and the field with
// the focus decides which shortcuts still apply.
#include "support/FormFixture.h"
#include "support/Quantities.h"

namespace lumenar::test {
namespace {

using ui::Key;
using ui::KeyEvent;

// The flags follow the order of KeyEvent's fields, shift, ctrl, alt: letter('N', false, true) is
// Ctrl+N and letter('W', true) is Shift+W.
KeyEvent letter(char ch, bool shift = false, bool ctrl = false, bool alt = false)
{
    return {Key::Letter, ch, shift, ctrl, alt};
}

KeyEvent key(Key k)
{
    return {k};
}

class KeyboardTest : public FormFixture {};

// Resetting and using up the key are separate results. N on the keypad clears the sizes, yet
// keyDown returns false, so the key still goes on to the focused control; Esc clears them and
// returns true.
TEST_F(KeyboardTest, resetKeysDependOnWhichKindOfFieldHasTheFocus)
{
    struct Case {
        const char* name;
        calc::KeyRouting routing;
        KeyEvent key;
        bool resets;
        bool used; // kept from the focused control
    };
    using enum calc::KeyRouting;
    const Case cases[] = {
        {"Esc on the keypad", Keypad, key(Key::Escape), true, true},
        {"keypad plus on the keypad", Keypad, key(Key::KeypadPlus), true, true},
        {"N on the keypad", Keypad, letter('N'), true, false},
        {"Ctrl+N on the keypad", Keypad, letter('N', false, true), true, false},
        {"N in a price field", PriceField, letter('N'), true, false},
        {"Esc in a price field", PriceField, key(Key::Escape), true, true},
        {"N in a company line", TextField, letter('N'), false, false},
        {"Esc in a company line", TextField, key(Key::Escape), false, false},
        {"Delete in a company line", TextField, key(Key::Delete), false, false},
        {"Delete in a price field", PriceField, key(Key::Delete), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that does not reset leaves 48 in the width, so each one begins by clearing the
        // form.
        form.click(ui::ControlId::CmdCalc_1);
        keypad("48");
        // Set after the digits are typed, so that the case's own routing is in force when its key
        // arrives.
        form.calculator().setKeyRouting(c.routing);
        EXPECT_EQ(form.keyDown(c.key), c.used);
        EXPECT_EQ(s().LblSize[0], c.resets ? "" : "48");
        // With 48 in the width WhqKey reads "H"; a reset empties the width and brings it back to
        // "W".
        EXPECT_EQ(s().WhqKey, c.resets ? "W" : "H");
    }
}

// Each character is sent as both a key-down and a key press, as real typing would, and neither may
// act. The order matters for the checks: V comes after S, because S puts the vent index back to 0
// and would hide a V that had acted.
TEST_F(KeyboardTest, typedLetterInACompanyLineIsNotAShortcut)
{
    solve("48", "64");
    form.calculator().setKeyRouting(calc::KeyRouting::TextField);
    for (char ch : std::string("NFOWSVX")) {
        SCOPED_TRACE(ch);
        EXPECT_FALSE(form.keyDown(letter(ch)));
        form.keyPress(ch);
    }
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_TRUE(s().inchesMode());
    EXPECT_EQ(s().Digits, calc::InchDigits::Two);
    // A solve leaves the focus on the quantity (2); a W taken as a shortcut would have moved it to
    // the width (0).
    EXPECT_EQ(s().ChkFocus, 2);
    EXPECT_EQ(s().CmbVentIndex, 0);
}

// Differs from a company line only in the reset keys: N and Esc still clear the panel here, as the
// reset table above shows, while the mode, vent and field letters do nothing.
TEST_F(KeyboardTest, pricesFieldKeepsLettersButTheResetKeysStillWork)
{
    solve("48", "64");
    form.calculator().setKeyRouting(calc::KeyRouting::PriceField);
    form.keyDown(letter('F'));
    form.keyDown(letter('V'));
    form.keyDown(letter('W'));
    EXPECT_TRUE(s().inchesMode());
    EXPECT_EQ(s().CmbVentIndex, 0);
    EXPECT_EQ(s().ChkFocus, 2);
}

TEST_F(KeyboardTest, modeAndFieldLettersActWithOrWithoutModifiers)
{
    struct Case {
        KeyEvent key;
        bool inches;
        calc::InchDigits digits;
        int focus;
    };
    using enum calc::InchDigits;
    const Case cases[] = {
        {letter('F'), false, Two, 0},      {letter('I', true), true, Two, 0},
        {letter('O'), true, Three, 0},     {letter('U', false, true), true, Two, 0},
        {letter('H'), true, Two, 1},       {letter('Q'), true, Two, 2},
        {letter('W', true), true, Two, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.key.ch));
        EXPECT_FALSE(form.keyDown(c.key));
        EXPECT_EQ(s().inchesMode(), c.inches);
        EXPECT_EQ(s().Digits, c.digits);
        EXPECT_EQ(s().ChkFocus, c.focus);
    }
}

// Losing one size drops everything derived from the pair: the panel key empties and the vent list
// becomes the generic one again. The width keeps its own values, 48 inches and 4.0 feet.
TEST_F(KeyboardTest, deleteOnTheHeightKeepsTheWidthAndForgetsTheSolve)
{
    solve("48", "64");
    ASSERT_FALSE(s().genericVentList());
    // The solve left the focus on the quantity, so without this H the Delete would clear the
    // quantity instead of the height.
    form.keyDown(letter('H'));
    EXPECT_TRUE(form.keyDown(key(Key::Delete)));
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_EQ(s().LblFoot[0], "4.0");
    EXPECT_EQ(s().LblSize[1], "");
    EXPECT_EQ(s().LblFoot[1], "");
    EXPECT_EQ(s().LblSz[1], std::nullopt);
    EXPECT_TRUE(s().genericVentList());
    EXPECT_EQ(s().PanelKey, "");
    EXPECT_EQ(s().WhqKey, "H");
}

TEST_F(KeyboardTest, deleteOnTheOnlySizeOrTheQuantity)
{
    keypad("48");
    form.keyDown(letter('W'));
    form.keyDown(key(Key::Delete));
    EXPECT_EQ(s().LblSize[0], "");
    EXPECT_EQ(s().ChkFocus, 0);

    solve("48", "64");
    keypad("12");
    form.keyDown(letter('Q'));
    form.keyDown(key(Key::Delete));
    EXPECT_EQ(test::digitsOf(s().LblQty), "");
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_EQ(s().LblSize[1], "64");
    // Both sizes stay, so the solve result stays too.
    EXPECT_FALSE(s().genericVentList());
}

// Index 0 is Solid and 1 to 12 are vents. V on the last entry, 12, goes to 1 and not to 0, so only
// S returns to Solid.
TEST_F(KeyboardTest, vStepsThroughTheVentSizesAndWrapsPastSolid)
{
    solve("48", "64");
    const int count = static_cast<int>(s().CmbVentItems.size());
    ASSERT_EQ(count, 13);
    form.keyDown(letter('V'));
    EXPECT_EQ(s().CmbVentIndex, 1);
    form.keyDown(letter('V'));
    EXPECT_EQ(s().CmbVentIndex, 2);
    form.comboSelect(ui::ControlId::CmbVent, count - 1);
    form.keyDown(letter('V'));
    EXPECT_EQ(s().CmbVentIndex, 1);
    EXPECT_EQ(s().Style, calc::PanelStyle::Vent);
    form.keyDown(letter('S'));
    EXPECT_EQ(s().CmbVentIndex, 0);
    EXPECT_EQ(s().Style, calc::PanelStyle::Solid);
}

TEST_F(KeyboardTest, vBeforeASolveChoosesTheVentStyle)
{
    form.keyDown(letter('V'));
    EXPECT_EQ(s().CmbVentIndex, 1);
    EXPECT_EQ(s().Style, calc::PanelStyle::Vent);
    EXPECT_TRUE(s().genericVentList());
    // The generic list gives V nothing further to step to, so the index stays at 1; after a solve
    // the same second press would reach 2.
    form.keyDown(letter('V'));
    EXPECT_EQ(s().CmbVentIndex, 1);

    // The next solve starts on the first vent size.
    solve("48", "64");
    EXPECT_EQ(s().CmbVentIndex, 1);
    EXPECT_EQ(s().LblVent, "16x8");
}

// keyDown returns true for these keys although none of them acts, so the focused control does not
// get them either. Otherwise Esc, N or Delete would empty the width and F would leave the inches
// mode.
TEST_F(KeyboardTest, nothingAnswersWhileAnInvoicePrints)
{
    keypad("48");
    form.calculator().setChkTimeOut(1);
    for (const auto& k : {key(Key::Escape), letter('N'), letter('F'), key(Key::Delete), key(Key::Backspace)})
        EXPECT_TRUE(form.keyDown(k));
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_TRUE(s().inchesMode());
}

TEST_F(KeyboardTest, keysOfTheFocusedKeypadButton)
{
    keypad("48");
    form.keyDown(letter('W'));
    // Backspace belongs to the keypad's buttons; elsewhere it is the field's own key.
    form.setFocus(ui::ControlId::CmdCalc_3);
    EXPECT_TRUE(form.keyDown(key(Key::Backspace)));
    EXPECT_EQ(s().LblSize[0], "4");

    // Enter on this button acts as the W/H/Q key and moves from the width (0) to the height (1).
    form.setFocus(ui::ControlId::CmdSum_1);
    EXPECT_TRUE(form.keyDown(key(Key::Enter)));
    EXPECT_EQ(s().ChkFocus, 1);
    // In the panel price field Backspace edits the text, and Enter leaves the field for
    // the hidden focus button without acting as the W/H/Q key.
    form.setFocus(ui::ControlId::TxtPanel);
    EXPECT_FALSE(form.keyDown(key(Key::Backspace)));
    EXPECT_TRUE(form.keyDown(key(Key::Enter)));
    EXPECT_EQ(form.focus(), ui::ControlId::CmdSum_1);
    // Still 1: had the same Enter also reached the button that took the focus, this would be 2.
    EXPECT_EQ(s().ChkFocus, 1);
}

// keyDown must return false for Tab and Shift+Tab under all four routings, or the focus could not
// move on.
TEST_F(KeyboardTest, tabIsLeftToTheFocusChainAndTheFocusItBringsIsTheModels)
{
    using enum calc::KeyRouting;
    for (const auto routing : {Keypad, PriceField, TextField, SavedList}) {
        SCOPED_TRACE(static_cast<int>(routing));
        form.calculator().setKeyRouting(routing);
        EXPECT_FALSE(form.keyDown(key(Key::Tab)));
        EXPECT_FALSE(form.keyDown({Key::Tab, 0, true}));
    }
    // Tabbing onto a keypad button routes typed keys to the keypad again.
    form.calculator().setKeyRouting(calc::KeyRouting::PriceField);
    // Only the focus changes here, and the routing follows it from PriceField to Keypad, so the 7
    // lands in the empty width.
    form.setFocus(ui::ControlId::CmdNum_4);
    EXPECT_EQ(s().Routing, calc::KeyRouting::Keypad);
    form.keyPress('7');
    EXPECT_EQ(s().LblSize[0], "7");
}

// The return values are left unchecked; what counts is that the width, the solve result and the
// window width survive the keys, with or without a modifier.
TEST_F(KeyboardTest, invoiceShortcutsWaitForTheInvoicePane)
{
    // D and E only mean something with a modifier and the invoice pane shown; until the
    // invoice header exists they must at least leave the calculator alone.
    solve("48", "64");
    form.click(ui::ControlId::CmdList_0);
    for (const auto& k :
         {letter('D', true), letter('E', false, true), letter('D'), letter('X'), key(Key::KeypadMinus), key(Key::F1)})
        form.keyDown(k);
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_FALSE(s().genericVentList());
    EXPECT_EQ(form.geometry().width, 9420);
}

} // namespace
} // namespace lumenar::test
