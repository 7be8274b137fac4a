// The sequence that follows a price: the current panel priced and shown, its saved record
// refreshed with the new amounts, then the totals step the change asks for. The calculator
// asks for it in the middle of its own steps (its later steps read what the pricing left,
// so it cannot wait until the event is over); it reaches the sequence through its pricing
// port, implemented here beside the parts the sequence runs, and never the coordinator.
// The list's steps (ListStep) and the totals steps run through the same object, as a step
// of either may price the current panel again. No Qt.
#pragma once

#include "calc/Calculator.h"
#include "calc/Collaborators.h"
#include "invoice/InvoiceList.h"
#include "invoice/InvoiceWindow.h"
#include "invoice/SavedPanels.h"
#include "invoice/Totals.h"
#include "pricing/PanelPrice.h"
#include "pricing/PriceLists.h"

#include <optional>

namespace lumenar::invoice {

// The parts the sequence runs, owned by the coordinator and only kept here.
struct SequenceParts {
    calc::Calculator& calc;
    pricing::PanelPrice& pricer;
    const pricing::PriceLists& lists;
    SavedPanels& saved;
    InvoiceList& list;
    Totals& totals;
    InvoiceWindow& window;
};

class PricingSequence final : public calc::PanelPricer {
public:
    explicit PricingSequence(const SequenceParts& parts)
        : m_parts(parts)
    {
    }
    PricingSequence(const PricingSequence&) = delete;
    PricingSequence& operator=(const PricingSequence&) = delete;

    // Prices the current panel (PricePnl); when it is saved, its record takes the new
    // amounts and the totals step `after` runs. Does nothing while the window is hidden.
    // The first failure is returned.
    base::Result<void> pricePanel(calc::PriceMode mode, TotalsStep after);

    // TotalList in the mode `step` names. Reprice and Retax rewrite every saved panel, make
    // the current panel's record current again and, on Reprice, show the current panel its
    // record's new price when it differs before the totals are summed once.
    base::Result<void> runTotals(TotalsStep step);

    // Does what a list step left undone (ListStep, in its order) and returns the step's
    // first failure, else the totals step's.
    base::Result<void> follow(ListStep step);

private:
    // The calculator's call, made inside its own steps: it has no way to take a failure
    // back, so what the file refused is shown here, once.
    void PricePnl(calc::PriceMode mode, TotalsStep after) override;

    // The current panel's saved record as the pricer reads it, when it has one.
    std::optional<pricing::SavedPrice> currentSaved() const;

    SequenceParts m_parts;
};

} // namespace lumenar::invoice
