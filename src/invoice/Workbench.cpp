#include "invoice/Workbench.h"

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
