// The eight pop-up menus and what the window initialisation puts in them and around them.
#include "support/FormFixture.h"

#include <vector>

namespace lumenar::test {
namespace {

class MenusTest : public FormFixture {};

TEST_F(MenusTest, everyPopUpHoldsItsLinesInOrder)
{
    struct Case {
        const char* menu;
        const char* itemBase;
        std::vector<std::string> captions;
    };
    std::vector<std::string> priceLists;
    for (int i = 1; i <= 20; ++i)
        priceLists.push_back("Price List - " + std::to_string(i));
    const Case cases[] = {
        {"MnuCalc(0)", "MnuOptA",
         {"Block Patterns", "Update Patterns", "-", "Data Utilities", "Data Backup", "-", "Information", "-", "Exit"}},
        {"MnuCalc(1)", "MnuOptB",
         {"Calculator", "Vellumor", "-", "Web", "-", "Help", "About", "-", "Close Tools"}},
        {"MnuCalc(2)", "MnuPrice", priceLists},
        {"MnuCalc(3)", "MnuTotal",
         {"- Panels ...... $0.00", "- Tax ........... $0.00", "- Material ..... $0.00", "-",
          "- Labor ........ $0.00", "- Total ......... $0.00"}},
        {"MnuCalc(4)", "MnuLTotal",
         {"- None Selected", "-", "- 0 @ $0.00/ea", "-", "- Panels ...... $0.00", "- Tax ........... $0.00",
          "- Material ..... $0.00", "-", "- Labor ........ $0.00", "- Total ......... $0.00"}},
        {"MnuCalc(5)", "MnuList", {"Invoice List Empty"}},
        {"MnuCalc(7)", "MnuInv",
         {"New Invoice", "-", "Print", "Print Font", "Print Options", "-", "Text Files...", "Comments...", "-",
          "Update Totals"}},
    };
    ASSERT_EQ(form.menus().size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(form.menus()[i].name, ui::controlName("MnuCalc", i));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        const auto& menu = form.menu(c.menu);
        ASSERT_EQ(menu.items.size(), c.captions.size());
        for (size_t i = 0; i < c.captions.size(); ++i) {
            const auto& item = menu.items[i];
            EXPECT_EQ(item.name, ui::controlName(c.itemBase, static_cast<int>(i)));
            EXPECT_EQ(item.caption, c.captions[i]);
            EXPECT_EQ(item.separator(), c.captions[i] == "-");
            EXPECT_TRUE(item.visible);
            EXPECT_FALSE(item.checked);
        }
    }
}

TEST_F(MenusTest, messageMenuStartsWithItsLastLineChecked)
{
    const auto& menu = form.menu("MnuCalc(6)");
    ASSERT_EQ(menu.items.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(menu.items[i].name, ui::controlName("MnuMsg", i));
        EXPECT_EQ(menu.items[i].checked, i == 5);
    }
}

TEST_F(MenusTest, breakdownMenuFollowsTheLaborButtonAndTheReset)
{
    form.click("CmdCalc(2)");
    EXPECT_EQ(form.menuItem("MnuTotal(4)").caption, "- Labor ........ Not Included");
    form.calculator().setBreakdownLines("- Panels ...... $99.75", "- Material ..... $80.00",
                                        "- Labor ........ Not Included");
    form.click("CmdCalc(1)");
    EXPECT_EQ(form.menuItem("MnuTotal(0)").caption, "- Panels ...... $0.00");
    EXPECT_EQ(form.menuItem("MnuTotal(4)").caption, "- Labor ........ Not Included");
}

TEST_F(MenusTest, initialisationFillsThePriceListsAndTheFirstTexts)
{
    const auto& cmbPrice = form.control("CmbPrice");
    ASSERT_EQ(cmbPrice.items.size(), 20u);
    EXPECT_EQ(cmbPrice.items.front(), "Price List - 1");
    EXPECT_EQ(cmbPrice.items.back(), "Price List - 20");
    EXPECT_EQ(cmbPrice.selected, 0);
    EXPECT_EQ(form.control("CmdCalc(4)").text, "&Price List #1");

    EXPECT_EQ(s().CmbVentItems, (std::vector<std::string>{" Solid", " Vent"}));
    EXPECT_EQ(s().CmbVentIndex, 0);
    EXPECT_EQ(s().LblStyle, "Solid");
    EXPECT_EQ(form.optVent(), 2);
    EXPECT_EQ(form.optVent0Caption(), "2");

    for (const char* name : {"TxtPanel", "LblTax", "LblTotal"})
        EXPECT_EQ(form.control(name).text, "$0.00") << name;
    for (const auto& price : s().TxtPrice)
        EXPECT_EQ(price, "$0.00");
    EXPECT_EQ(s().Label1_18, "$0.00");
    EXPECT_EQ(form.control("LblQty").text, "");
    EXPECT_EQ(s().LblBlk, (std::array<std::string, 5>{"0", "0", "0", "0", ""}));
    EXPECT_FALSE(form.menuRequest().has_value());
}

TEST_F(MenusTest, choosingTheCurrentListAgainChangesNothing)
{
    form.menuClick("MnuPrice(2)");
    form.menuClick("MnuPrice(2)");
    EXPECT_EQ(form.control("CmdCalc(4)").text, "&Price List #3");
    EXPECT_EQ(form.control("CmbPrice").selected, 2);
    // Names that are not menu lines are ignored.
    form.menuClick("MnuPrice(20)");
    form.menuClick("CmdCalc(3)");
    EXPECT_EQ(form.control("CmbPrice").selected, 2);
    EXPECT_EQ(form.geometry().width, 4700);
}

} // namespace
} // namespace lumenar::test
