// The eight pop-up menus and what the window initialisation puts in them and around them.
#include "support/FormFixture.h"

#include <vector>

namespace lumenar::test {
namespace {

// Reads the menus and controls of a freshly initialised window, then clicks through it and reads
// them again. Expected menus stand in a table of captions, and position carries the meaning: the
// index of a line gives its name, its caption and the number a click on it passes. The checked
// menu has a test of its own because the table loop expects no check marks. Amounts set directly
// are in ten-thousandths of a dollar.
class MenusTest : public FormFixture {};

TEST_F(MenusTest, everyPopUpHoldsItsLinesInOrder)
{
    struct Case {
        ui::MenuId menu;
        std::string itemBase;
        std::vector<std::string> captions;
    };
    std::vector<std::string> priceLists;
    for (int i = 1; i <= 20; ++i)
        priceLists.push_back("Price List - " + std::to_string(i));
    // The table leaves out MnuCalc_6, whose check mark would fail the common loop; the message
    // menu test covers it.
    const Case cases[] = {
        {ui::MenuId::MnuCalc_0,
         "MnuOptA",
         {"Block Patterns", "Update Patterns", "-", "Data Utilities", "Data Backup", "-", "Information", "-", "Exit"}},
        {ui::MenuId::MnuCalc_1,
         "MnuOptB",
         {"Calculator", "Vellumor", "-", "Web", "-", "Help", "About", "-", "Close Tools", "-",
          "Larger Window\tCtrl+=", "Smaller Window\tCtrl+-", "Usual Size\tCtrl+0"}},
        {ui::MenuId::MnuCalc_2, "MnuPrice", priceLists},
        {ui::MenuId::MnuCalc_3,
         "MnuTotal",
         {"- Panels ...... $0.00", "- Tax ........... $0.00", "- Material ..... $0.00", "-", "- Labor ........ $0.00",
          "- Total ......... $0.00", "-", "Panel Drawing...\tF3"}},
        {ui::MenuId::MnuCalc_4,
         "MnuLTotal",
         {"- None Selected", "-", "- 0 @ $0.00/ea", "-", "- Panels ...... $0.00", "- Tax ........... $0.00",
          "- Material ..... $0.00", "-", "- Labor ........ $0.00", "- Total ......... $0.00"}},
        {ui::MenuId::MnuCalc_5, "MnuList", {"Invoice List Empty"}},
        {ui::MenuId::MnuCalc_7,
         "MnuInv",
         {"New Invoice", "-", "Print", "Print Font", "Print Options", "-", "Text Files...", "Comments...", "-",
          "Update Totals", "Save as PDF...", "E-mail Invoice..."}},
    };
    // Stops the test here if a menu is absent, since the loop below indexes up to 7.
    ASSERT_EQ(form.menus().size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(form.menus()[i].name(), "MnuCalc(" + std::to_string(i) + ")");
    for (const auto& c : cases) {
        SCOPED_TRACE(ui::name(c.menu));
        const auto& menu = form.menu(c.menu);
        // A wrong count ends the whole test, later menus included, because the loop below indexes
        // both lists with the same i.
        ASSERT_EQ(menu.items.size(), c.captions.size());
        for (size_t i = 0; i < c.captions.size(); ++i) {
            const auto& item = menu.items[i];
            // For the first table row, i = 0 gives "MnuOptA(0)", the line captioned "Block
            // Patterns".
            EXPECT_EQ(item.name(), c.itemBase + ("(" + std::to_string(i) + ")"));
            EXPECT_EQ(item.caption, c.captions[i]);
            // Only a caption that is exactly "-" makes a separator; "- Tax ........... $0.00"
            // begins with a dash too but must stay an ordinary line.
            EXPECT_EQ(item.separator(), c.captions[i] == "-");
            EXPECT_TRUE(item.visible);
            EXPECT_FALSE(item.checked);
        }
    }
}

TEST_F(MenusTest, messageMenuStartsWithPromptForCopiesChecked)
{
    const auto& menu = form.menu(ui::MenuId::MnuCalc_6);
    ASSERT_EQ(menu.items.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(menu.items[i].name(), "MnuMsg(" + std::to_string(i) + ")");
        // Expects the mark on the sixth line and on no other.
        EXPECT_EQ(menu.items[i].checked, i == 5);
    }
}

TEST_F(MenusTest, breakdownMenuFollowsTheLaborButtonAndTheReset)
{
    form.click(ui::ControlId::CmdCalc_2);
    EXPECT_EQ(form.menuItem(ui::MenuItemId{ui::MenuId::MnuCalc_3, 4}).caption, "- Labor ........ Not Included");
    // Puts non-zero amounts in first, so that the $0.00 below can only come from the reset and not
    // be left over from the start; 997'500 stands for $99.75.
    form.calculator().setBreakdown(pricing::Money{997'500}, pricing::Money{800'000}, pricing::Money{400'000});
    form.click(ui::ControlId::CmdCalc_1);
    EXPECT_EQ(form.menuItem(ui::MenuItemId{ui::MenuId::MnuCalc_3, 0}).caption, "- Panels ...... $0.00");
    // The reset clears amounts but keeps the labor choice made by the first click, so this line
    // does not go back to "$0.00".
    EXPECT_EQ(form.menuItem(ui::MenuItemId{ui::MenuId::MnuCalc_3, 4}).caption, "- Labor ........ Not Included");
}

TEST_F(MenusTest, initialisationFillsThePriceListsAndTheFirstTexts)
{
    const auto& cmbPrice = form.control(ui::ControlId::CmbPrice);
    ASSERT_EQ(cmbPrice.items.size(), 20u);
    EXPECT_EQ(cmbPrice.items.front(), "Price List - 1");
    EXPECT_EQ(cmbPrice.items.back(), "Price List - 20");
    EXPECT_EQ(cmbPrice.selected, 0);
    EXPECT_EQ(form.control(ui::ControlId::CmdCalc_4).text, "&Price List #1");

    // The entries carry a leading blank, which code comparing or cutting these texts has to allow
    // for.
    EXPECT_EQ(s().CmbVentItems, (std::vector<std::string>{" Solid", " Vent"}));
    EXPECT_EQ(s().CmbVentIndex, 0);
    EXPECT_EQ(s().Style, calc::PanelStyle::Solid);
    EXPECT_EQ(form.optVent(), 2);
    EXPECT_EQ(form.pricesPane().optVent0Caption(), "2");

    for (auto id : {ui::ControlId::TxtPanel, ui::ControlId::LblTax, ui::ControlId::LblTotal})
        EXPECT_EQ(form.control(id).text, "$0.00") << ui::name(id);
    for (auto id : {ui::ControlId::TxtPrice_0, ui::ControlId::TxtPrice_1, ui::ControlId::TxtPrice_2,
                    ui::ControlId::TxtPrice_3, ui::ControlId::TxtPrice_4})
        EXPECT_EQ(form.control(id).text, "$0.00") << ui::name(id);
    EXPECT_EQ(s().ComputedPrice, pricing::Money{});
    // With nothing entered the quantity is empty, not "0", unlike the first four block counts
    // below.
    EXPECT_EQ(form.control(ui::ControlId::LblQty).text, "");
    for (auto id : {ui::ControlId::LblBlk_0, ui::ControlId::LblBlk_1, ui::ControlId::LblBlk_2, ui::ControlId::LblBlk_3})
        EXPECT_EQ(form.control(id).text, "0") << ui::name(id);
    EXPECT_EQ(form.control(ui::ControlId::LblBlk_4).text, "");
    EXPECT_FALSE(form.menuRequest().has_value());
}

TEST_F(MenusTest, choosingTheCurrentListAgainChangesNothing)
{
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_2, 2});
    // The second click repeats the choice, and index 2 must still read as list #3, since lines
    // count from 0 and captions from 1.
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_2, 2});
    EXPECT_EQ(form.control(ui::ControlId::CmdCalc_4).text, "&Price List #3");
    EXPECT_EQ(form.control(ui::ControlId::CmbPrice).selected, 2);
    // Lines past the end are ignored.
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_2, 20});
    EXPECT_EQ(form.control(ui::ControlId::CmbPrice).selected, 2);
    // Checked last, so it covers the repeated choice and the ignored line together.
    EXPECT_EQ(form.geometry().width, 4700);
}

} // namespace
} // namespace lumenar::test
