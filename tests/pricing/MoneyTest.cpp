// Dollar texts with thousands separators, as the breakdown menus show them.
#include "pricing/Money.h"

#include <gtest/gtest.h>

namespace lumenar::pricing {
namespace {

TEST(MoneyTest, formatDollars_groupsThousandsAndRoundsToCents)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"1234.5", "$1,234.50"},
        {"$1,234.50", "$1,234.50"},
        {"$1,234", "$1,234.00"},
        {"12", "$12.00"},
        {"0", "$0.00"},
        {"$0.00", "$0.00"},
        {".5", "$0.50"},
        {"12.", "$12.00"},
        {"999.995", "$1,000.00"},
        {"0.125", "$0.13"},
        {"-0.125", "-$0.13"},
        {"2.675", "$2.68"},
        {"1.234", "$1.23"},
        {"-$12", "-$12.00"},
        {"-0.001", "$0.00"},
        {"  7.25  ", "$7.25"},
        {"1,2,3", "$123.00"},
        {"0012", "$12.00"},
        {"123456789012.34", "$123,456,789,012.34"},
        {"100000", "$100,000.00"},
        // Four decimals are kept first, ties to even: 0.00495 -> 0.0050 -> 0.01.
        {"0.00495", "$0.01"},
        {"0.00485", "$0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatDollars(c.text), c.expected);
    }
}

TEST(MoneyTest, formatDollars_leavesTextsThatAreNotAmountsAsTheyAre)
{
    for (const char* text : {"", " ", "$", "-", ".", "12a", "1.2.3", "1,", ",1", "$-1", "1 2", "Not Included",
                             "1234567890123456"})
        EXPECT_EQ(formatDollars(text), text) << '"' << text << '"';
}

TEST(MoneyTest, formatPrice_showsCentsRoundedHalfAwayFromZero)
{
    struct Case {
        std::int64_t tenThousandths;
        const char* expected;
    };
    const Case cases[] = {
        {0, "$0.00"},          {12345, "$1.23"},      {125000, "$12.50"},   {12345678, "$1234.57"},
        {50, "$0.01"},         {49, "$0.00"},         {-5000, "-$0.50"},    {-50, "-$0.01"},
        {-49, "$0.00"},        {10000000000, "$1000000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenThousandths);
        EXPECT_EQ(formatPrice(Money{c.tenThousandths}), c.expected);
    }
}

} // namespace
} // namespace lumenar::pricing
