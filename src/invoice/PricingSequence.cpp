#include "invoice/PricingSequence.h"

#include "invoice/PanelRecord.h"

namespace lumenar::invoice {

std::optional<pricing::SavedPrice> PricingSequence::currentSaved() const
{
    if (!m_parts.saved.hasCurrent())
        return std::nullopt;
    const auto& r = m_parts.saved.current();
    return pricing::SavedPrice{r.quantity, pricing::Money{r.panelPrice}};
}

base::Result<void> PricingSequence::pricePanel(calc::PriceMode mode, TotalsStep after)
{
    const auto r = m_parts.pricer.PricePnl(mode, currentSaved());
    if (!r.priced)
        return {};
    base::Result<void> refreshed;
    if (r.chkList == calc::ListCheck::Idle) {
        auto step =
            m_parts.list.DBSvPnl(InvoiceList::SaveMode::UpdateOnly, panelRecord(m_parts.calc.state(), r.totals), after);
        const bool refreshedRecord = step.totals.has_value();
        refreshed = follow(std::move(step));
        // The refreshed record is made current again once its totals step has run.
        if (refreshedRecord) {
            auto found = m_parts.list.findCurrent();
            if (refreshed && !found)
                refreshed = found;
        }
    } else if (!r.zero)
        refreshed = m_parts.list.refreshMatched(panelRecord(m_parts.calc.state(), r.totals));
    // A saved panel shown at a price other than the list's: the invoice offers the update.
    if (r.priceOutOfDate && m_parts.saved.hasCurrent())
        m_parts.totals.setUpdateTotalsEnabled(true);
    return refreshed;
}

void PricingSequence::PricePnl(calc::PriceMode mode, TotalsStep after)
{
    if (auto r = pricePanel(mode, after); !r)
        m_parts.window.reportFailure(r.error());
}

base::Result<void> PricingSequence::runTotals(TotalsStep step)
{
    if (step != TotalsStep::Reprice && step != TotalsStep::Retax)
        return m_parts.totals.TotalList(step);
    const bool visible = m_parts.window.windowVisible();
    const auto& lists = m_parts.lists;
    const RewriteInputs inputs{[&lists](const std::string& item) { return lists.price(item); }, visible};
    if (auto r = m_parts.totals.rewriteSaved(step, inputs); !r)
        return r;
    const auto& state = m_parts.calc.state();
    // The current panel's record current again; a read the file refused is shown and
    // taken as not saved.
    if (auto found = m_parts.saved.find(state.PanelKey); !found)
        m_parts.window.reportFailure(found.error());
    // The totals are summed once, below: the current panel's refresh runs no step of its own.
    if (step == TotalsStep::Reprice && state.panelPriceDiffers() && m_parts.saved.hasCurrent())
        PricePnl(calc::PriceMode::Recompute, TotalsStep::Idle);
    return m_parts.totals.sumRewritten(step, visible);
}

base::Result<void> PricingSequence::follow(ListStep step)
{
    // A panel written while its shown price is not the computed one: the invoice offers to
    // update its totals.
    if (step.saving && m_parts.calc.state().PriceOutOfDate)
        m_parts.totals.setUpdateTotalsEnabled(true);
    if (step.saved)
        m_parts.calc.setInInvoiceList(*step.saved);
    if (step.resetAmounts)
        m_parts.totals.resetAmounts();
    base::Result<void> totals;
    if (step.totals)
        totals = runTotals(*step.totals);
    if (step.failure)
        return *step.failure;
    return totals;
}

} // namespace lumenar::invoice
