// The price fields on a real data file: what leaving a field stores, shows and re-prices,
// and what a refused entry puts back.
#include "store/Value.h"
#include "support/FormFixture.h"
#include "support/Quantities.h"

namespace lumenar::test {
namespace {

using ui::ControlId;

class PriceFieldsTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        form.click(ControlId::CmdCalc_3); // the prices pane
        // What each field shows while a message is up.
        form.setBeforeModal([this] {
            if (m_watched)
                m_behind.push_back(form.control(*m_watched).text);
        });
    }

    // Types `text` into `field` and leaves it for `next`, as a click on a button does
    // before the click itself arrives.
    void enter(ControlId field, const std::string& text, ControlId next = ControlId::CmdSum_1)
    {
        form.setFocus(field);
        form.editText(field, text);
        m_watched = field;
        form.setFocus(next);
    }

    std::string text(ControlId id) { return form.control(id).text; }

    store::Value cell(const std::string& sql)
    {
        auto v = db.scalar(sql);
        EXPECT_TRUE(v.ok());
        return v ? *v : store::Value{};
    }
    std::string blockPrice()
    {
        return store::toText(cell("SELECT \"Price List - 1\" FROM Prices WHERE Item = '8x8B'"));
    }
    std::string term(const char* column)
    {
        return store::toText(
            cell(std::string("SELECT ") + column + " FROM Accounts WHERE AcctName = 'Price List - 1'"));
    }

    std::optional<ControlId> m_watched;
    std::vector<std::string> m_behind;
};

