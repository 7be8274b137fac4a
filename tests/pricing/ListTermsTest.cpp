// The chosen list's terms as the prices pane's fields read: what a tax text counts as,
// also half typed, and the rate the documents print for it at rest.
#include "pricing/ListTerms.h"

#include "pricing/PriceEntry.h"

#include <gtest/gtest.h>

namespace lumenar::pricing {
namespace {

TEST(ListTermsTest, aTaxTextCountsItsTextLessTheLastCharacter)
{
    struct Case {
        const char* text;
        const char* percent; // as counted
        double factor;
    };
    const Case cases[] = {
        {"7.25%", "7.25", 0.0725},
        {"50%", "50", 0.5},
        {" 7 %", "7", 0.07},
        {"0%", "0", 0},
        {"$7%", "7", 0.07},
        {"-1%", "-1", -0.01},
        {"1,000%", "1000", 10},
        {".5%", "0.5", 0.005},
        {"7.123457%", "7.1235", 0.071235}, // a listed rate beyond four decimals
        // Half typed: the percent sign is not there yet, so the last digit goes.
        {"7.25", "7.2", 0.072},
        {"7.5", "7", 0.07},
        {"7", "0", 0},
        // Nothing that reads as a number counts as no tax.
        {"", "0", 0},
        {"   ", "0", 0},
        {"%", "0", 0},
        {"abc%", "0", 0},
        {"7.5%%", "0", 0},
        {"1e-05%", "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TaxRate rate{taxPercentOf(c.text)};
        EXPECT_EQ(rate.percent, ParseMoney(c.percent).value());
        EXPECT_DOUBLE_EQ(taxFactor(rate), c.factor);
    }
}

TEST(ListTermsTest, aRateAtRestIsPrintedAsItsFieldShowsIt)
{
    // A rate loaded from the list: shown in up to seven digits, counted as that text reads.
    struct Case {
        float listed;
        const char* shown;
        const char* percent;
    };
    const Case cases[] = {
        {0, "0%", "0"},
        {7.25f, "7.25%", "7.25"},
        {100, "100%", "100"},
        {7.123456789f, "7.123457%", "7.1235"},
        {0.00001f, "1e-05%", "0"},
        {-0.0f, "-0%", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(shownRateText(c.listed), c.shown);
        EXPECT_EQ(rateAtRest(c.listed), (TaxRate{ParseMoney(c.percent).value(), c.listed}));
    }

    // Every rate an entry accepts prints as the field shows it once accepted, and counts the
    // value accepted.
    for (std::int64_t cents = 0; cents <= 5000; ++cents) {
        const auto check = checkEntry(PriceEntryField::TaxPercent, MoneyText(Money{cents * 100}));
        ASSERT_TRUE(check.accepted()) << cents;
        ASSERT_EQ(shownRateText(listedRate(check.value)), check.text);
        ASSERT_EQ(taxPercentOf(check.text), check.value) << check.text;
    }
}

} // namespace
} // namespace lumenar::pricing
