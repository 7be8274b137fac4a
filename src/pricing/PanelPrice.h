// PricePnl: prices the current panel from the chosen price list and shows the result in
// the calculator, keeps the entry's four amounts in the settings record for the saving
// step, and hands on to the invoice list. The computation itself is computePanelPrice.
#pragma once

#include "calc/Calculator.h"
#include "calc/Collaborators.h"
#include "pricing/PanelPricing.h"
#include "pricing/PriceLists.h"
#include "store/MiscRecord.h"

#include <memory>
#include <optional>
#include <string>

namespace lumenar::pricing {

// The current panel's saved record, as pricing reads it: its quantity and its stored panel
// price, as texts.
struct SavedPrice {
    std::string quantity;
    std::string panelPrice;
};

// What pricing reads of the saved panels and asks of them once the current panel has a new
// price. Implemented by the invoice's coordinator.
class SavedPanelRefresh {
public:
    virtual ~SavedPanelRefresh() = default;
    // The current panel's saved record, when it has one.
    virtual std::optional<SavedPrice> currentSaved() const = 0;
    // The saving step in its update-only mode: the current panel's saved record, if it has
    // one, takes the new amounts; then the totals step the totals mode names.
    virtual void updateOnly(const EntryTotals& totals) = 0;
    // A saved panel opened or matched by its description: its record, when the panel is
    // saved, takes the price and tax shown and the amounts.
    virtual void refreshMatched(const std::string& panelPrice, const std::string& tax, const EntryTotals& totals) = 0;
    // The shown panel price is not the computed one: the invoice may offer to update its
    // totals when the panel is saved.
    virtual void priceDiffers() = 0;
};

// The chosen list's terms as the prices pane shows them.
struct ListTexts {
    std::string tax = "0%";      // TxtTax
    std::string labor = "$0.00"; // TxtLabor
    int ventIncluded = 0;        // ChkVentInc
};

class PanelPrice : public calc::PanelPricer {
public:
    // `calc` is the calculator whose panel is priced; `invoice` the saved panels it may match.
    // Both are only kept here, so they may be built after the pricer.
    PanelPrice(const PriceLists& lists, const calc::PanelWindow& window, calc::Calculator& calc,
               SavedPanelRefresh& invoice)
        : m_lists(lists)
        , m_window(window)
        , m_calc(calc)
        , m_invoice(invoice)
    {
    }

    // The data file whose settings record keeps the entry's amounts.
    void attach(store::Database& db);

    ListTexts& listTexts() { return m_texts; }
    const ListTexts& listTexts() const { return m_texts; }
    // The current entry's amounts as last priced.
    const EntryTotals& entryTotals() const { return m_totals; }

    void PricePnl(calc::PriceMode mode) override;
    std::string ventPriceText(const std::string& item) override { return m_lists.ventPriceText(item); }

    // The inputs PricePnl would read now (for a look at what a change would do).
    PanelPriceInputs inputs(calc::PriceMode mode) const;

private:
    void keepTotals(const EntryTotals& totals);

    const PriceLists& m_lists;
    const calc::PanelWindow& m_window;
    calc::Calculator& m_calc;
    SavedPanelRefresh& m_invoice;
    std::unique_ptr<store::MiscRecord> m_misc;
    ListTexts m_texts;
    EntryTotals m_totals;
    std::optional<EntryTotals> m_stored; // what the settings record holds, when known
};

} // namespace lumenar::pricing