TEST_F(PriceFieldsTest, acceptedEntriesAreShownFormattedAndStoredAtOnce)
{
    struct Case {
        ControlId field;
        const char* typed;
        const char* shown;
        const char* column; // nullptr: the 8x8 block price
        const char* stored;
    };
    const Case cases[] = {
        {ControlId::TxtPrice_0, "25", "$25.00", nullptr, "250000"},
        {ControlId::TxtPrice_0, "2.5", "$2.50", nullptr, "25000"},
        {ControlId::TxtPrice_0, "99.99", "$99.99", nullptr, "999900"},
        {ControlId::TxtPrice_0, "", "$0.00", nullptr, "0"},
        {ControlId::TxtLabor, "40", "$40.00", "Labor", "40"},
        {ControlId::TxtLabor, "1234.5", "$1,234.50", "Labor", "1234.5"},
        {ControlId::TxtTax, "7.50", "7.5%", "Tax", "7.5"},
        {ControlId::TxtTax, "7.", "7%", "Tax", "7"},
        {ControlId::TxtTax, "", "0%", "Tax", "0"},
        {ControlId::TxtTax, "50", "50%", "Tax", "50"},
        // Pasted with a blank after the sign: trimmed before the sign is dropped.
        {ControlId::TxtTax, "7% ", "7%", "Tax", "7"},
        {ControlId::TxtTax, " 6.5 % ", "6.5%", "Tax", "6.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ui::name(c.field)) + " \"" + c.typed + "\"");
        enter(c.field, c.typed);
        EXPECT_EQ(text(c.field), c.shown);
        EXPECT_EQ(c.column ? term(c.column) : blockPrice(), c.stored);
        EXPECT_EQ(s().Routing, calc::KeyRouting::Keypad);
        EXPECT_EQ(form.focus(), ControlId::CmdSum_1);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PriceFieldsTest, refusedEntryShowsItsMessageRestoresTheStoredValueAndSwallowsTheNextClick)
{
    enter(ControlId::TxtPrice_0, "12");
    enter(ControlId::TxtLabor, "40");
    enter(ControlId::TxtTax, "7");
    solve("48", "64");
    const std::string panelPrice = text(ControlId::TxtPanel);

    struct Case {
        ControlId field;
        const char* typed;
        const char* message;
        ports::MsgIcon icon;
        const char* behind;
        const char* restored;
    };
    using ports::MsgIcon;
    const Case cases[] = {
        {ControlId::TxtPrice_0, "120", "Block prices cannot be over $99.99", MsgIcon::Information, "$120.00", "$12.00"},
        {ControlId::TxtPrice_0, "99.995", "Block prices cannot be over $99.99", MsgIcon::Information, "$100.00",
         "$12.00"},
        {ControlId::TxtPrice_0, "1.2.3", "'1.2.3'  is not a valid price !", MsgIcon::Warning, "1.2.3", "$12.00"},
        // Only pasted text can hold a sign; a negative price is no price.
        {ControlId::TxtPrice_0, "-5", "'-5'  is not a valid price !", MsgIcon::Warning, "-5", "$12.00"},
        {ControlId::TxtLabor, "10000", "Labor price per panel cannot be over $9,999.99", MsgIcon::Information,
         "$10,000.00", "$40.00"},
        {ControlId::TxtTax, "50.5", "Tax percentage cannot be over 50%", MsgIcon::Information, "50.5", "7%"},
        // The rate and the panel price stand behind their limit message as typed.
        {ControlId::TxtTax, "51", "Tax percentage cannot be over 50%", MsgIcon::Information, "51", "7%"},
        {ControlId::TxtTax, "50.004%", "Tax percentage cannot be over 50%", MsgIcon::Information, "50.004", "7%"},
        {ControlId::TxtTax, "1..2%", "'1..2'  is not a valid number !", MsgIcon::Warning, "1..2", "7%"},
        {ControlId::TxtPanel, "1600000.01", "Panel prices cannot be over $1,600,000", MsgIcon::Information,
         "1600000.01", panelPrice.c_str()},
        {ControlId::TxtPanel, "1600001", "Panel prices cannot be over $1,600,000", MsgIcon::Information, "1600001",
         panelPrice.c_str()},
        // Checked before it is rounded to cents: a hundredth of a cent over is over.
        {ControlId::TxtPanel, "1600000.0001", "Panel prices cannot be over $1,600,000", MsgIcon::Information,
         "1600000.0001", panelPrice.c_str()},
        {ControlId::TxtPanel, "1600000.0049", "Panel prices cannot be over $1,600,000", MsgIcon::Information,
         "1600000.0049", panelPrice.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ui::name(c.field)) + " \"" + c.typed + "\"");
        dialogs.messages.clear();
        m_behind.clear();
        enter(c.field, c.typed, ControlId::CmdNum_4);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].icon, c.icon);
        EXPECT_EQ(dialogs.messages[0].title, "Lumenar");
        ASSERT_EQ(m_behind.size(), 1u);
        EXPECT_EQ(m_behind[0], c.behind);
        EXPECT_EQ(text(c.field), c.restored);
        EXPECT_EQ(form.focus(), c.field);
        EXPECT_EQ(s().Routing, calc::KeyRouting::PriceField);
        EXPECT_EQ(blockPrice(), "120000");
        EXPECT_EQ(term("Labor"), "40");
        EXPECT_EQ(term("Tax"), "7");

        // The keypad click that took the focus away does nothing; the next one counts.
        const std::string qty = test::digitsOf(s().LblQty);
        form.click(ControlId::CmdNum_4);
        EXPECT_EQ(test::digitsOf(s().LblQty), qty);
        EXPECT_FALSE(s().BlockNextClick);
        form.setFocus(ControlId::CmdNum_4);
        form.click(ControlId::CmdNum_4);
        EXPECT_EQ(test::digitsOf(s().LblQty), "4");
        form.click(ControlId::CmdCalc_0); // backspace
    }
}

TEST_F(PriceFieldsTest, nothingIsShownWhileAnInvoicePrintsButTheValueStillComesBack)
{
    enter(ControlId::TxtPrice_1, "5");
    form.calculator().setChkTimeOut(1);
    enter(ControlId::TxtPrice_1, "200");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(text(ControlId::TxtPrice_1), "$5.00");
}

