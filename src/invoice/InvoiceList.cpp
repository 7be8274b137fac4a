/*
 * Keeps the on-screen lines of an invoice's panels in step with the table that stores them, and
 * runs the steps that add, update, move, check and delete panels. A typical step writes to
 * m_table, rereads the lines with reload(), points m_saved back at the calculator's panel with
 * refind(), and ends in finish() or finishStep(). While a step runs, m_step and m_failure gather
 * what the caller must do or hear about, and those two closing calls empty both. The totals are
 * not worked out here: a step only names the totals step that should follow. m_highlight is an
 * index into m_lines, or -1 for none.
 */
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
    // The table is read before anything is cleared, so a failed read leaves the old lines
    // standing.
    auto rows = m_table.lines();
    if (!rows)
        return rows.error();
    // While the guard is up, checkLine() and clickList() do nothing, so refilling the lines cannot
    // be taken for a user's action.
    m_guard = true;
    m_lines.clear();
    for (const auto& l : *rows)
        m_lines.push_back(ListLine{lineText(l.qty, l.key), l.checked});
    m_guard = false;
    // The highlight keeps its index, not its panel, and is dropped only when it points past the
    // end: with 4 after a list of 5 shrinks to 4 lines, it becomes -1. Callers that want it to
    // follow a panel set it after reloading.
    if (m_highlight >= static_cast<int>(m_lines.size()))
        m_highlight = -1;
    return {};
}

base::Result<void> InvoiceList::finish()
{
    auto failure = std::move(m_failure);
    // Moving from an optional leaves it holding a value, so without the reset the same failure
    // would come back from the next step.
    m_failure.reset();
    m_step = {};
    if (failure)
        return *failure;
    return {};
}

// Closes a step whose caller needs more than success or failure: the flags gathered so far travel
// together with the failure, so a step can be saved and still report a later error.
ListStep InvoiceList::finishStep()
{
    ListStep step = std::move(m_step);
    m_step = {};
    step.failure = std::move(m_failure);
    m_failure.reset();
    return step;
}

// Every write to the table in a step goes through here. On false the lines may already have been
// reread, so the caller must not rely on a line index taken earlier.
bool InvoiceList::wrote(base::Result<void> r)
{
    if (r)
        return true;
    // The file refused: the caller shows why, and the lines show what the file holds.
    note(r.error());
    note(reload());
    return false;
}

// Finds a panel by the key read back out of the line's text, ignoring case; the first match wins.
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

// Makes the calculator's panel the current saved record again. Steps call it on their early exits
// too, because a lookup or write may have left another record current, or none.
void InvoiceList::refind()
{
    find(m_calc.state().PanelKey);
}

base::Result<void> InvoiceList::findCurrent()
{
    refind();
    return finish();
}

void InvoiceList::find(const std::string& key)
{
    // A failed lookup is noted rather than returned, so the step carries on to its end and reports
    // it there.
    if (auto r = m_saved.find(key); !r)
        note(r.error());
}

// ---- start-up -------------------------------------------------------------------------

base::Result<bool> InvoiceList::startUp()
{
    // The marks are set before the saved panels are opened. The result tells whether the list
    // holds any panel at all.
    if (auto r = m_table.setAllChecked(true); !r)
        return r.error();
    if (auto r = m_saved.open(); !r)
        return r.error();
    auto count = m_table.count();
    if (!count)
        return count.error();
    return *count > 0;
}

base::Result<void> InvoiceList::Reopen()
{
    if (auto r = m_saved.open(); !r)
        return r;
    if (auto r = m_saved.find(m_calc.state().PanelKey); !r)
        return r.error();
    return {};
}

// ---- saving ---------------------------------------------------------------------------

ListStep InvoiceList::DBSvPnl(SaveMode mode, const RecordFields& record, TotalsStep afterUpdate)
{
    save(mode, record, afterUpdate);
    return finishStep();
}

