#include "invoice/InvoiceList.h"

#include "base/Text.h"

#include <algorithm>

namespace lumenar::invoice {

namespace {

constexpr const char* kTitle = "Lumenar";
constexpr const char* kNewListLine = "      &New List      X";
constexpr const char* kEmptyMenu = "Invoice List Empty";

ports::Message question(std::string text, std::string title = kTitle)
{
    ports::Message q;
    q.text = std::move(text);
    q.title = std::move(title);
    q.icon = ports::MsgIcon::Question;
    q.buttons = ports::MsgButtons::YesNo;
    return q;
}

} // namespace

// ---- reading the table ----------------------------------------------------------------

base::Result<void> InvoiceList::reload()
{
    auto rows = m_table.lines();
    if (!rows)
        return rows.error();
    m_guard = true;
    m_lines.clear();
    for (const auto& l : *rows)
        m_lines.push_back(ListLine{lineText(l.qty, l.key), l.checked});
    m_guard = false;
    if (m_highlight >= static_cast<int>(m_lines.size()))
        m_highlight = -1;
    return {};
}

bool InvoiceList::wrote(base::Result<void> r)
{
    if (r)
        return true;
    // The file refused: the user hears why, and the lines show what the file holds.
    m_window.reportFailure(r.error());
    if (auto again = reload(); !again)
        m_window.reportFailure(again.error());
    return false;
}

std::optional<int> InvoiceList::lineOf(const std::string& key) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (base::equalsNoCase(lineKey(m_lines[i].text), key))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::vector<std::string> InvoiceList::keys() const
{
    std::vector<std::string> out;
    out.reserve(m_lines.size());
    for (const auto& l : m_lines)
        out.push_back(lineKey(l.text));
    return out;
}

void InvoiceList::findCurrent()
{
    find(m_window.panelKey());
}

void InvoiceList::find(const std::string& key)
{
    if (auto r = m_saved.find(key); !r)
        m_window.reportFailure(r.error());
}

// ---- start-up -------------------------------------------------------------------------

base::Result<void> InvoiceList::startUp()
{
    if (auto r = m_table.setAllChecked(true); !r)
        return r;
    if (auto r = m_saved.open(); !r)
        return r;
    if (auto r = m_table.count(); !r)
        return r.error();
    else if (*r > 0)
        Rebuild();
    if (auto r = m_saved.find(""); !r)
        return r.error();
    return {};
}

base::Result<void> InvoiceList::Reopen()
{
    if (auto r = m_saved.open(); !r)
        return r;
    if (auto r = m_saved.find(m_window.panelKey()); !r)
        return r.error();
    return {};
}

// ---- saving ---------------------------------------------------------------------------

void InvoiceList::DBSvPnl(SaveMode mode, const RecordFields& record, TotalsStep afterUpdate)
{
    // Every step leaves the current panel's record current when it is saved: re-pricing an
    // unsaved panel reads nothing.
    if (mode == SaveMode::UpdateOnly && !m_saved.hasCurrent())
        return;
    const std::string key = m_window.panelKey();
    find(key);
    if (m_saved.hasCurrent()) {
        refreshSaved(mode, key, record, afterUpdate);
        return;
    }
    if (mode == SaveMode::UpdateOnly || key.empty()) {
        findCurrent();
        return;
    }
    auto last = m_table.lastOfAFullList();
    if (!last) {
        m_window.reportFailure(last.error());
        findCurrent();
        return;
    }
    std::optional<std::string> replacing;
    if (*last) {
        const auto answer = m_window.ask(question(
            "There is a maximum of 20 panels per invoice.  To add the current panel, the last panel on the list "
            "will be deleted.  "
            + lineText((*last)->qty, (*last)->key) + "\n\nDo you want to continue?"));
        if (answer != ports::MsgAnswer::Yes) {
            findCurrent();
            return;
        }
        replacing = (*last)->key;
    }
    m_window.savingWhilePriceDiffers();
    // The bottom panel leaves and the new one arrives in one transaction.
    if (!wrote(m_table.addOnTop(record, replacing))) {
        findCurrent();
        return;
    }
    m_window.showSaved(true);
    AddLine();
}

void InvoiceList::refreshSaved(SaveMode mode, const std::string& key, const RecordFields& record,
                               TotalsStep afterUpdate)
{
    const auto before = m_lines;
    m_window.savingWhilePriceDiffers();
    if (!wrote(m_table.update(key, record))) {
        findCurrent();
        return;
    }
    m_window.showSaved(true);
    if (auto r = reload(); !r)
        m_window.reportFailure(r.error());
    if (mode == SaveMode::UpdateOnly) {
        const auto pos = m_table.positionOf(key);
        const int line = pos && *pos ? **pos : -1;
        if (line >= 0 && line < static_cast<int>(m_lines.size())) {
            // A line that changed is rewritten (RefreshLine); either way the highlight
            // stays only on a checked line that did not change.
            const bool same = line < static_cast<int>(before.size()) && before[line].text == m_lines[line].text;
            if (same || !m_lines[line].checked)
                m_highlight = -1;
        }
        m_window.runTotals(afterUpdate);
    }
    findCurrent();
}

void InvoiceList::refreshMatched(const RecordFields& record)
{
    findCurrent();
    if (!m_saved.hasCurrent())
        return;
    RecordFields amounts;
    for (const auto& field : record) {
        static const char* kAmounts[] = {"PanelPrice", "TotalTx",    "TotalNoTax",
                                         "TotalPrice", "TotalLabor", "TotalMatLbr"};
        if (std::any_of(std::begin(kAmounts), std::end(kAmounts), [&](const char* n) { return field.first == n; }))
            amounts.push_back(field);
    }
    (void)wrote(m_table.update(m_window.panelKey(), amounts));
    findCurrent();
}

// ---- list steps -----------------------------------------------------------------------

void InvoiceList::AddLine()
{
    // The record is on the top line, checked, already: the list reads it, and the check
    // reaction's totals follow.
    if (auto r = reload(); !r)
        m_window.reportFailure(r.error());
    findCurrent();
    if (m_lines.empty())
        return;
    m_highlight = 0;
    m_window.runTotals(TotalsStep::ByLaborLine);
}

void InvoiceList::Renumber()
{
    (void)wrote(m_table.reorder(keys()));
    findCurrent();
}

void InvoiceList::Rebuild()
{
    (void)wrote(m_table.renumber());
    if (auto r = reload(); !r)
        m_window.reportFailure(r.error());
    m_highlight = -1;
    findCurrent();
}

void InvoiceList::RefreshLine(TotalsStep step)
{
    if (auto r = reload(); !r)
        m_window.reportFailure(r.error());
    if (auto pos = m_table.positionOf(m_window.panelKey());
        pos && *pos && **pos >= 0 && **pos < static_cast<int>(m_lines.size()) && !m_lines[**pos].checked)
        m_highlight = -1;
    m_window.runTotals(step);
}

// ---- user actions ---------------------------------------------------------------------

void InvoiceList::checkLine(int line, bool checked)
{
    if (line < 0 || line >= static_cast<int>(m_lines.size()))
        return;
    if (m_guard || !m_window.windowVisible())
        return;
    m_highlight = line;
    if (wrote(m_table.setChecked(lineKey(m_lines[line].text), checked))) {
        m_lines[line].checked = checked;
        auto any = m_table.countChecked(true);
        if (!any)
            m_window.reportFailure(any.error());
        else if (*any == 0)
            m_window.resetAmounts();
    }
    // The totals follow the marks the file holds, also after a refused write.
    m_window.runTotals(TotalsStep::ByLaborLine);
}

void InvoiceList::clickList()
{
    if (m_guard || !m_window.windowVisible() || m_lines.empty() || m_highlight >= 0)
        return;
    findCurrent();
    if (!m_saved.hasCurrent())
        return;
    if (auto pos = m_table.positionOf(m_window.panelKey()); pos && *pos)
        setHighlight(**pos);
}

bool InvoiceList::move(int by)
{
    const int from = m_highlight;
    auto order = keys();
    std::swap(order[from], order[from + by]);
    if (!wrote(m_table.reorder(order))) {
        findCurrent();
        return false;
    }
    if (auto r = reload(); !r)
        m_window.reportFailure(r.error());
    m_highlight = from + by;
    findCurrent();
    return true;
}

bool InvoiceList::moveUp()
{
    if (m_lines.empty() || m_highlight == 0)
        return true;
    if (m_highlight < 0) {
        m_highlight = 0;
        return true;
    }
    return move(-1) && m_highlight == 0;
}

bool InvoiceList::moveDown()
{
    const int last = static_cast<int>(m_lines.size()) - 1;
    if (m_lines.empty() || m_highlight == last)
        return true;
    if (m_highlight < 0) {
        m_highlight = 0;
        return m_lines.size() == 1;
    }
    return move(1) && m_highlight == last;
}

void InvoiceList::setAllChecked(bool checked)
{
    auto others = m_table.countChecked(!checked);
    findCurrent();
    if (!others) {
        m_window.reportFailure(others.error());
        return;
    }
    if (*others == 0)
        return;
    m_highlight = -1;
    if (!wrote(m_table.setAllChecked(checked)))
        return;
    if (auto r = reload(); !r)
        m_window.reportFailure(r.error());
    if (!checked)
        m_window.resetAmounts();
    m_window.runTotals(TotalsStep::Sum);
}

std::vector<std::string> InvoiceList::BuildMenu()
{
    std::vector<std::string> menu;
    if (!m_lines.empty())
        (void)wrote(m_table.renumber());
    if (auto rows = m_table.lines()) {
        for (const auto& l : *rows)
            menu.push_back(lineText(l.qty, l.key));
    } else {
        m_window.reportFailure(rows.error());
    }
    if (menu.empty()) {
        menu.push_back(kEmptyMenu);
    } else {
        menu.push_back("-");
        menu.push_back(kNewListLine);
    }
    findCurrent();
    return menu;
}

std::vector<std::string> InvoiceList::breakdown()
{
    std::vector<std::string> none{"- None Chosen",          "-",
                                  "- 0 @ $0.00/ea",         "-",
                                  "- Panels ...... $0.00",  "- Tax ........... $0.00",
                                  "- Material ..... $0.00", "-",
                                  "- Labor ........ $0.00", "- Total ......... $0.00"};
    if (m_lines.empty())
        return none;
    if (m_highlight < 0)
        m_highlight = 0;
    auto found = m_table.amounts(lineKey(m_lines[m_highlight].text));
    if (!found) {
        m_window.reportFailure(found.error());
        return none;
    }
    if (!*found)
        return none;
    const SavedAmounts& a = **found;
    auto amount = [](std::int64_t v) {
        return pricing::FormatMoney(pricing::Money{v}, pricing::MoneyPattern::Dollars);
    };
    return {"- " + a.size + (a.vent.find('x') != std::string::npos ? " / " + a.vent : std::string(" / Solid")),
            "-",
            "- " + std::to_string(a.qty) + " @ " + amount(a.panelPrice) + "/ea",
            "-",
            "- Panels ...... " + amount(a.totalNoTax),
            "- Tax ........... " + amount(a.totalTx),
            "- Material ..... " + amount(a.totalPrice),
            "-",
            "- Labor ........ " + amount(a.totalLabor),
            "- Total ......... " + amount(a.totalMatLbr)};
}

// ---- deleting -------------------------------------------------------------------------

void InvoiceList::askDeletePrompt()
{
    const auto answer = m_window.ask(question("Do you want to be prompted before deleting panels?"));
    // A box closed without an answer keeps the choice as it was.
    if (answer == ports::MsgAnswer::Yes || answer == ports::MsgAnswer::No)
        m_prompt = answer == ports::MsgAnswer::Yes ? Prompt::Ask : Prompt::DontAsk;
}

bool InvoiceList::confirmDelete(DeleteKind kind, const std::string& key)
{
    if (m_prompt == Prompt::NotAsked) {
        const auto answer = m_window.ask(question("Do you want to be prompted before deleting panels?\n\nNote: Right "
                                                  "click on the delete button (below the invoice list) to change "
                                                  "your choice."));
        // Escape or the close box is no answer: nothing is deleted and the question
        // comes again next time.
        if (answer != ports::MsgAnswer::Yes && answer != ports::MsgAnswer::No)
            return false;
        m_prompt = answer == ports::MsgAnswer::Yes ? Prompt::Ask : Prompt::DontAsk;
    }
    if (m_prompt != Prompt::Ask)
        return true;
    std::string text = kind == DeleteKind::CheckedPanels ? "Delete all selected panels?"
        : kind == DeleteKind::All                        ? "Delete all panels?"
                                                         : key + "\n\nDelete this panel?";
    return m_window.ask(question(std::move(text))) == ports::MsgAnswer::Yes;
}

void InvoiceList::DBDlPnl(DeleteKind kind, const std::string& key)
{
    if ((kind == DeleteKind::One || kind == DeleteKind::All || kind == DeleteKind::CheckedPanels)
        && !confirmDelete(kind, key))
        return;

    bool emptied = false;
    switch (kind) {
    case DeleteKind::One:
    case DeleteKind::Oldest:
    case DeleteKind::Invalid: {
        auto count = m_table.count();
        if (!count) {
            m_window.reportFailure(count.error());
            return;
        }
        if (*count == 0)
            return;
        if (*count == 1) {
            DBDlPnl(DeleteKind::AllSilent);
            return;
        }
        const auto line = lineOf(key);
        const bool wasHighlighted = m_highlight >= 0;
        if (!wrote(m_table.remove(key))) {
            findCurrent();
            return;
        }
        if (auto r = reload(); !r)
            m_window.reportFailure(r.error());
        if (line && wasHighlighted)
            setHighlight(std::min(*line, static_cast<int>(m_lines.size()) - 1));
        if (kind == DeleteKind::One && base::equalsNoCase(key, m_window.panelKey()))
            m_window.showSaved(false);
        break;
    }
    case DeleteKind::CheckedPanels: {
        if (!wrote(m_table.removeChecked())) {
            findCurrent();
            return;
        }
        // The panels left were the unchecked ones: their lines come back unchecked.
        if (auto r = reload(); !r)
            m_window.reportFailure(r.error());
        emptied = m_lines.empty();
        m_highlight = -1;
        findCurrent();
        if (!m_saved.hasCurrent())
            m_window.showSaved(false);
        break;
    }
    case DeleteKind::All:
    case DeleteKind::AllSilent:
        if (!wrote(m_table.removeAll())) {
            findCurrent();
            return;
        }
        if (auto r = reload(); !r)
            m_window.reportFailure(r.error());
        m_highlight = -1;
        m_window.showSaved(false);
        emptied = true;
        break;
    }
    findCurrent();
    if (emptied)
        m_window.runTotals(TotalsStep::Sum);
    else if (kind != DeleteKind::Oldest)
        m_window.runTotals(TotalsStep::ByLaborLine);
}

} // namespace lumenar::invoice