TEST_F(PriceFieldsTest, ventPriceOnlyForAVentedPanel)
{
    solve("48", "64");
    // A solid panel has no vent price: leaving the field gives $0.00 and stores nothing.
    enter(ControlId::TxtPrice_4, "50");
    EXPECT_EQ(text(ControlId::TxtPrice_4), "$0.00");
    EXPECT_TRUE(dialogs.messages.empty());

    selectVent(s().CmbVentItems.at(1).substr(1));
    ASSERT_EQ(s().Style, calc::PanelStyle::Vent);
    const std::string item = s().PricedVent + "V";
    enter(ControlId::TxtPrice_4, "150");
    EXPECT_EQ(text(ControlId::TxtPrice_4), "$150.00");
    EXPECT_EQ(store::toText(cell("SELECT \"Price List - 1\" FROM Prices WHERE Item = '" + item + "'")), "1500000");
    EXPECT_EQ(text(ControlId::TxtPanel), "$150");

    enter(ControlId::TxtPrice_4, "200");
    EXPECT_EQ(dialogs.lastText(), "Vent prices cannot be over $199.99");
    EXPECT_EQ(text(ControlId::TxtPrice_4), "$150.00");
}

TEST_F(PriceFieldsTest, pricesReachThePanelAsTheyAreAccepted)
{
    solve("48", "64"); // 6 x 8 blocks of 8 inches
    form.calculator().setLblQty(test::qty("2"));
    enter(ControlId::TxtPrice_0, "2.5");
    EXPECT_EQ(text(ControlId::TxtPanel), "$120");
    EXPECT_EQ(text(ControlId::LblBlk_0), "96");
    form.calculator().setLblQty(test::qty("9999"));
    EXPECT_EQ(text(ControlId::LblBlk_0), "479,952") << "counts are grouped";
    form.calculator().setLblQty(test::qty("2"));
    enter(ControlId::TxtTax, "7");
    enter(ControlId::TxtLabor, "40");
    EXPECT_EQ(text(ControlId::LblTax), "$16.80");
    EXPECT_EQ(text(ControlId::LblTotal), "$336.80");
    EXPECT_EQ(text(ControlId::LblTotal), "$336.80");
    EXPECT_FALSE(form.control(ControlId::ImgRfresh).visible);
    // The four amounts wait in the settings record for the saving step.
    EXPECT_EQ(store::toText(cell("SELECT CTotalMatLbr FROM Misc")), "3368000");

    // A price typed over the computed one is kept, taxed and marked.
    enter(ControlId::TxtPanel, "1000");
    EXPECT_EQ(text(ControlId::TxtPanel), "$1,000");
    EXPECT_EQ(text(ControlId::LblTax), "$140");
    EXPECT_EQ(text(ControlId::LblTotal), "$2,220");
    EXPECT_TRUE(form.control(ControlId::ImgRfresh).visible);
    form.click(ControlId::ImgRfresh);
    EXPECT_EQ(text(ControlId::TxtPanel), "$120");
    EXPECT_FALSE(form.control(ControlId::ImgRfresh).visible);

    // A cleared panel price leaves the labor only.
    enter(ControlId::TxtPanel, "");
    EXPECT_EQ(text(ControlId::TxtPanel), "$0.00");
    EXPECT_EQ(text(ControlId::LblTotal), "$80");
    form.click(ControlId::CmdCalc_2); // labor no longer included
    EXPECT_EQ(text(ControlId::LblTotal), "$0.00");
    EXPECT_EQ(form.control(ControlId::LblCalc_5).text, "Total");
}

// While a panel price is being typed it stands as typed: only the computed price's own
// text counts as showing it.
TEST_F(PriceFieldsTest, aPanelPriceBeingTypedDiffersUnlessItReadsAsTheComputedPrice)
{
    solve("48", "64");
    enter(ControlId::TxtPrice_0, "2.5");
    ASSERT_EQ(text(ControlId::TxtPanel), "$120");
    ASSERT_FALSE(s().panelPriceDiffers());
    form.setFocus(ControlId::TxtPanel);
    for (const auto& [typed, differs] : {std::pair{"$120", false}, std::pair{"120", true}, std::pair{"$120.00", true},
                                         std::pair{"", true}, std::pair{"$121", true}}) {
        form.editText(ControlId::TxtPanel, typed);
        EXPECT_EQ(text(ControlId::TxtPanel), typed);
        EXPECT_EQ(s().panelPriceDiffers(), differs) << typed;
    }
}

