/*
 * Reads texts into amounts counted in ten-thousandths, and rounds, scales and prints such amounts.
 * Double results that become Money pass through fromUnits, which rounds and bounds them first;
 * ParseMoney and the formatters work on unsigned magnitudes and handle the sign apart, so the most
 * negative amount needs no special case. For display, shapeOf turns a pattern into a Shape and
 * FormatMoney builds the text from it. The functions share no state and can be called in any
 * order.
 */
#include "pricing/Money.h"

#include <cmath>
#include <limits>

namespace lumenar::pricing {

namespace {

using u64 = std::uint64_t;

constexpr u64 kMaxPositive = static_cast<u64>(std::numeric_limits<std::int64_t>::max());
constexpr u64 kMaxNegative = kMaxPositive + 1; // the magnitude of INT64_MIN

bool isDigit(char c)
{
    // Compared directly rather than with std::isdigit, which is undefined for a negative char.
    return c >= '0' && c <= '9';
}

u64 magnitude(std::int64_t v)
{
    // The conversion to unsigned comes before the negation: for INT64_MIN this gives 2^63, where
    // -v would overflow.
    return v < 0 ? 0 - static_cast<u64>(v) : static_cast<u64>(v);
}

[[noreturn]] void overflow(const char* what)
{
    base::detail::throwMoneyOverflow(what);
}

// A double count of ten-thousandths as Money, ties to even. 2^63 is exact in double, so
// the bounds test is exact too.
Money fromUnits(double units, const char* what)
{
    if (!std::isfinite(units))
        overflow(what);
    // The default rounding mode is to nearest, ties to even; nearbyint follows it and,
    // unlike std::round, does not break ties away from zero.
    const double r = std::nearbyint(units);
    // The upper bound is exclusive because 2^63 is one more than int64 holds, while -2^63 itself
    // fits. A cast of a value outside these bounds would be undefined, so the test must come
    // before it.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        overflow(what);
    return Money{static_cast<std::int64_t>(r)};
}

std::string grouped(std::string digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t k = 0; k < digits.size(); ++k) {
        // A comma goes in where the digits left are a multiple of three: in "1234567" at k = 1
        // (six left) and k = 4 (three left), giving "1,234,567". The k > 0 test keeps "123" from
        // starting with a comma.
        if (k > 0 && (digits.size() - k) % 3 == 0)
            out += ',';
        out += digits[k];
    }
    return out;
}

struct Shape {
    bool dollarSign;
    bool grouping;
    // Either 0 or 2: FormatMoney takes everything other than 2 as whole dollars.
    int decimals;
    bool trimDecimals; // "0.##": decimals are optional, the point stays
};

Shape shapeOf(MoneyPattern p)
{
    switch (p) {
    case MoneyPattern::Dollars:
    case MoneyPattern::LaborPrice:
        return {true, true, 2, false};
    case MoneyPattern::WholeDollars:
        return {true, true, 0, false};
    case MoneyPattern::Price:
    case MoneyPattern::PriceOverLimit:
    case MoneyPattern::Initial:
        return {true, false, 2, false};
    case MoneyPattern::Cents:
        return {false, true, 2, false};
    case MoneyPattern::Count:
    case MoneyPattern::Quantity:
        return {false, true, 0, false};
    case MoneyPattern::Percent:
        return {false, false, 2, true};
    }
    // Reached only by a value outside the enumerators, which then formats as Dollars does.
    return {true, true, 2, false};
}

} // namespace

Money ScaleMoney(Money a, double factor)
{
    // The count is exact in double up to 2^53 ten-thousandths, about 900 billion dollars; above
    // that the conversion itself already rounds.
    return fromUnits(static_cast<double>(a.tenThousandths) * factor, "product");
}

Money MoneyFromReal(double dollars)
{
    return fromUnits(dollars * Money::kPerDollar, "real amount");
}

double MoneyToReal(Money a)
{
    return static_cast<double>(a.tenThousandths) / Money::kPerDollar;
}

