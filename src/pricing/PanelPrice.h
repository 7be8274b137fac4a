// PricePnl: prices the current panel from the chosen price list and shows the result in
// the calculator, keeps the entry's four amounts in the settings record for the saving
// step, and returns what it did; refreshing the saved record after it is the invoice's
// coordinator's part. The computation itself is computePanelPrice.
#pragma once

#include "calc/Calculator.h"
#include "calc/Collaborators.h"
#include "pricing/ListTerms.h"
#include "pricing/PanelPricing.h"
#include "pricing/PriceLists.h"
#include "store/MiscRecord.h"

#include <memory>
#include <optional>
#include <string>

namespace lumenar::pricing {

// The current panel's saved record, as pricing reads it: its quantity and its stored
// panel price. A matched panel is priced at them.
struct SavedPrice {
    calc::Quantity quantity;
    Money panelPrice;
};

// What one PricePnl did, for the step that refreshes the saved record after it.
struct PricePnlResult {
    // False when nothing was priced (the window is hidden, or a size is missing): no amounts
    // to hand on.
    bool priced = false;
    EntryTotals totals; // as kept in the settings record
    // ChkList when the pricing began: Idle re-prices the entry (the saving step's update-only
    // mode follows); otherwise a saved panel was matched or opened, and its record takes
    // the amounts.
    calc::ListCheck chkList = calc::ListCheck::Idle;
    bool zero = false; // the untaxed amount is 0: a matched record is left as it is
    // The shown panel price is not the computed one (ImgRfresh).
    bool priceOutOfDate = false;

    bool operator==(const PricePnlResult&) const = default;
};

class PanelPrice {
public:
    // `calc` is the calculator whose panel is priced. `db`'s settings record keeps the entry's
    // amounts.
    PanelPrice(store::Database& db, const PriceLists& lists, const calc::PanelWindow& window, calc::Calculator& calc);

    // The chosen list's terms; the prices pane hands them over as its fields change.
    ListTerms& listTerms() { return m_terms; }
    const ListTerms& listTerms() const { return m_terms; }
    // The current entry's amounts as last priced.
    const EntryTotals& entryTotals() const { return m_totals; }

    // Prices the current panel, shows it in the calculator and keeps the entry's amounts.
    // `saved` is the current panel's saved record, when it has one. Does nothing while the
    // window is hidden.
    PricePnlResult PricePnl(calc::PriceMode mode, const std::optional<SavedPrice>& saved);

    // The inputs PricePnl would read now (for a look at what a change would do).
    PanelPriceInputs inputs(calc::PriceMode mode, const std::optional<SavedPrice>& saved) const;

private:
    void keepTotals(const EntryTotals& totals);

    store::MiscRecord m_misc;
    const PriceLists& m_lists;
    const calc::PanelWindow& m_window;
    calc::Calculator& m_calc;
    ListTerms m_terms;
    EntryTotals m_totals;
    std::optional<EntryTotals> m_stored; // what the settings record holds, when known
};

} // namespace lumenar::pricing