TEST_F(PriceFieldsTest, longAmountsShowWholeWhilePressed)
{
    enter(ControlId::TxtTax, "7");
    solve("48", "64");
    form.calculator().setLblQty(test::qty("99"));
    enter(ControlId::TxtPanel, "1600000"); // $158,400,000 before tax
    ASSERT_EQ(text(ControlId::LblTotal), "$169,488,000");
    const auto place = form.control(ControlId::LblTotal);
    EXPECT_EQ(place.align, ui::Align::Left);
    EXPECT_EQ(place.tooltip, " $169,488,000 ");
    EXPECT_TRUE(place.pointingHand);

    form.mouseDown(ControlId::LblTotal);
    auto opened = form.control(ControlId::LblTotal);
    EXPECT_TRUE(opened.raised);
    EXPECT_EQ(opened.align, ui::Align::Right);
    EXPECT_EQ(opened.backColor, ui::kButtonColor);
    EXPECT_GT(opened.width, place.width);
    EXPECT_EQ(opened.left + opened.width, place.left + place.width) << "the right edge stays";
    form.mouseUp(ControlId::LblTotal);
    EXPECT_EQ(form.control(ControlId::LblTotal), place);

    // A short amount stands right-aligned and opens nothing.
    form.calculator().setLblQty(test::qty("1"));
    ASSERT_EQ(text(ControlId::LblTax), "$112,000");
    form.mouseDown(ControlId::LblTax);
    EXPECT_FALSE(form.control(ControlId::LblTax).raised);
    EXPECT_EQ(form.control(ControlId::LblTax).align, ui::Align::Right);
    EXPECT_EQ(form.control(ControlId::LblTax).tooltip, "");
}

TEST_F(PriceFieldsTest, enterMovesThroughTheFieldsInOrder)
{
    const ControlId order[] = {ControlId::TxtPrice_0, ControlId::TxtPrice_1, ControlId::TxtPrice_2,
                               ControlId::TxtPrice_3, ControlId::TxtLabor,   ControlId::TxtTax,
                               ControlId::CmdSum_1};
    form.setFocus(order[0]);
    for (size_t i = 1; i < std::size(order); ++i) {
        EXPECT_TRUE(form.keyDown({ui::Key::Enter}));
        EXPECT_EQ(form.focus(), order[i]) << i;
    }
    // With a vent, the vent price comes between the block prices and the labor.
    solve("48", "64");
    selectVent(s().CmbVentItems.at(1).substr(1));
    form.setFocus(ControlId::TxtPrice_3);
    form.keyDown({ui::Key::Enter});
    EXPECT_EQ(form.focus(), ControlId::TxtPrice_4);
}

TEST_F(PriceFieldsTest, keysAndMouseInAField)
{
    form.setFocus(ControlId::TxtPrice_2);
    EXPECT_EQ(s().Routing, calc::KeyRouting::PriceField);
    // The whole text is selected on arrival, and digits and the point reach the field.
    const auto selected = form.takeSelectRequests();
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), (ui::TextSelection{ControlId::TxtPrice_2, 0, 5}));
    for (char ch : std::string("0123456789."))
        EXPECT_FALSE(form.keyPress(ch)) << ch;
    for (char ch : std::string("a$,%- X"))
        EXPECT_TRUE(form.keyPress(ch)) << ch;
    form.doubleClick(ControlId::TxtPrice_2);
    EXPECT_EQ(text(ControlId::TxtPrice_2), "");
    EXPECT_EQ(form.control(ControlId::TxtPrice_2).maxLength, 6);
    EXPECT_EQ(form.control(ControlId::TxtPanel).maxLength, 13);
}

} // namespace
} // namespace lumenar::test
