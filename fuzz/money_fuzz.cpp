// libFuzzer target for the money texts and arithmetic. The input is read twice: as a text
// for ParseMoney and FormatMoney of a text, and as raw numbers for the formatters and the
// arithmetic. Any failed check aborts, which libFuzzer reports as a crash.
#include "pricing/Money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

using namespace lumenar::pricing;

namespace {

using i128 = __int128;

constexpr i128 kMin = std::numeric_limits<std::int64_t>::min();
constexpr i128 kMax = std::numeric_limits<std::int64_t>::max();

#define CHECK(cond)                                                                 \
    do {                                                                            \
        if (!(cond)) {                                                              \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #cond); \
            std::abort();                                                           \
        }                                                                           \
    } while (0)

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// A second, deliberately plain reading of the accepted forms: commas are first removed
// where digits stand on both sides of their run before any point, then what is left must be
// digits[.digits] or .digits. Gives the exact value in ten-thousandths (ties to even past
// the fourth decimal), or nothing; values too large for any count come back as kMax + 1.
std::optional<i128> reference(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '$')
        text.remove_prefix(1);

    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ',') {
            s += text[i];
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] == ',')
            ++j;
        const bool afterPoint = text.substr(0, i).find('.') != std::string_view::npos;
        if (afterPoint || i == 0 || !digit(text[i - 1]) || j == text.size() || !digit(text[j]))
            return std::nullopt;
        i = j - 1;
    }
    const size_t point = s.find('.');
    const std::string whole = s.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : s.substr(point + 1);
    for (char c : whole + decimals)
        if (!digit(c))
            return std::nullopt;
    if (whole.empty() && decimals.empty())
        return std::nullopt;

    i128 v = 0;
    for (char c : whole) {
        v = v * 10 + (c - '0');
        if (v > kMax + 1)
            v = kMax + 2; // saturate: anything this big is out of range
    }
    for (size_t k = 0; k < 4; ++k)
        v = v * 10 + (k < decimals.size() ? decimals[k] - '0' : 0);
    if (decimals.size() > 4) {
        const std::string rest = decimals.substr(4);
        const bool tie = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        if (rest[0] > '5' || (rest[0] == '5' && !tie) || (tie && v % 2 == 1))
            ++v;
    }
    return negative ? -v : v;
}

// x rounded half away from zero to a step of ten-thousandths.
i128 roundAway(i128 x, i128 step)
{
    const i128 m = x < 0 ? -x : x;
    const i128 r = (m + step / 2) / step * step;
    return x < 0 ? -r : r;
}

void checkText(std::string_view text)
{
    const auto value = ParseMoney(text);
    const auto expected = reference(text);
    const bool inRange = expected && *expected >= kMin && *expected <= kMax;
    CHECK(value.has_value() == inRange);

    const std::string formatted = FormatMoney(text, MoneyPattern::Dollars);
    if (!value) {
        CHECK(formatted == text);
        CHECK(ShowAmount(text) == text);
        return;
    }
    CHECK(value->tenThousandths == *expected);
    CHECK(formatted == FormatMoney(*value, MoneyPattern::Dollars));
    CHECK(ParseMoney(MoneyText(*value)) == value);
}

void checkValue(Money x)
{
    const MoneyPattern patterns[] = {
        MoneyPattern::Dollars,    MoneyPattern::WholeDollars, MoneyPattern::Price, MoneyPattern::PriceOverLimit,
        MoneyPattern::LaborPrice, MoneyPattern::Cents,        MoneyPattern::Count, MoneyPattern::Quantity,
        MoneyPattern::Percent,    MoneyPattern::Initial,
    };
    // Every pattern's text reads back as the value rounded to the decimals it shows, or as
    // nothing when that rounding leaves the range (the very largest amounts in whole
    // dollars).
    for (MoneyPattern p : patterns) {
        const std::string text = FormatMoney(x, p);
        const i128 rounded = roundAway(x.tenThousandths, patternDecimals(p) == 2 ? 100 : 10000);
        const auto back = ParseMoney(text);
        if (rounded < kMin || rounded > kMax)
            CHECK(!back);
        else
            CHECK(back && back->tenThousandths == rounded);
    }
    CHECK(ParseMoney(MoneyText(x)) == x);
    CHECK(RoundCents(x).tenThousandths == roundAway(x.tenThousandths, 100));

    const std::string shown = ShowAmount(x);
    const auto back = ParseMoney(shown);
    const i128 cents = roundAway(x.tenThousandths, 100);
    if (shown.find('.') == std::string::npos)
        CHECK(cents != 0 && cents % 10000 == 0 && back && back->tenThousandths == cents);
    else
        CHECK(back && back->tenThousandths == cents && (cents == 0 || cents % 10000 != 0));
}

void checkArithmetic(Money a, Money b, double factor)
{
    const i128 sum = i128(a.tenThousandths) + b.tenThousandths;
    try {
        CHECK((a + b).tenThousandths == sum);
    } catch (const MoneyOverflow&) {
        CHECK(sum < kMin || sum > kMax);
    }
    const i128 product = i128(a.tenThousandths) * b.tenThousandths;
    try {
        CHECK((a * b.tenThousandths).tenThousandths == product);
    } catch (const MoneyOverflow&) {
        CHECK(product < kMin || product > kMax);
    }
    const std::uint64_t unsignedQuantity = static_cast<std::uint64_t>(b.tenThousandths);
    const i128 unsignedProduct = i128(a.tenThousandths) * static_cast<i128>(unsignedQuantity);
    try {
        CHECK((a * unsignedQuantity).tenThousandths == unsignedProduct);
    } catch (const MoneyOverflow&) {
        CHECK(unsignedProduct < kMin || unsignedProduct > kMax);
    }
    try {
        const Money scaled = ScaleMoney(a, factor);
        CHECK(static_cast<double>(scaled.tenThousandths)
              == std::nearbyint(static_cast<double>(a.tenThousandths) * factor));
    } catch (const MoneyOverflow&) {
        const double p = static_cast<double>(a.tenThousandths) * factor;
        CHECK(!std::isfinite(p) || std::nearbyint(p) < -9223372036854775808.0
              || std::nearbyint(p) >= 9223372036854775808.0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkText(text);

    std::int64_t a = 0, b = 0;
    double factor = 0;
    std::memcpy(&a, data, std::min<size_t>(size, 8));
    if (size > 8)
        std::memcpy(&b, data + 8, std::min<size_t>(size - 8, 8));
    if (size > 16)
        std::memcpy(&factor, data + 16, std::min<size_t>(size - 16, 8));
    checkValue(Money{a});
    checkValue(Money{b});
    checkArithmetic(Money{a}, Money{b}, factor);
    return 0;
}