// Scans once from left to right with i: sign, "$", whole digits, decimals; whatever is left over
// at the end makes the text invalid. The value is gathered as a magnitude and negated last.
// "-$1,234.5" gives whole 1234 and fraction 5, padded to 5000, so 12345000 units and then
// -12345000.
std::optional<Money> ParseMoney(std::string_view text)
{
    size_t b = 0, e = text.size();
    // Only the space character is dropped; a tab stays and makes the text invalid.
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string_view t = text.substr(b, e - b);

    bool negative = false;
    if (!t.empty() && t.front() == '-') {
        negative = true;
        t.remove_prefix(1);
    }
    if (!t.empty() && t.front() == '$')
        t.remove_prefix(1);

    // Whole digits are counted without their leading zeros; more than fifteen cannot fit.
    u64 whole = 0;
    int wholeDigits = 0;
    size_t i = 0;
    bool anyDigit = false;
    // A comma ahead of the first digit ends the loop at once, so ",1" leaves with anyDigit false
    // and is refused below.
    while (i < t.size() && (isDigit(t[i]) || (t[i] == ',' && anyDigit))) {
        if (t[i] == ',') {
            // A run of commas is skipped as one, so "1,,2" reads as 12.
            size_t j = i;
            while (j < t.size() && t[j] == ',')
                ++j;
            if (j == t.size() || !isDigit(t[j]))
                return std::nullopt; // a comma must stand between digits
            i = j;
            continue;
        }
        anyDigit = true;
        // "000" leaves wholeDigits at 0 but sets anyDigit, so it is a valid zero, and "0007" uses
        // up only one of the fifteen digits.
        if (wholeDigits > 0 || t[i] != '0') {
            if (++wholeDigits > 15)
                return std::nullopt;
            whole = whole * 10 + static_cast<u64>(t[i] - '0');
        }
        ++i;
    }

    u64 fraction = 0;
    int fractionDigits = 0;
    // Past the fourth decimal only "above, at or below half a ten-thousandth" matters.
    int firstExtra = -1;
    bool extraNonZero = false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            const int d = t[i] - '0';
            if (fractionDigits < 4)
                fraction = fraction * 10 + static_cast<u64>(d);
            else if (firstExtra < 0)
                firstExtra = d;
            else if (d != 0)
                extraNonZero = true;
            ++fractionDigits;
            ++i;
        }
        if (!anyDigit && fractionDigits == 0)
            return std::nullopt; // "." alone
    } else if (!anyDigit) {
        return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;

    // Brings the fraction to ten-thousandths whatever was typed: ".5" goes from 5 to 5000.
    for (int k = fractionDigits; k < 4; ++k)
        fraction *= 10;
    // At most 999,999,999,999,999 * 10000 + 9999 + 1: below 2^64.
    u64 units = whole * 10000 + fraction;
    // Exactly half goes to the even neighbour: "0.00025" stays at 2 units, while "0.000251" goes
    // to 3. The fraction is already joined to the whole part, so a carry needs no extra step:
    // "0.99995" goes from 9999 to 10000 units, which is 1.
    if (firstExtra > 5 || (firstExtra == 5 && (extraNonZero || units % 2 == 1)))
        ++units;

    // Tested after the rounding, which can pass the range by one: "922337203685477.58075" rounds
    // up to 2^63 and is refused, but with a minus in front it is just INT64_MIN and is accepted.
    if (units > (negative ? kMaxNegative : kMaxPositive))
        return std::nullopt;
    if (negative)
        return Money{static_cast<std::int64_t>(0 - units)};
    return Money{static_cast<std::int64_t>(units)};
}

// Rounds the magnitude and puts the sign back, so both signs round alike: -0.125 is 1250 units,
// plus 50 is 1300, cut to a whole hundred is still 1300, and the result is -1300.
Money RoundCents(Money a)
{
    // (|a| + 50) rounded down to a hundred cannot pass the range: the largest amounts end
    // in 07 and 08 ten-thousandths.
    const u64 m = (magnitude(a.tenThousandths) + 50) / 100 * 100;
    return Money{a.tenThousandths < 0 ? static_cast<std::int64_t>(0 - m) : static_cast<std::int64_t>(m)};
}

int patternDecimals(MoneyPattern pattern)
{
    return shapeOf(pattern).decimals;
}

std::string FormatMoney(Money value, MoneyPattern pattern)
{
    const Shape s = shapeOf(pattern);
    // The ten-thousandths in one unit of the last place shown. For 1234.5 in whole dollars,
    // 12345000 + 5000 divided by 10000 gives 1235.
    const u64 step = s.decimals == 2 ? 100 : 10000;
    // Rounded half away from zero in units of the last decimal shown; |INT64_MIN| + 5000
    // still fits.
    const u64 rounded = (magnitude(value.tenThousandths) + step / 2) / step;
    const u64 perDollar = s.decimals == 2 ? 100 : 1;

    std::string out;
    // The sign hangs on the rounded value, so that -0.004 does not show as "-$0.00".
    if (value.tenThousandths < 0 && rounded != 0)
        out += '-';
    if (s.dollarSign)
        out += '$';
    std::string digits = std::to_string(rounded / perDollar);
    out += s.grouping ? grouped(std::move(digits)) : digits;
    if (s.decimals == 2) {
        const unsigned cents = static_cast<unsigned>(rounded % 100);
        out += '.';
        // With trimmed decimals 7.5 has 50 cents and shows "7.5", 7.05 shows "7.05", and 7 shows
        // "7." with its point, which PercentText and checkEntry take off.
        if (!s.trimDecimals || cents != 0) {
            out += static_cast<char>('0' + cents / 10);
            if (!s.trimDecimals || cents % 10 != 0)
                out += static_cast<char>('0' + cents % 10);
        }
    }
    return out;
}

