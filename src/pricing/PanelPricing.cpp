/*
 * Turns one panel's block counts and prices into the amounts for its whole quantity, from its
 * inputs alone. The block counts are set first, and a missing size ends the work there. Otherwise
 * the panel price comes from its field, the saved record or the block prices, and is then
 * multiplied, taxed and joined with labor.
 */
#include "pricing/PanelPricing.h"

namespace lumenar::pricing {

long long pricedQuantity(const calc::Quantity& quantity)
{
    if (quantity.empty() || quantity.digits() > 9 || quantity.value() == 0)
        return 1;
    return quantity.value();
}

PanelPriceResult computePanelPrice(const PanelPriceInputs& in)
{
    PanelPriceResult r;
    auto& d = r.displays;
    const bool matched = in.chkList == calc::ListCheck::Matched;
    const bool vent = in.style == calc::PanelStyle::Vent;

    long long n = pricedQuantity(matched ? in.savedQuantity : in.quantity);
    const calc::BlockCounts<int>& shown = vent ? in.vented : in.solid;
    d.blocks = {shown.b8x8 * n, shown.b6x8 * n, shown.b6x6 * n, shown.b4x8 * n};
    if (!in.sizesEntered) {
        d.total = Money{};
        return r;
    }
    r.priced = true;

    Money panel = in.panel;
    if (matched) {
        panel = in.savedPanelPrice;
        d.quantity = in.savedQuantity;
    }
    if (in.mode == calc::PriceMode::Recompute) {
        // Each product is an amount of its own before the sum, as the invoice shows them.
        Money m;
        for (int i = 0; i < 4; ++i) {
            // A vent panel is priced by its vented counts only while ventIncluded is 0; otherwise
            // the solid counts are used.
            const long long count = vent && in.ventIncluded == 0 ? in.vented[i] : in.solid[i];
            if (vent && in.ventIncluded == 0 && count <= 0)
                continue;
            m += in.prices[i] * count;
        }
        // The loop covers the four block prices; the fifth is added once per vent panel, whichever
        // counts were used.
        if (vent)
            m += in.prices[4];
        m = RoundCents(m);
        // Set for a matched panel too, although its saved price stays in force, so that PricePnl
        // can compare the two.
        d.computed = m;
        if (!matched)
            panel = m;
    }

    n = pricedQuantity(d.quantity ? *d.quantity : in.quantity);
    const Money p = RoundCents(panel * n);
    r.totals.noTax = p;
    d.panels = p;
    const Money labor = RoundCents(in.labor * n);
    r.totals.labor = labor;
    if (p != Money{}) {
        // Tax is rounded before it is added: $37.02 at 7.5 % gives 2.7765, so $2.78, and $39.80
        // with tax.
        const Money tax = RoundCents(ScaleMoney(p, taxFactor(in.tax)));
        const Money taxed = RoundCents(p + tax);
        r.totals.price = taxed;
        r.totals.matLbr = RoundCents(taxed + labor);
        d.material = taxed;
        // laborIncluded decides only what is shown; totals.labor and totals.matLbr carry the labor
        // either way.
        if (in.laborIncluded == 1) {
            d.labor = labor;
            d.total = RoundCents(taxed + labor);
        } else {
            d.total = taxed;
        }
        d.panel = RoundCents(panel); // as its field shows it
        d.tax = tax;
    } else {
        r.zero = true;
        d.panel = Money{};
        d.tax = Money{};
        d.material = Money{};
        if (in.laborIncluded == 1) {
            d.total = labor;
            d.labor = labor;
        } else {
            d.total = Money{};
        }
        r.totals.price = Money{};
        r.totals.matLbr = labor;
    }
    return r;
}

} // namespace lumenar::pricing
