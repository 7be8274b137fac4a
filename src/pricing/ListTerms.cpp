/*
 * Converts tax rates and labor between field text, Money and floating point, taking unparsable
 * text as zero.
 */
#include "pricing/ListTerms.h"

#include "base/Text.h"

#include <cstdio>

namespace lumenar::pricing {

Money taxPercentOf(std::string_view fieldText)
{
    // A blank field counts as "0%"; so does a text that is no number.
    if (base::trim(fieldText).empty())
        return Money{};
    // The text is not empty here, so its last character can go: "7.5%" is parsed as "7.5".
    fieldText.remove_suffix(1);
    return ParseMoney(fieldText).value_or(Money{});
}

Money laborOf(std::string_view fieldText)
{
    return ParseMoney(fieldText).value_or(Money{});
}

double taxFactor(const TaxRate& rate)
{
    return MoneyToReal(rate.percent) / 100;
}

std::string shownRateText(float percent)
{
    char buf[32];
    // Seven significant digits hide float noise: 8.1f gives "8.1".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(percent));
    return std::string(buf) + "%";
}

TaxRate rateAtRest(float percent)
{
    // The Money value comes from the shown text, parsed just as a field's text is.
    return {taxPercentOf(shownRateText(percent)), percent};
}

float listedRate(Money percent)
{
    return static_cast<float>(MoneyToReal(percent));
}

} // namespace lumenar::pricing