std::string FormatMoney(std::string_view text, MoneyPattern pattern)
{
    const auto value = ParseMoney(text);
    return value ? FormatMoney(*value, pattern) : std::string(text);
}

std::string MoneyText(Money value)
{
    const u64 m = magnitude(value.tenThousandths);
    std::string out = value.tenThousandths < 0 ? "-" : "";
    out += std::to_string(m / 10000);
    u64 f = m % 10000;
    if (f != 0) {
        int places = 4;
        while (f % 10 == 0) {
            f /= 10;
            --places;
        }
        std::string decimals = std::to_string(f);
        out += '.';
        // Puts back the zeros between the point and the first digit that counts: 0.05 has f = 500,
        // stripped to 5 with places = 2, so one zero goes before the "5".
        out.append(static_cast<size_t>(places) - decimals.size(), '0');
        out += decimals;
    }
    return out;
}

std::string ShowAmount(Money value)
{
    const std::string cents = FormatMoney(value, MoneyPattern::Dollars);
    // Dollars shows two decimals in each case, so a final "00" means no cents. Formatting the
    // value again in whole dollars cannot change the dollars then: 1233.996 gives "$1,234.00" and
    // "$1,234".
    if (cents != "$0.00" && cents.ends_with("00"))
        return FormatMoney(value, MoneyPattern::WholeDollars);
    return cents;
}

std::string ShowAmount(std::string_view plainText)
{
    const auto value = ParseMoney(plainText);
    return value ? ShowAmount(*value) : std::string(plainText);
}

std::string PercentText(Money rate)
{
    std::string out = FormatMoney(rate, MoneyPattern::Percent);
    if (out.ends_with('.'))
        out.pop_back();
    return out + '%';
}

Money fieldLimit(MoneyField field)
{
    // The last four digits of each literal are the ten-thousandths: 99'9900 is 99.99.
    switch (field) {
    case MoneyField::BlockPrice:
        return Money{99'9900};
    case MoneyField::VentPrice:
        return Money{199'9900};
    case MoneyField::LaborPrice:
        return Money{9'999'9900};
    case MoneyField::TaxPercent:
        return Money{50'0000};
    case MoneyField::PanelPrice:
        return Money{1'600'000'0000};
    case MoneyField::InvoiceAmount:
        return Money{19'999'999'9900};
    }
    // A value outside the enumerators gets a limit of zero, so every positive amount exceeds it.
    return Money{};
}

bool exceedsLimit(MoneyField field, Money value)
{
    return value > fieldLimit(field);
}

std::string limitMessage(MoneyField field, std::string_view lineName)
{
    // The limits are written out in these texts and not taken from fieldLimit, so a limit changed
    // there must be changed here too.
    switch (field) {
    case MoneyField::BlockPrice:
        return "Block prices cannot be over $99.99";
    case MoneyField::VentPrice:
        return "Vent prices cannot be over $199.99";
    case MoneyField::LaborPrice:
        return "Labor price per panel cannot be over $9,999.99";
    case MoneyField::TaxPercent:
        return "Tax percentage cannot be over 50%";
    case MoneyField::PanelPrice:
        return "Panel prices cannot be over $1,600,000";
    case MoneyField::InvoiceAmount:
        return std::string(lineName) + " price cannot be over $19,999,999.99";
    }
    return {};
}

std::string invalidPriceMessage(std::string_view text)
{
    return "'" + std::string(text) + "'  is not a valid price !";
}

std::string invalidNumberMessage(std::string_view text)
{
    return "'" + std::string(text) + "'  is not a valid number !";
}

std::string formatDollars(std::string_view text)
{
    return FormatMoney(text, MoneyPattern::Dollars);
}

std::string formatPrice(Money amount)
{
    return FormatMoney(amount, MoneyPattern::Price);
}

} // namespace lumenar::pricing