// A panel whose key is already saved is updated in place; otherwise it is added on top, which may
// push out the bottom panel of a full list. UpdateOnly never adds, and neither does an empty key.
// DBSvPnl() closes the step, so this must leave its outcome in m_step.
void InvoiceList::save(SaveMode mode, const RecordFields& record, TotalsStep afterUpdate)
{
    // Every step leaves the current panel's record current when it is saved: re-pricing an
    // unsaved panel reads nothing.
    if (mode == SaveMode::UpdateOnly && !m_saved.hasCurrent())
        return;
    const std::string key = m_calc.state().PanelKey;
    find(key);
    if (m_saved.hasCurrent()) {
        refreshSaved(mode, key, record, afterUpdate);
        return;
    }
    if (mode == SaveMode::UpdateOnly || key.empty()) {
        refind();
        return;
    }
    // Holds a line only when the list is full; with room left it is empty, no question is asked
    // and nothing is replaced.
    auto last = m_table.lastOfAFullList();
    if (!last) {
        note(last.error());
        refind();
        return;
    }
    std::optional<std::string> replacing;
    if (*last) {
        const auto answer = m_window.ask(question(
            "There is a maximum of 20 panels per invoice.  To add the current panel, the last panel on the list "
            "will be deleted.  "
            + lineText((*last)->qty, (*last)->key) + "\n\nDo you want to continue?"));
        // Anything but Yes, a closed box included, leaves the table untouched and neither saving
        // nor saved set in the step.
        if (answer != ports::MsgAnswer::Yes) {
            refind();
            return;
        }
        replacing = (*last)->key;
    }
    // Set before the write, so a refusal reaches the caller as a save that was tried but not
    // marked as saved.
    m_step.saving = true;
    // The bottom panel leaves and the new one arrives in one transaction.
    if (!wrote(m_table.addOnTop(record, replacing))) {
        refind();
        return;
    }
    m_step.saved = true;
    addLine();
}

void InvoiceList::refreshSaved(SaveMode mode, const std::string& key, const RecordFields& record,
                               TotalsStep afterUpdate)
{
    // The copy must be taken before the write, since both a refused write and the reload below
    // replace m_lines.
    const auto before = m_lines;
    m_step.saving = true;
    if (!wrote(m_table.update(key, record))) {
        refind();
        return;
    }
    m_step.saved = true;
    if (auto r = reload(); !r)
        note(r.error());
    if (mode == SaveMode::UpdateOnly) {
        const auto pos = m_table.positionOf(key);
        // An unreadable or missing place becomes -1, which the range check below turns into
        // leaving the highlight alone.
        const int line = pos && *pos ? **pos : -1;
        if (line >= 0 && line < static_cast<int>(m_lines.size())) {
            // A line that changed is rewritten (RefreshLine); either way the highlight
            // stays only on a checked line that did not change.
            const bool same = line < static_cast<int>(before.size()) && before[line].text == m_lines[line].text;
            if (same || !m_lines[line].checked)
                m_highlight = -1;
        }
        // The coordinator runs the step, then makes the record current again.
        m_step.totals = afterUpdate;
        return;
    }
    // Outside UpdateOnly no totals step is asked for, and the record is made current here instead
    // of by the caller.
    refind();
}

// Writes only the money fields of the calculator's panel, and nothing when that panel is not
// saved. The lines need no reload, as their text is built from quantity and key alone.
base::Result<void> InvoiceList::refreshMatched(const RecordFields& record)
{
    refind();
    if (!m_saved.hasCurrent())
        return finish();
    RecordFields amounts;
    for (const auto& field : record) {
        static const char* kAmounts[] = {"PanelPrice", "TotalTx",    "TotalNoTax",
                                         "TotalPrice", "TotalLabor", "TotalMatLbr"};
        // Names must match exactly, case included. "TotalTx" passes, while a field such as "FSize"
        // is left out of the update.
        if (std::any_of(std::begin(kAmounts), std::end(kAmounts), [&](const char* n) { return field.first == n; }))
            amounts.push_back(field);
    }
    // A refusal is noted by wrote() and comes back from finish().
    wrote(m_table.update(m_calc.state().PanelKey, amounts));
    refind();
    return finish();
}

