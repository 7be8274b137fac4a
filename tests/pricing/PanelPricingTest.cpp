// The panel price computation on the counts, amounts and terms the window shows.
#include "pricing/PanelPricing.h"

#include <gtest/gtest.h>

namespace lumenar::pricing {
namespace {

using calc::PriceMode;

// An amount written as the window shows it.
Money amount(std::string_view shown)
{
    // The tests pass grouped, plain and cents forms alike, such as $1,000, 1000 and $99.75, so
    // expectations compare as amounts and not as text.
    return ParseMoney(shown).value();
}

// The worked example: a solid 30 + 11 block panel, two of them, 7 % tax, $40.00 labor.
PanelPriceInputs example()
{
    PanelPriceInputs in;
    in.sizesEntered = true;
    in.solid = {30, 11, 0, 0};
    in.vented = {24, 9, 0, 0};
    in.style = calc::PanelStyle::Solid;
    in.quantity = calc::Quantity::ofDigits("2");
    in.panel = amount("$0.00");
    // Money counts ten-thousandths, so 25'000 is $2.50. The first two prices belong to the 30 and
    // the 11 blocks, and the last, $10.00, is the vent.
    in.prices = {Money{25'000}, Money{22'500}, Money{20'000}, Money{15'000}, Money{100'000}};
    in.tax = rateAtRest(7);
    in.labor = amount("$40.00");
    return in;
}

TEST(PanelPricing, workedExample)
{
    // The $0.00 panel price of the inputs gives way to the computed one because example() leaves
    // the mode at its default. Tests in which a typed price must stand set Keep.
    const auto r = computePanelPrice(example());
    ASSERT_TRUE(r.priced);
    const auto& d = r.displays;
    EXPECT_EQ(d.computed, amount("$99.75"));
    EXPECT_EQ(d.panel, amount("$99.75"));
    // 7 % of 2 x 99.75 = 199.50 is 13.965, shown as 13.97. The material and the totals carry whole
    // cents too: 213.4700, not 213.4650.
    EXPECT_EQ(d.tax, amount("$13.97"));
    EXPECT_EQ(d.total, amount("$293.47"));
    EXPECT_EQ(d.blocks, (calc::BlockCounts<long long>{60, 22, 0, 0}));
    EXPECT_EQ(d.panels, amount("$199.50"));
    EXPECT_EQ(d.material, amount("$213.47"));
    EXPECT_EQ(d.labor, amount("$80.00"));
    EXPECT_EQ(r.totals, (EntryTotals{Money{1'995'000}, Money{2'134'700}, Money{800'000}, Money{2'934'700}}));
}

TEST(PanelPricing, materialByStyleAndVentOption)
{
    struct Case {
        calc::PanelStyle style;
        int ventIncluded;
        const char* computed;
    };
    // Solid: 30 x 2.50 + 11 x 2.25, never the vent. Vented with the option: the same plus
    // the vent. Vented without: 24 x 2.50 + 9 x 2.25 plus the vent.
    using enum calc::PanelStyle;
    for (const Case& c :
         {Case{Solid, 1, "$99.75"}, Case{Solid, 0, "$99.75"}, Case{Vent, 1, "$109.75"}, Case{Vent, 0, "$90.25"}}) {
        auto in = example();
        in.style = c.style;
        in.ventIncluded = c.ventIncluded;
        const auto r = computePanelPrice(in);
        EXPECT_EQ(r.displays.computed, amount(c.computed)) << calc::styleText(c.style) << " " << c.ventIncluded;
        // The block counts are the blocks laid, whatever the option says.
        EXPECT_EQ(r.displays.blocks[0], c.style == Vent ? 48 : 60);
    }
}

TEST(PanelPricing, typedPanelPriceIsKept)
{
    auto in = example();
    in.mode = PriceMode::Keep;
    in.panel = amount("1000");
    in.quantity = calc::Quantity::ofDigits("3");
    in.tax = rateAtRest(5);
    const auto r = computePanelPrice(in);
    // Empty, as opposed to $0.00: with Keep no price is worked out from the blocks at all.
    EXPECT_FALSE(r.displays.computed.has_value());
    EXPECT_EQ(r.displays.panel, amount("$1,000"));
    EXPECT_EQ(r.displays.tax, amount("$150"));
    // 3,000 + 150 + 3 x 40 labor.
    EXPECT_EQ(r.displays.total, amount("$3,270"));
}

TEST(PanelPricing, zeroPanelPriceLeavesLaborOnly)
{
    for (int labor : {1, 0}) {
        auto in = example();
        in.mode = PriceMode::Keep;
        in.panel = amount("$0.00");
        in.laborIncluded = labor;
        const auto r = computePanelPrice(in);
        EXPECT_TRUE(r.zero);
        EXPECT_EQ(r.displays.panel, amount("$0.00"));
        EXPECT_EQ(r.displays.tax, amount("$0.00"));
        EXPECT_EQ(r.displays.total, amount(labor == 1 ? "$80" : "$0.00"));
        EXPECT_EQ(r.displays.material, amount("$0.00"));
        // The totals hold the $80.00 labor in both rounds. Leaving labor out changes the shown
        // total, not these figures.
        EXPECT_EQ(r.totals, (EntryTotals{Money{}, Money{}, Money{800'000}, Money{800'000}}));
    }
}

TEST(PanelPricing, laborNotIncludedTotalsTaxedMaterial)
{
    auto in = example();
    in.laborIncluded = 0;
    const auto r = computePanelPrice(in);
    EXPECT_EQ(r.displays.total, amount("$213.47"));
    // The labor line keeps what the labor switch wrote.
    EXPECT_FALSE(r.displays.labor.has_value());
    // 213.47 + 80.00: this sum still counts the labor that the shown total leaves out.
    EXPECT_EQ(r.totals.matLbr, Money{2'934'700});
}

TEST(PanelPricing, quantityThatIsNotACountIsOne)
{
    // A stored text that is no count comes in as none; ten digits are more than a count holds.
    for (const char* qty : {"", "0", "00", "abc", "-2", "1.5", "0000000002"}) {
        auto in = example();
        in.quantity = calc::Quantity::ofDigits(qty);
        // Falling back to one keeps the panel priced, with 1 x 99.75 and 30 blocks instead of
        // zeros. The ten-digit text is not read as 2, although its value would be.
        const auto r = computePanelPrice(in);
        EXPECT_EQ(r.displays.panels, amount("$99.75")) << qty;
        EXPECT_EQ(r.displays.blocks[0], 30) << qty;
    }
}

TEST(PanelPricing, oneSizeOnlyShowsNothingButCounts)
{
    auto in = example();
    in.sizesEntered = false;
    const auto r = computePanelPrice(in);
    EXPECT_FALSE(r.priced);
    EXPECT_EQ(r.displays.total, amount("$0.00"));
    // Tax and panel price are empty while the total is a real $0.00. The blocks are still
    // multiplied by the quantity: 11 x 2 = 22.
    EXPECT_FALSE(r.displays.tax.has_value());
    EXPECT_FALSE(r.displays.panel.has_value());
    EXPECT_EQ(r.displays.blocks[1], 22);
}

TEST(PanelPricing, matchedSavedPanelShowsItsPriceAndQuantity)
{
    auto in = example();
    // A match puts the saved quantity and price in place of those in the inputs, 4 for 2 and $120
    // for $99.75. That gives 30 x 4 = 120 blocks and 4 x 120 = $480, while the computed price
    // stays visible beside it.
    in.chkList = calc::ListCheck::Matched;
    in.savedQuantity = calc::Quantity::ofDigits("4");
    in.savedPanelPrice = amount("120");
    const auto r = computePanelPrice(in);
    EXPECT_EQ(r.displays.quantity, calc::Quantity::ofDigits("4"));
    EXPECT_EQ(r.displays.computed, amount("$99.75"));
    EXPECT_EQ(r.displays.panel, amount("$120"));
    EXPECT_EQ(r.displays.blocks[0], 120);
    EXPECT_EQ(r.displays.panels, amount("$480.00"));
}

TEST(PanelPricing, largeAmountsAreGrouped)
{
    auto in = example();
    in.quantity = calc::Quantity::ofDigits("9999");
    in.mode = PriceMode::Keep;
    in.panel = amount("1600000");
    in.tax = rateAtRest(50);
    in.labor = amount("$9,999.99");
    const auto r = computePanelPrice(in);
    // 30 x 9999. The amounts below need more than 32 bits: the tax alone is 79,992,000,000,000
    // ten-thousandths.
    EXPECT_EQ(r.displays.blocks[0], 299'970);
    EXPECT_EQ(r.displays.tax, amount("$7,999,200,000"));
    // 15,998,400,000 + 7,999,200,000 + 99,989,900.01
    EXPECT_EQ(r.displays.total, amount("$24,097,589,900.01"));
}

} // namespace
} // namespace lumenar::pricing
