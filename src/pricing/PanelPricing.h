// The price of the current panel: material price of one panel from the block counts and
// the chosen list's prices, then the amounts for the whole quantity. A pure computation on
// the solved counts, the quantity, the amounts as their fields stand and the chosen list's
// terms; PanelPrice gathers them and puts the results back.
#pragma once

#include "calc/Collaborators.h"
#include "calc/PanelState.h"
#include "pricing/ListTerms.h"
#include "pricing/Money.h"

#include <array>
#include <optional>

namespace lumenar::pricing {

// The current entry's four amounts, as the saving step copies them into a saved record.
struct EntryTotals {
    Money noTax;  // panel price times quantity, rounded to cents
    Money price;  // with tax
    Money labor;  // labor per panel times quantity
    Money matLbr; // with tax, plus labor

    bool operator==(const EntryTotals&) const = default;
};

struct PanelPriceInputs {
    bool sizesEntered = false;                        // LblSize(0) and LblSize(1) both set
    calc::BlockCounts<int> solid;                     // Lbl8x8, Lbl6x8, Lbl6x6, Lbl4x8
    calc::BlockCounts<int> vented;                    // LblVent8x8 ...
    calc::PanelStyle style = calc::PanelStyle::Solid; // LblStyle
    calc::Quantity quantity;                          // LblQty
    Money panel;                                      // TxtPanel as it stands
    std::array<Money, 5> prices;                      // TxtPrice(0..4) as they stand
    TaxRate tax;                                      // TxtTax
    Money labor;                                      // TxtLabor, per panel
    int ventIncluded = 0;                             // ChkVentInc
    int laborIncluded = 1;                            // ChkLabor
    calc::ListCheck chkList = calc::ListCheck::Idle;  // Matched: the panel matches a saved panel
    // The matched saved panel's Qty and PanelPrice, when chkList is Matched.
    calc::Quantity savedQuantity;
    Money savedPanelPrice;
    calc::PriceMode mode = calc::PriceMode::Recompute;
};

struct PanelPriceResult {
    calc::PriceDisplays displays;
    // False when a size is missing: only the block counts and the total were set.
    bool priced = false;
    EntryTotals totals;
    // Whether the untaxed amount was 0 (a matched saved panel is then not refreshed).
    bool zero = false;
};

PanelPriceResult computePanelPrice(const PanelPriceInputs& in);

// A quantity as PricePnl counts it: none, 0, or more than nine digits count as 1.
long long pricedQuantity(const calc::Quantity& quantity);

} // namespace lumenar::pricing