// ---- list steps -----------------------------------------------------------------------

ListStep InvoiceList::AddLine()
{
    addLine();
    return finishStep();
}

// Shared by AddLine() and save(). It expects the new record to be in the table already and writes
// nothing itself.
void InvoiceList::addLine()
{
    // The record is on the top line, checked, already: the list reads it, and the check
    // reaction's totals follow.
    if (auto r = reload(); !r)
        note(r.error());
    refind();
    // With no lines there is no top line to highlight, so no totals step is asked for either.
    if (m_lines.empty())
        return;
    m_highlight = 0;
    m_step.totals = TotalsStep::ByLaborLine;
}

// In the steps below a refused write is noted by wrote() and comes back from finish().
base::Result<void> InvoiceList::Renumber()
{
    // Here the order on screen is the source and the table is made to follow it; in Rebuild() the
    // table renumbers itself and the screen follows.
    wrote(m_table.reorder(keys()));
    refind();
    return finish();
}

base::Result<void> InvoiceList::Rebuild()
{
    wrote(m_table.renumber());
    if (auto r = reload(); !r)
        note(r.error());
    m_highlight = -1;
    refind();
    return finish();
}

ListStep InvoiceList::RefreshLine(TotalsStep step)
{
    if (auto r = reload(); !r)
        note(r.error());
    // The place is unwrapped in stages: the read worked, the panel has a place, and the place lies
    // within the lines. Only then is the mark looked at, and an unchecked line clears the
    // highlight.
    if (auto pos = m_table.positionOf(m_calc.state().PanelKey);
        pos && *pos && **pos >= 0 && **pos < static_cast<int>(m_lines.size()) && !m_lines[**pos].checked)
        m_highlight = -1;
    m_step.totals = step;
    return finishStep();
}

// ---- user actions ---------------------------------------------------------------------

ListStep InvoiceList::checkLine(int line, bool checked)
{
    if (line < 0 || line >= static_cast<int>(m_lines.size()))
        return {};
    if (m_guard || !m_window.windowVisible())
        return {};
    // Set before the write, so the line stays highlighted even when the mark is refused, unless
    // the reread list has become too short for it.
    m_highlight = line;
    if (wrote(m_table.setChecked(lineKey(m_lines[line].text), checked))) {
        m_lines[line].checked = checked;
        // Unchecking the last checked line brings this count to 0, and the caller is told to reset
        // the amounts.
        auto any = m_table.countChecked(true);
        if (!any)
            note(any.error());
        else if (*any == 0)
            m_step.resetAmounts = true;
    }
    // The totals follow the marks the file holds, also after a refused write.
    m_step.totals = TotalsStep::ByLaborLine;
    return finishStep();
}

base::Result<void> InvoiceList::clickList()
{
    // A click matters only while nothing is highlighted: it then brings the highlight back to the
    // calculator's panel.
    if (m_guard || !m_window.windowVisible() || m_lines.empty() || m_highlight >= 0)
        return {};
    refind();
    if (!m_saved.hasCurrent())
        return finish();
    // A line whose place cannot be read stays without the highlight: nothing else depends
    // on it.
    if (auto pos = m_table.positionOf(m_calc.state().PanelKey); pos && *pos)
        setHighlight(**pos);
    return finish();
}

// Swaps the highlighted line with the one `by` places away. Both indexes must be valid, which
// moveUp() and moveDown() check first. The swap is made on a copy of the keys, and m_lines changes
// only by rereading the table. With the highlight on 2 and by = -1, keys 2 and 1 trade places and
// the highlight ends on 1.
bool InvoiceList::move(int by)
{
    const int from = m_highlight;
    auto order = keys();
    std::swap(order[from], order[from + by]);
    if (!wrote(m_table.reorder(order))) {
        refind();
        return false;
    }
    if (auto r = reload(); !r)
        note(r.error());
    m_highlight = from + by;
    refind();
    return true;
}

