/*
 * Gathers the current panel's state, has computePanelPrice work out its amounts and hands the
 * displays back to the calculator. PricePnl drives this: inputs collects, applyPrice shows, and
 * keepTotals writes the totals to the settings record when they differ from the last set known to
 * be stored. The list's terms are read from m_terms, so a change must come in through listTerms
 * before the pricing that should count it.
 */
#include "pricing/PanelPrice.h"

namespace lumenar::pricing {

PanelPrice::PanelPrice(store::Database& db, const PriceLists& lists, const calc::PanelWindow& window,
                       calc::Calculator& calc)
    : m_misc(db, LUMENAR_VERSION, std::string{})
    , m_lists(lists)
    , m_window(window)
    , m_calc(calc)
{
}

PanelPriceInputs PanelPrice::inputs(calc::PriceMode mode, const std::optional<SavedPrice>& saved) const
{
    const auto& s = m_calc.state();
    PanelPriceInputs in;
    in.sizesEntered = s.sizesEntered();
    in.solid = s.layout.solid;
    in.vented = s.layout.vented;
    in.style = s.Style;
    in.quantity = s.LblQty;
    in.panel = s.PanelPrice;
    in.prices = s.Prices;
    in.tax = m_terms.tax;
    in.labor = m_terms.labor;
    in.ventIncluded = m_terms.ventIncluded;
    in.laborIncluded = s.ChkLabor;
    in.chkList = s.ChkList;
    // For an unmatched panel a passed record is ignored, and computePanelPrice does not read the
    // two saved fields.
    if (s.ChkList == calc::ListCheck::Matched) {
        if (saved) {
            in.savedQuantity = saved->quantity;
            in.savedPanelPrice = saved->panelPrice;
        } else {
            // No record to read: the panel keeps what it shows.
            in.savedQuantity = s.LblQty;
            in.savedPanelPrice = s.PanelPrice;
        }
    }
    in.mode = mode;
    return in;
}

PricePnlResult PanelPrice::PricePnl(calc::PriceMode mode, const std::optional<SavedPrice>& saved)
{
    if (!m_window.windowVisible())
        return {};
    auto r = computePanelPrice(inputs(mode, saved));
    const auto& s = m_calc.state();
    if (r.priced) {
        // Only a recompute yields a fresh computed price; otherwise the calculator's last one is
        // compared. A matched panel saved at $12.00 and now computed at $12.50 is marked out of
        // date.
        const Money computed = r.displays.computed ? *r.displays.computed : s.ComputedPrice;
        r.displays.priceOutOfDate = r.displays.panel && *r.displays.panel != computed;
    } else {
        // Nothing was priced, so the mark stays as it was.
        r.displays.priceOutOfDate = s.PriceOutOfDate;
    }
    // Copied before applyPrice, because the result reports ChkList as it stood when the pricing
    // began.
    const calc::ListCheck chkList = s.ChkList;
    m_calc.applyPrice(r.displays);
    if (!r.priced)
        return {};
    keepTotals(r.totals);
    return {true, r.totals, chkList, r.zero, r.displays.priceOutOfDate};
}

void PanelPrice::keepTotals(const EntryTotals& totals)
{
    m_totals = totals;
    // The settings record carries them to the saving step; an unchanged set is not written
    // again, so that re-pricing without a change costs no write.
    if (m_stored == totals)
        return;
    using store::MiscField;
    auto r = m_misc.set({{MiscField::CTotalNoTax, store::Value(totals.noTax.tenThousandths)},
                         {MiscField::CTotalPrice, store::Value(totals.price.tenThousandths)},
                         {MiscField::CTotalLabor, store::Value(totals.labor.tenThousandths)},
                         {MiscField::CTotalMatLbr, store::Value(totals.matLbr.tenThousandths)}});
    // After a failed write the stored set counts as unknown, so the next pricing writes again even
    // when its totals are the same.
    if (r)
        m_stored = totals;
    else
        m_stored.reset();
}

} // namespace lumenar::pricing
