// The chosen price list's terms as the prices pane's fields read: the tax rate (TxtTax),
// the labor per panel (TxtLabor) and the vent rule (ChkVentInc). The pane keeps the texts;
// these are what the texts count as, handed over at every change, also while a text is
// being typed (a pricing step may run then). No toolkit types.
#pragma once

#include "pricing/Money.h"

#include <string>
#include <string_view>

namespace lumenar::pricing {

// TxtTax's rate.
struct TaxRate {
    // The percentage the pricing counts: the text less its last character, read as a
    // number; 0 when that is none. "7.5%" -> 7.5, but "7.5" while it is typed -> 7.
    Money percent;
    // The rate the field last showed at rest (loaded, accepted or put back), as the list
    // keeps it, in single precision: the documents print it as the field showed it.
    float shown = 0;

    bool operator==(const TaxRate&) const = default;
};

struct ListTerms {
    TaxRate tax;          // TxtTax
    Money labor;          // TxtLabor: the labor per panel its text reads as, 0 for none
    int ventIncluded = 0; // ChkVentInc
};

// What a text in TxtTax counts as, in percent (TaxRate::percent).
Money taxPercentOf(std::string_view fieldText);
// What a text in TxtLabor counts as per panel: its amount, 0 when it is none.
Money laborOf(std::string_view fieldText);
// The factor the tax is taken with: 7.5 % -> 0.075.
double taxFactor(const TaxRate& rate);

// TxtTax's text at rest for a rate of `percent`: its shortest form in up to seven digits,
// then "%": 7.25 -> "7.25%", 0 -> "0%", 7.125 -> "7.125%", 0.00001 -> "1e-05%".
std::string shownRateText(float percent);
// The rate at rest: shown as shownRateText(percent), counted as that text reads.
TaxRate rateAtRest(float percent);
// An accepted entry's rate (a number of percent) as the list keeps it.
float listedRate(Money percent);

} // namespace lumenar::pricing