// True means the highlight can go no higher, or the list is empty. Without a highlight the first
// call only selects the top line and moves nothing.
base::Result<bool> InvoiceList::moveUp()
{
    if (m_lines.empty() || m_highlight == 0)
        return true;
    if (m_highlight < 0) {
        m_highlight = 0;
        return true;
    }
    const bool moved = move(-1);
    if (auto r = finish(); !r)
        return r.error();
    return moved && m_highlight == 0;
}

base::Result<bool> InvoiceList::moveDown()
{
    // The size is cast before subtracting, so an empty list gives -1 instead of wrapping round to
    // a huge unsigned value.
    const int last = static_cast<int>(m_lines.size()) - 1;
    if (m_lines.empty() || m_highlight == last)
        return true;
    if (m_highlight < 0) {
        m_highlight = 0;
        // Starting from no highlight also selects the top line, which is the last one only in a
        // list of one.
        return m_lines.size() == 1;
    }
    const bool moved = move(1);
    if (auto r = finish(); !r)
        return r.error();
    return moved && m_highlight == last;
}

ListStep InvoiceList::setAllChecked(bool checked)
{
    // Counts the lines that would change. If there are none, for example checking all when all are
    // checked, nothing is written and no totals step is asked for.
    auto others = m_table.countChecked(!checked);
    refind();
    if (!others) {
        note(others.error());
        return finishStep();
    }
    if (*others == 0)
        return finishStep();
    m_highlight = -1;
    if (!wrote(m_table.setAllChecked(checked)))
        return finishStep();
    if (auto r = reload(); !r)
        note(r.error());
    if (!checked)
        m_step.resetAmounts = true;
    m_step.totals = TotalsStep::Sum;
    return finishStep();
}

base::Result<void> InvoiceList::BuildMenu(std::vector<std::string>& menu)
{
    menu.clear();
    // A refused renumbering is noted by wrote(); the menu shows what the file holds.
    if (!m_lines.empty())
        wrote(m_table.renumber());
    // The entries come from the table just renumbered, not from m_lines, which this method does
    // not refresh.
    if (auto rows = m_table.lines()) {
        for (const auto& l : *rows)
            menu.push_back(lineText(l.qty, l.key));
    } else {
        note(rows.error());
    }
    // Also reached when the read failed. The separator and the new-list entry are added only below
    // real panels, so 20 panels give 22 entries.
    if (menu.empty()) {
        menu.push_back(kEmptyMenu);
    } else {
        menu.push_back("-");
        menu.push_back(kNewListLine);
    }
    refind();
    return finish();
}

base::Result<void> InvoiceList::breakdown(std::vector<std::string>& lines)
{
    std::vector<std::string> none{"- None Chosen",          "-",
                                  "- 0 @ $0.00/ea",         "-",
                                  "- Panels ...... $0.00",  "- Tax ........... $0.00",
                                  "- Material ..... $0.00", "-",
                                  "- Labor ........ $0.00", "- Total ......... $0.00"};
    // The placeholder is in place before any early return, so an empty list, a failed read or a
    // missing record still shows ten lines, as many as a real breakdown.
    lines = none;
    if (m_lines.empty())
        return {};
    // Asking for a breakdown with nothing highlighted selects the top line, and that selection
    // stays afterwards.
    if (m_highlight < 0)
        m_highlight = 0;
    auto found = m_table.amounts(lineKey(m_lines[m_highlight].text));
    if (!found)
        return found.error();
    if (!*found)
        return {};
    const SavedAmounts& a = **found;
    auto amount = [](std::int64_t v) {
        return pricing::FormatMoney(pricing::Money{v}, pricing::MoneyPattern::Dollars);
    };
    // A vent counts as one when its text holds an "x": size "48 x 36" with "16x8" reads "48 x 36 /
    // 16x8", and with "None" it reads "48 x 36 / Solid".
    lines = {"- " + a.size + (a.vent.find('x') != std::string::npos ? " / " + a.vent : std::string(" / Solid")),
             "-",
             "- " + std::to_string(a.qty) + " @ " + amount(a.panelPrice) + "/ea",
             "-",
             "- Panels ...... " + amount(a.totalNoTax),
             "- Tax ........... " + amount(a.totalTx),
             "- Material ..... " + amount(a.totalPrice),
             "-",
             "- Labor ........ " + amount(a.totalLabor),
             "- Total ......... " + amount(a.totalMatLbr)};
    return {};
}

