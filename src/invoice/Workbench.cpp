#include "invoice/Workbench.h"

#include "invoice/PanelRecord.h"
#include "store/MiscRecord.h"

namespace lumenar::invoice {

base::Result<void> Workbench::loadSavedWork()
{
    auto saved = m_list.startUp();
    if (!saved)
        return saved.error();
    if (*saved) {
        // The list is filled from what the file holds; a renumbering it refused is shown and
        // the start goes on.
        if (auto r = m_list.Rebuild(); !r)
            m_window.reportFailure(r.error());
        if (auto r = m_saved.find(""); !r)
            return r.error();
    }
    if (!m_list.lines().empty()) {
        // Amounts too large to add up are the saved panels' problem, not the file's: the
        // user hears of it and the program starts with the totals at zero.
        if (auto r = runTotals(TotalsStep::Reprice); !r) {
            if (r.error().number != base::errc::kOverflow)
                return r;
            m_window.reportFailure(r.error());
        }
    }
    if (auto r = m_saved.find(""); !r)
        return r.error();
    return {};
}

namespace {

constexpr store::MiscField kCompanyFields[] = {store::MiscField::TitleA, store::MiscField::TitleB,
                                               store::MiscField::TitleC, store::MiscField::TitleD};

} // namespace

base::Result<void> Workbench::storeCompanyLine(int line, const std::string& text)
{
    if (line < 0 || line >= static_cast<int>(std::size(kCompanyFields)))
        return base::Error{base::errc::kNotInCollection, "no company line " + std::to_string(line)};
    store::MiscRecord misc(m_db, LUMENAR_VERSION, std::string{});
    return misc.set(kCompanyFields[static_cast<std::size_t>(line)], store::Value(text));
}

base::Result<std::array<std::string, 4>> Workbench::companyLines()
{
    store::MiscRecord misc(m_db, LUMENAR_VERSION, std::string{});
    std::array<std::string, 4> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto text = misc.text(kCompanyFields[i]);
        if (!text)
            return text.error();
        out[i] = std::move(*text);
    }
    return out;
}

std::optional<pricing::SavedPrice> Workbench::currentSaved() const
{
    if (!m_saved.hasCurrent())
        return std::nullopt;
    const auto& r = m_saved.current();
    return pricing::SavedPrice{r.quantity, pricing::Money{r.panelPrice}};
}

void Workbench::PricePnl(calc::PriceMode mode, calc::TotalsStep after)
{
    const auto r = m_pricer.PricePnl(mode, currentSaved());
    if (!r.priced)
        return;
    // The calculator asks for the price through its pricer and has no way to take a
    // failure back: what the file refused is shown here, once, until the pricing sequence
    // returns to the event that started it.
    base::Result<void> refreshed;
    if (r.chkList == calc::ListCheck::Idle) {
        auto step = m_list.DBSvPnl(InvoiceList::SaveMode::UpdateOnly, panelRecord(m_calc.state(), r.totals), after);
        const bool refreshedRecord = step.totals.has_value();
        refreshed = follow(std::move(step));
        // The refreshed record is made current again once its totals step has run.
        if (refreshedRecord) {
            auto found = m_list.findCurrent();
            if (refreshed && !found)
                refreshed = found;
        }
    } else if (!r.zero)
        refreshed = m_list.refreshMatched(panelRecord(m_calc.state(), r.totals));
    if (!refreshed)
        m_window.reportFailure(refreshed.error());
    // A saved panel shown at a price other than the list's: the invoice offers the update.
    if (r.priceOutOfDate && m_saved.hasCurrent())
        m_totals.setUpdateTotalsEnabled(true);
}

base::Result<void> Workbench::runTotals(TotalsStep step)
{
    if (step != TotalsStep::Reprice && step != TotalsStep::Retax)
        return m_totals.TotalList(step);
    const bool visible = m_window.windowVisible();
    const RewriteInputs inputs{[this](const std::string& item) { return m_lists.price(item); }, visible};
    if (auto r = m_totals.rewriteSaved(step, inputs); !r)
        return r;
    // The current panel's record current again; a read the file refused is shown and
    // taken as not saved.
    if (auto found = m_saved.find(m_calc.state().PanelKey); !found)
        m_window.reportFailure(found.error());
    // The totals are summed once, below: the current panel's refresh runs no step of its own.
    if (step == TotalsStep::Reprice && m_calc.state().panelPriceDiffers() && m_saved.hasCurrent())
        PricePnl(calc::PriceMode::Recompute, TotalsStep::Idle);
    return m_totals.sumRewritten(step, visible);
}

base::Result<void> Workbench::taxChanged()
{
    auto step = m_totals.taxChanged(m_saved.hasCurrent());
    if (!step)
        return step.error();
    return runTotals(*step);
}

base::Result<void> Workbench::applyStaleTotalsRule()
{
    return m_totals.applyStaleTotalsRule(m_saved.hasCurrent(), m_saved.hasCurrent() && m_saved.current().checked);
}

base::Result<void> Workbench::follow(ListStep step)
{
    // A panel written while its shown price is not the computed one: the invoice offers to
    // update its totals.
    if (step.saving && m_calc.state().PriceOutOfDate)
        m_totals.setUpdateTotalsEnabled(true);
    if (step.saved)
        m_calc.setInInvoiceList(*step.saved);
    if (step.resetAmounts)
        m_totals.resetAmounts();
    base::Result<void> totals;
    if (step.totals)
        totals = runTotals(*step.totals);
    if (step.failure)
        return *step.failure;
    return totals;
}

base::Result<bool> Workbench::openSaved(const std::string& key)
{
    auto opened = m_opener.open(key);
    if (!opened)
        return opened.error();
    if (*opened != SavedPanelOpener::Opened::InvalidPattern)
        return *opened == SavedPanelOpener::Opened::Yes;
    // The opener has told the user; the panel it named goes from the list.
    auto deleted = follow(m_list.DBDlPnl(InvoiceList::DeleteKind::Invalid, m_opener.invalidPanel()));
    m_calc.LookUpPanel();
    if (!deleted)
        return deleted.error();
    return false;
}

} // namespace lumenar::invoice
