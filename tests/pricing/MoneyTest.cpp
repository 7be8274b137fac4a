// Money values: reading and writing their texts, rounding, arithmetic and the limits of
// the money fields.
#include "pricing/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace lumenar::pricing {

// Failures show the amount, not the bytes of the struct.
void PrintTo(Money m, std::ostream* os)
{
    *os << MoneyText(m);
}

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(MoneyTest, ParseMoney_readsEveryAcceptedForm)
{
    struct Case {
        const char* text;
        std::int64_t tenThousandths;
    };
    // Commas count for nothing between digits, whatever their spacing: "1,2,3" is 123, or 1230000
    // ten-thousandths. A minus goes before the dollar sign, and spaces at the ends are dropped.
    // For ties every further digit counts: 0.00025 is 2.5 and goes to 2, but 0.000250001 is just
    // above the half and goes to 3. The tie near the top, ending in .58065, goes down to the even
    // 5806, one below kMax.
    const Case cases[] = {
        {"12", 120000},
        {"12.", 120000},
        {".5", 5000},
        {"$1,234.50", 12345000},
        {"-$12.00", -120000},
        {"-$1,234.50 ", -12345000},
        {"  7.25  ", 72500},
        {"1,2,3", 1230000},
        {"1,,2", 120000},
        {"-.5", -5000},
        {"$.5", 5000},
        {"-0", 0},
        {"-$0.00", 0},
        {"007", 70000},
        {"1.2345", 12345},
        // Past the fourth decimal: to the nearest ten-thousandth, ties to even.
        {"0.00015", 2},
        {"0.00025", 2},
        {"0.000250000", 2},
        {"0.000250001", 3},
        {"0.00024999", 2},
        {"-0.00015", -2},
        {"0.99995", 10000},
        // The ends of the range, and a tie at the top that stays inside it.
        {"922,337,203,685,477.5807", kMax},
        {"-922337203685477.5808", kMin},
        {"922337203685477.58065", kMax - 1},
        {"000000000000000000000922337203685477", 922337203685477 * 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = ParseMoney(c.text);
        // Ends the test on a refused text, since the next line reads the value.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->tenThousandths, c.tenThousandths);
    }
}

TEST(MoneyTest, ParseMoney_refusesEverythingElse)
{
    // A comma needs a digit on both sides, so "1,", ",1" and "1,.5" fail, and only spaces are
    // trimmed, not tabs. The range is checked after rounding: 922337203685477.58075 is a tie
    // between 5807 and 5808, the even one wins, and that is one above kMax.
    for (const char* text : {"", " ", "$", "-", ".", "-$", "$.", "-.", "12a", "1.2.3", "$-1", "--1", "$$1", "+1", "1,",
                             ",1", "1,.5", ".,5", "1.5,0", "1 2", "- 1", "$ 1", "1e3", "\t1", "0x10", "1.2%", "(1)",
                             // Beyond the range of the count of ten-thousandths.
                             "922337203685477.5808", "922337203685477.58075", "-922337203685477.5809",
                             "1234567890123456", "99999999999999999999999"})
        EXPECT_FALSE(ParseMoney(text).has_value()) << '"' << text << '"';
}

// Cents are rounded differently from parsed texts: a half goes away from zero, not to the even
// neighbour. 1250 is 12.5 cents and becomes 13 cents, or 1300; -1250 becomes -1300.
TEST(MoneyTest, RoundCents_roundsHalfAwayFromZero)
{
    struct Case {
        std::int64_t in, out;
    };
    // Both ends of the range round toward zero, as their last two digits, 07 and 08, are below
    // half a cent. The result therefore still fits: kMax - 7 and kMin + 8.
    const Case cases[] = {
        {1250, 1300}, {-1250, -1300}, {26750, 26800}, {12340, 12300},   {1249, 1200},     {-1249, -1200}, {49, 0},
        {-49, 0},     {50, 100},      {-50, -100},    {kMax, kMax - 7}, {kMin, kMin + 8}, {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundCents(Money{c.in}), Money{c.out});
    }
}

TEST(MoneyTest, FormatMoney_showsEveryPattern)
{
    using P = MoneyPattern;
    struct Case {
        P pattern;
        const char *forBig, *forTwelve, *forZero;
    };
    // The columns are 1234.50, 12 and 0. Price and LaborPrice differ only in the thousands comma.
    // Whole-number patterns round the half up, so 1234.50 shows as 1,235. Percent drops trailing
    // zeros but keeps the point, which gives "12." and "0.".
    const Case cases[] = {
        {P::Dollars, "$1,234.50", "$12.00", "$0.00"},
        {P::WholeDollars, "$1,235", "$12", "$0"},
        {P::Price, "$1234.50", "$12.00", "$0.00"},
        {P::PriceOverLimit, "$1234.50", "$12.00", "$0.00"},
        {P::LaborPrice, "$1,234.50", "$12.00", "$0.00"},
        {P::Cents, "1,234.50", "12.00", "0.00"},
        {P::Count, "1,235", "12", "0"},
        {P::Quantity, "1,235", "12", "0"},
        {P::Percent, "1234.5", "12.", "0."},
        {P::Initial, "$1234.50", "$12.00", "$0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pattern));
        EXPECT_EQ(FormatMoney(Money{12345000}, c.pattern), c.forBig);
        EXPECT_EQ(FormatMoney(Money{120000}, c.pattern), c.forTwelve);
        EXPECT_EQ(FormatMoney(Money{0}, c.pattern), c.forZero);
    }
}

TEST(MoneyTest, FormatMoney_roundsSignsAndGroupsAtTheEdges)
{
    using P = MoneyPattern;
    struct Case {
        std::int64_t value;
        P pattern;
        const char* expected;
    };
    // The sign is decided after rounding: -4999 is -0.4999 and shows as "$0", while -5000 rounds
    // to "-$1". Rounding may also carry into a new group, as 999,999.9999 becomes $1,000,000.00.
    // For kMax in whole dollars the shown 922,337,203,685,478 is more than a Money can hold, so
    // the rounded amount cannot be stored back into one.
    const Case cases[] = {
        {1250, P::Dollars, "$0.13"},
        {-1250, P::Dollars, "-$0.13"},
        {26750, P::Cents, "2.68"},
        {-120000, P::Price, "-$12.00"},
        {-12345000, P::Cents, "-1,234.50"},
        {-12345000, P::Percent, "-1234.5"},
        {-49, P::Dollars, "$0.00"}, // no "-" when nothing is left to show
        {-4999, P::WholeDollars, "$0"},
        {-5000, P::WholeDollars, "-$1"},
        {5000, P::Count, "1"},
        {14999, P::Quantity, "1"},
        {500, P::Percent, "0.05"},
        {1250, P::Percent, "0.13"},
        {1000, P::Percent, "0.1"},
        {9999999999, P::Dollars, "$1,000,000.00"},
        {9999999999, P::Price, "$1000000.00"},
        {1'000'000'0000, P::Count, "1,000,000"},
        {100'0000, P::Dollars, "$100.00"},
        {kMax, P::Dollars, "$922,337,203,685,477.58"},
        {kMin, P::Dollars, "-$922,337,203,685,477.58"},
        {kMax, P::WholeDollars, "$922,337,203,685,478"},
        {kMin, P::Percent, "-922337203685477.58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatMoney(Money{c.value}, c.pattern), c.expected);
    }
}

// The text form parses first and then formats as the amount form does, so signs, commas and outer
// spaces are normalised.
TEST(MoneyTest, FormatMoney_ofATextFormatsValidNumbersAndKeepsTheRest)
{
    EXPECT_EQ(FormatMoney(std::string_view("12"), MoneyPattern::Price), "$12.00");
    EXPECT_EQ(FormatMoney(std::string_view("1234.5"), MoneyPattern::LaborPrice), "$1,234.50");
    EXPECT_EQ(FormatMoney(std::string_view(" -$1,234.50 "), MoneyPattern::Dollars), "-$1,234.50");
    EXPECT_EQ(FormatMoney(std::string_view("7.50"), MoneyPattern::Percent), "7.5");
    EXPECT_EQ(FormatMoney(std::string_view("120"), MoneyPattern::PriceOverLimit), "$120.00");
    // A text that does not parse comes back unchanged, even with its outer spaces, as " 12a "
    // shows.
    for (const char* text : {"1.2.3", "", "$", "abc", " 12a "})
        EXPECT_EQ(FormatMoney(std::string_view(text), MoneyPattern::Dollars), text);
}

// No dollar sign, no grouping and no trailing zeros, but up to four decimals, so nothing is lost
// and ParseMoney gives the same amount back. Formatted texts do not promise this, as they round.
TEST(MoneyTest, MoneyText_isThePlainDecimalAndReadsBackExactly)
{
    struct Case {
        std::int64_t value;
        const char* expected;
    };
    // kMin has no positive counterpart in 64 bits, so its digits cannot be had by simply negating
    // the value.
    const Case cases[] = {
        {12345000, "1234.5"},
        {120000, "12"},
        {0, "0"},
        {-32500, "-3.25"},
        {1, "0.0001"},
        {10, "0.001"},
        {-12345, "-1.2345"},
        {10000000, "1000"},
        {kMax, "922337203685477.5807"},
        {kMin, "-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(MoneyText(Money{c.value}), c.expected);
        // Compares the optional itself: a refused text is unequal to the amount and fails here
        // without being read.
        EXPECT_EQ(ParseMoney(c.expected), Money{c.value});
    }
}

TEST(MoneyTest, ShowAmount_dropsCentsOnlyForNonZeroWholeDollars)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The amount is rounded to cents before the choice is made: 1234.004 has no cents left and
    // shows as "$1,234", and 1234.995 becomes "$1,235". Zero keeps its cents, also when rounding
    // led to it, as with 0.001. Texts that do not parse are returned as they are.
    const Case cases[] = {
        {"1234.5", "$1,234.50"}, {"1234", "$1,234"}, {"0", "$0.00"},     {"-12", "-$12"},
        {"1234.004", "$1,234"},  {"0.001", "$0.00"}, {"0.005", "$0.01"}, {"1234.995", "$1,235"},
        {"-0.004", "$0.00"},     {"0.10", "$0.10"},  {"abc", "abc"},     {"1.2.3", "1.2.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShowAmount(std::string_view(c.text)), c.expected);
    }
    EXPECT_EQ(ShowAmount(Money{12340000}), "$1,234");
    EXPECT_EQ(ShowAmount(Money{}), "$0.00");
}

// At most two decimals, half away from zero, so 7.125 gives "7.13%". Unlike the Percent pattern, a
// whole number loses its point as well: "7%", not "7.%".
TEST(MoneyTest, PercentText_showsTheTaxPercentage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"7.50", "7.5%"}, {"7", "7%"}, {"7.00", "7%"}, {"50", "50%"}, {"7.125", "7.13%"}, {"0", "0%"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PercentText(*ParseMoney(text)), expected) << text;
}

// The limit itself is allowed, and one ten-thousandth more is refused: 99.99 passes for a block
// price, 99.9901 does not. Only the upper side is checked, so a negative amount never exceeds a
// limit.
TEST(MoneyTest, limits_acceptTheLimitAndRefuseAnythingAbove)
{
    struct Case {
        MoneyField field;
        const char* highest;
        const char* message;
    };
    const Case cases[] = {
        {MoneyField::BlockPrice, "99.99", "Block prices cannot be over $99.99"},
        {MoneyField::VentPrice, "199.99", "Vent prices cannot be over $199.99"},
        {MoneyField::LaborPrice, "9,999.99", "Labor price per panel cannot be over $9,999.99"},
        {MoneyField::TaxPercent, "50", "Tax percentage cannot be over 50%"},
        {MoneyField::PanelPrice, "1,600,000", "Panel prices cannot be over $1,600,000"},
        {MoneyField::InvoiceAmount, "19,999,999.99", "Deposit price cannot be over $19,999,999.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Money highest = *ParseMoney(c.highest);
        EXPECT_EQ(fieldLimit(c.field), highest);
        EXPECT_FALSE(exceedsLimit(c.field, highest));
        EXPECT_TRUE(exceedsLimit(c.field, highest + Money{1}));
        EXPECT_FALSE(exceedsLimit(c.field, Money{-1}));
        // The name is passed for every field, but only the InvoiceAmount message uses it.
        EXPECT_EQ(limitMessage(c.field, "Deposit"), c.message);
    }
    EXPECT_TRUE(exceedsLimit(MoneyField::BlockPrice, *ParseMoney("100")));
    EXPECT_FALSE(exceedsLimit(MoneyField::VentPrice, *ParseMoney("150")));
    EXPECT_TRUE(exceedsLimit(MoneyField::TaxPercent, *ParseMoney("50.01")));
    EXPECT_EQ(limitMessage(MoneyField::InvoiceAmount, "Miscellaneous"),
              "Miscellaneous price cannot be over $19,999,999.99");
}

// The text goes between the quotes untouched, an empty one too. The two spaces after the closing
// quote and the one before the exclamation mark are part of the message.
TEST(MoneyTest, invalidTextMessages_quoteTheTextVerbatim)
{
    EXPECT_EQ(invalidPriceMessage("1.2.3"), "'1.2.3'  is not a valid price !");
    EXPECT_EQ(invalidNumberMessage("7,5%x"), "'7,5%x'  is not a valid number !");
    EXPECT_EQ(invalidPriceMessage(""), "''  is not a valid price !");
}

TEST(MoneyTest, arithmetic_isExactAndRefusesToOverflow)
{
    EXPECT_EQ(Money{1} + Money{2}, Money{3});
    EXPECT_EQ(Money{1} - Money{2}, Money{-1});
    // 0.1 + 0.2 is exactly 0.3, unlike in double.
    EXPECT_EQ(*ParseMoney("0.1") + *ParseMoney("0.2"), *ParseMoney("0.3"));
    // 123456 x 3 = 370368 in whole ten-thousandths, so no rounding takes place.
    EXPECT_EQ(*ParseMoney("12.3456") * 3, *ParseMoney("37.0368"));
    EXPECT_EQ(-7 * Money{3}, Money{-21});
    Money total;
    total += Money{5};
    total -= Money{7};
    EXPECT_EQ(total, Money{-2});

    EXPECT_THROW(Money{kMax} + Money{1}, MoneyOverflow);
    EXPECT_THROW(Money{kMin} - Money{1}, MoneyOverflow);
    // kMin is -kMax - 1, so its negation is one more than the type can hold.
    EXPECT_THROW(-Money{kMin}, MoneyOverflow);
    // Half of kMax rounded down, plus one, doubles to kMax + 1: the smallest overflow by this
    // factor.
    EXPECT_THROW(Money{kMax / 2 + 1} * 2, MoneyOverflow);
    EXPECT_THROW(Money{kMin} * -1, MoneyOverflow);
    // An unsigned factor must not be turned into a signed one on the way: this one would become -1
    // and give Money{-1} instead of an overflow.
    EXPECT_THROW(Money{1} * std::numeric_limits<std::uint64_t>::max(), MoneyOverflow);
    // The opposite mix: a negative amount has to keep its sign when the factor is unsigned.
    EXPECT_EQ(Money{-2} * std::uint64_t{3}, Money{-6});
    // kMax is odd, so the division drops a half and doubling comes back one short, still in range.
    EXPECT_EQ(Money{kMax / 2} * 2, Money{kMax - 1});
}

TEST(MoneyTest, ScaleMoney_roundsToTheNearestTenThousandthTiesToEven)
{
    struct Case {
        std::int64_t value;
        double factor;
        std::int64_t expected;
    };
    // Ties go to the even neighbour here, as in ParseMoney and unlike RoundCents: 3 x 0.5 = 1.5
    // gives 2, and 5 x 0.5 = 2.5 gives 2 as well.
    const Case cases[] = {
        {100000, 0.0725, 7250}, // $10 x 7.25 %
        {1, 0.5, 0},
        {3, 0.5, 2},
        {5, 0.5, 2},
        {-3, 0.5, -2},
        {1, 0.51, 1},
        {12345, 3.0, 37035},
        {12345000, 1.5, 18517500},
        {7, -1.0, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ScaleMoney(Money{c.value}, c.factor), Money{c.expected});
    }
    EXPECT_THROW(ScaleMoney(Money{kMax}, 2.0), MoneyOverflow);
    // NaN compares false with every bound, so a range check has to be written in a way that such a
    // result fails it.
    EXPECT_THROW(ScaleMoney(Money{1}, std::nan("")), MoneyOverflow);
    EXPECT_THROW(ScaleMoney(Money{1}, HUGE_VAL), MoneyOverflow);
    // kMin is a power of two and exact as a double, so it passes through unchanged; kMax has no
    // exact double.
    EXPECT_EQ(ScaleMoney(Money{kMin}, 1.0), Money{kMin});
}

TEST(MoneyTest, MoneyFromReal_keepsWhatASinglePrecisionSettingMeant)
{
    EXPECT_EQ(MoneyFromReal(7.25), Money{72500});
    // The float nearest to 7.1 lies slightly below it, and rounding to the nearest ten-thousandth
    // restores 71000 where cutting off would give 70999.
    EXPECT_EQ(MoneyFromReal(7.1f), Money{71000});
    // A single-precision 1234.56 is 1234.56005859375: the nearest ten-thousandth is kept,
    // and cents still show what was typed.
    EXPECT_EQ(MoneyFromReal(1234.56f), Money{12345601});
    EXPECT_EQ(FormatMoney(MoneyFromReal(1234.56f), MoneyPattern::LaborPrice), "$1,234.56");
    EXPECT_EQ(MoneyFromReal(-0.5), Money{-5000});
    EXPECT_DOUBLE_EQ(MoneyToReal(Money{12345}), 1.2345);
    // 1e15 would need 1e19 ten-thousandths, more than the 9.22e18 the type holds.
    EXPECT_THROW(MoneyFromReal(1e15), MoneyOverflow);
    EXPECT_THROW(MoneyFromReal(std::nan("")), MoneyOverflow);
}

TEST(MoneyTest, formatDollars_groupsThousandsAndRoundsToCents)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The text is parsed to an exact decimal before rounding, so 2.675 is a true half and gives
    // $2.68; as a double it lies below the half. Rounding happens twice: 0.00485 is 48.5
    // ten-thousandths, goes to the even 48, and is then less than half a cent.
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
    // The last text is a plain number, but it is beyond the range of Money, so it too is handed
    // back unformatted.
    for (const char* text :
         {"", " ", "$", "-", ".", "12a", "1.2.3", "1,", ",1", "$-1", "1 2", "Not Included", "1234567890123456"})
        EXPECT_EQ(formatDollars(text), text) << '"' << text << '"';
}

TEST(MoneyTest, formatPrice_showsCentsRoundedHalfAwayFromZero)
{
    struct Case {
        std::int64_t tenThousandths;
        const char* expected;
    };
    // Thousands are not grouped: 12345678 is 1234.5678 and shows as "$1234.57". Half a cent, 50,
    // already counts as a cent, while 49 disappears and takes a minus sign with it.
    const Case cases[] = {
        {0, "$0.00"},  {12345, "$1.23"},  {125000, "$12.50"}, {12345678, "$1234.57"}, {50, "$0.01"},
        {49, "$0.00"}, {-5000, "-$0.50"}, {-50, "-$0.01"},    {-49, "$0.00"},         {10000000000, "$1000000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenThousandths);
        EXPECT_EQ(formatPrice(Money{c.tenThousandths}), c.expected);
    }
}

} // namespace
} // namespace lumenar::pricing