// ---- deleting -------------------------------------------------------------------------

void InvoiceList::askDeletePrompt()
{
    const auto answer = m_window.ask(question("Do you want to be prompted before deleting panels?"));
    // A box closed without an answer keeps the choice as it was.
    if (answer == ports::MsgAnswer::Yes || answer == ports::MsgAnswer::No)
        m_prompt = answer == ports::MsgAnswer::Yes ? Prompt::Ask : Prompt::DontAsk;
}

// The first deletion settles whether to ask at all. Answering Yes there leads straight on to the
// second question about this deletion; answering No deletes without another box.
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
    // Only Yes goes ahead; No or a closed box cancels.
    return m_window.ask(question(std::move(text))) == ports::MsgAnswer::Yes;
}

ListStep InvoiceList::DBDlPnl(DeleteKind kind, const std::string& key)
{
    deletePanels(kind, key);
    return finishStep();
}

void InvoiceList::deletePanels(DeleteKind kind, const std::string& key)
{
    // Oldest, Invalid and AllSilent are left out here and run without any question.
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
            note(count.error());
            return;
        }
        if (*count == 0)
            return;
        // Removing the only panel is handled as emptying the list, so it ends with the totals of
        // an empty invoice. AllSilent is used because any question has already been answered.
        if (*count == 1) {
            deletePanels(DeleteKind::AllSilent, {});
            return;
        }
        // The place must be looked up before the removal, as the key is gone from the lines after
        // the reload.
        const auto line = lineOf(key);
        const bool wasHighlighted = m_highlight >= 0;
        if (!wrote(m_table.remove(key))) {
            refind();
            return;
        }
        if (auto r = reload(); !r)
            note(r.error());
        if (line && wasHighlighted)
            setHighlight(std::min(*line, static_cast<int>(m_lines.size()) - 1));
        if (kind == DeleteKind::One && base::equalsNoCase(key, m_calc.state().PanelKey))
            m_step.saved = false;
        break;
    }
    case DeleteKind::CheckedPanels: {
        if (!wrote(m_table.removeChecked())) {
            refind();
            return;
        }
        // The panels left were the unchecked ones: their lines come back unchecked.
        if (auto r = reload(); !r)
            note(r.error());
        emptied = m_lines.empty();
        m_highlight = -1;
        refind();
        // After the refind, no current record means the calculator's own panel was among those
        // deleted, so it no longer counts as saved.
        if (!m_saved.hasCurrent())
            m_step.saved = false;
        break;
    }
    case DeleteKind::All:
    case DeleteKind::AllSilent:
        if (!wrote(m_table.removeAll())) {
            refind();
            return;
        }
        if (auto r = reload(); !r)
            note(r.error());
        m_highlight = -1;
        m_step.saved = false;
        emptied = true;
        break;
    }
    refind();
    // An emptied list asks for a plain sum. Oldest asks for no totals step, and the other kinds
    // ask for the one by labor line.
    if (emptied)
        m_step.totals = TotalsStep::Sum;
    else if (kind != DeleteKind::Oldest)
        m_step.totals = TotalsStep::ByLaborLine;
}

} // namespace lumenar::invoice
