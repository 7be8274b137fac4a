#include "invoice/InvoiceList.h"

#include "store/Text.h"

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

std::vector<std::pair<std::string, int>> InvoiceList::records()
{
    std::vector<std::pair<std::string, int>> out;
    if (!m_db)
        return out;
    auto rows = m_db->query("SELECT Qty, Size, PnlSelect FROM Save ORDER BY Position ASC, rowid ASC");
    if (!rows)
        return out;
    for (const auto& row : *rows)
        out.emplace_back(lineText(store::toInt(row.at(0)), store::toText(row.at(1))),
                         static_cast<int>(store::toInt(row.at(2))));
    return out;
}

std::optional<int> InvoiceList::positionOf(const std::string& key)
{
    if (!m_db)
        return std::nullopt;
    auto v = m_db->scalar("SELECT Position FROM Save WHERE Size = ?1 COLLATE NOCASE", {key});
    if (!v || store::isNull(*v))
        return std::nullopt;
    return static_cast<int>(store::toInt(*v));
}

std::optional<int> InvoiceList::lineOf(const std::string& key) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (store::equalsNoCase(lineKey(m_lines[i].text), key))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

void InvoiceList::findCurrent()
{
    m_saved.find(m_window.panelKey());
}

// ---- start-up -------------------------------------------------------------------------

store::Result<void> InvoiceList::startUp()
{
    if (auto r = m_db->execute("UPDATE Save SET PnlSelect = 1"); !r)
        return r;
    if (auto r = m_saved.open(*m_db); !r)
        return r;
    if (m_saved.count() > 0)
        Rebuild();
    m_saved.find("");
    return {};
}

// ---- saving ---------------------------------------------------------------------------

store::Result<void> InvoiceList::writeRecord(const RecordFields& record, bool add)
{
    std::string sql;
    store::Values params;
    if (add) {
        std::string columns, marks;
        for (const auto& [name, value] : record) {
            columns += (columns.empty() ? "" : ", ") + name;
            params.push_back(value);
            marks += (marks.empty() ? "?" : ", ?") + std::to_string(params.size());
        }
        // The new record goes to the top line, checked; the others move down one line. One
        // transaction: a save is in the file whole or not at all.
        auto txn = m_db->transaction();
        if (auto r = m_db->execute("UPDATE Save SET Position = Position + 1"); !r)
            return r;
        if (auto r = m_db->execute("INSERT INTO Save (" + columns + ", Position, PnlSelect) VALUES (" + marks
                                       + ", 0, 1)",
                                   params);
            !r)
            return r;
        return txn.commit();
    } else {
        std::string sets;
        for (const auto& [name, value] : record) {
            params.push_back(value);
            sets += (sets.empty() ? "" : ", ") + name + " = ?" + std::to_string(params.size());
        }
        params.push_back(m_window.panelKey());
        sql = "UPDATE Save SET " + sets + " WHERE Size = ?" + std::to_string(params.size()) + " COLLATE NOCASE";
    }
    return m_db->execute(sql, params);
}

void InvoiceList::DBSvPnl(SaveMode mode, const RecordFields& record)
{
    if (!m_db || !m_saved.isOpen())
        return;
    // Every step leaves the current panel's record current when it is saved: re-pricing an
    // unsaved panel reads nothing.
    if (mode == SaveMode::UpdateOnly && !m_saved.hasCurrent())
        return;
    const std::string key = m_window.panelKey();
    m_saved.find(key);
    const bool saved = m_saved.hasCurrent();
    if (!saved) {
        if (mode == SaveMode::UpdateOnly || key.empty()) {
            findCurrent();
            return;
        }
        auto full = m_db->query("SELECT Qty, Size FROM Save WHERE Position = ?1", {std::int64_t{kMaxPanels - 1}});
        if (full && !full->empty()) {
            const auto& bottom = full->front();
            const auto answer = m_window.ask(question(
                "There is a maximum of 20 panels per invoice.  To add the current panel, the last panel on the list "
                "will be deleted.  "
                + lineText(store::toInt(bottom.at(0)), store::toText(bottom.at(1))) + "\n\nDo you want to continue?"));
            if (answer != ports::MsgAnswer::Yes) {
                findCurrent();
                return;
            }
            DBDlPnl(DeleteKind::Oldest, store::toText(bottom.at(1)));
        }
    }
    m_window.savingWhilePriceDiffers();
    if (!writeRecord(record, !saved)) {
        findCurrent();
        return;
    }
    findCurrent();
    m_window.showSaved(true);
    if (mode == SaveMode::SaveNew) {
        if (m_saved.count() != m_lines.size())
            AddLine();
    } else {
        const auto pos = positionOf(key);
        const auto& rows = m_saved.rows();
        const std::string line = lineText(rows.integer("Qty"), rows.text("Size"));
        if (pos && *pos >= 0 && *pos < static_cast<int>(m_lines.size()) && m_lines[*pos].text == line) {
            m_highlight = -1;
            m_window.runTotals(TotalsStep::ByTotalsMode);
        } else {
            RefreshLine();
        }
    }
    findCurrent();
}

void InvoiceList::refreshMatched(const RecordFields& record)
{
    if (!m_db)
        return;
    m_saved.find(m_window.panelKey());
    if (!m_saved.hasCurrent())
        return;
    RecordFields amounts;
    for (const auto& field : record) {
        static const char* kAmounts[] = {"PanelPrice", "TotalTx", "TotalNoTax", "TotalPrice", "TotalLabor",
                                         "TotalMatLbr"};
        if (std::any_of(std::begin(kAmounts), std::end(kAmounts), [&](const char* n) { return field.first == n; }))
            amounts.push_back(field);
    }
    (void)writeRecord(amounts, false);
    findCurrent();
}

// ---- list steps -----------------------------------------------------------------------

store::Result<void> InvoiceList::renumberByLines()
{
    auto txn = m_db->transaction();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Rows already in place are not written, so a list in order costs no disk flush.
        if (auto r = m_db->execute("UPDATE Save SET Position = ?1 WHERE Size = ?2 COLLATE NOCASE "
                                   "AND (Position IS NULL OR Position <> ?1)",
                                   {static_cast<std::int64_t>(i), lineKey(m_lines[i].text)});
            !r)
            return r;
    }
    return txn.commit();
}

store::Result<void> InvoiceList::renumberByPosition()
{
    auto ids = m_db->query("SELECT rowid FROM Save ORDER BY Position ASC, rowid ASC");
    if (!ids)
        return ids.error();
    std::int64_t n = 0;
    for (const auto& row : *ids) {
        if (auto r = m_db->execute("UPDATE Save SET Position = ?1 WHERE rowid = ?2 "
                                   "AND (Position IS NULL OR Position <> ?1)",
                                   {n++, row.at(0)});
            !r)
            return r;
    }
    return {};
}

void InvoiceList::AddLine()
{
    m_saved.find(m_window.panelKey());
    if (!m_saved.hasCurrent())
        return;
    const auto& rows = m_saved.rows();
    m_guard = true;
    m_lines.insert(m_lines.begin(), ListLine{lineText(rows.integer("Qty"), rows.text("Size")), false});
    m_guard = false;
    (void)renumberByLines();
    m_lines.front().checked = true;
    checkLine(0, true);
}

void InvoiceList::Renumber()
{
    (void)renumberByLines();
    findCurrent();
}

void InvoiceList::Rebuild()
{
    m_guard = true;
    m_lines.clear();
    for (auto& [text, select] : records())
        m_lines.push_back(ListLine{text, true});
    m_guard = false;
    {
        auto txn = m_db->transaction();
        if (renumberByPosition())
            (void)txn.commit();
    }
    m_highlight = -1;
    findCurrent();
}

void InvoiceList::RefreshLine()
{
    m_saved.find(m_window.panelKey());
    if (m_saved.hasCurrent()) {
        const auto& rows = m_saved.rows();
        const int pos = static_cast<int>(rows.integer("Position"));
        if (pos >= 0 && pos < static_cast<int>(m_lines.size())) {
            m_guard = true;
            m_lines[pos].text = lineText(rows.integer("Qty"), rows.text("Size"));
            if (!m_lines[pos].checked)
                m_highlight = -1;
            m_guard = false;
        }
    }
    m_window.runTotals(TotalsStep::ByTotalsMode);
}

// ---- user actions ---------------------------------------------------------------------

void InvoiceList::checkLine(int line, bool checked)
{
    if (line < 0 || line >= static_cast<int>(m_lines.size()))
        return;
    if (m_guard || !m_window.windowVisible())
        return;
    m_lines[line].checked = checked;
    m_highlight = line;
    const std::string key = lineKey(m_lines[line].text);
    if (m_db) {
        (void)m_db->execute("UPDATE Save SET PnlSelect = ?1 WHERE Size = ?2 COLLATE NOCASE "
                            "AND (PnlSelect IS NULL OR PnlSelect <> ?1)",
                            {std::int64_t{checked ? 1 : 0}, key});
        auto any = m_db->scalar("SELECT COUNT(*) FROM Save WHERE PnlSelect = 1");
        if (any && store::toInt(*any) == 0)
            m_window.resetAmounts();
    }
    m_window.runTotals(TotalsStep::ByLaborLine);
}

void InvoiceList::clickList()
{
    if (m_guard || !m_window.windowVisible() || m_saved.count() == 0 || m_highlight >= 0)
        return;
    findCurrent();
    if (!m_saved.hasCurrent())
        return;
    if (auto pos = positionOf(m_window.panelKey()))
        setHighlight(*pos);
}

bool InvoiceList::moveUp()
{
    if (m_lines.empty() || m_highlight == 0)
        return true;
    if (m_highlight < 0) {
        m_highlight = 0;
        return true;
    }
    m_guard = true;
    std::swap(m_lines[m_highlight], m_lines[m_highlight - 1]);
    --m_highlight;
    m_guard = false;
    Renumber();
    return m_highlight == 0;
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
    m_guard = true;
    std::swap(m_lines[m_highlight], m_lines[m_highlight + 1]);
    ++m_highlight;
    m_guard = false;
    Renumber();
    return m_highlight == last;
}

void InvoiceList::selectAll()
{
    auto unchecked = m_db ? m_db->scalar("SELECT COUNT(*) FROM Save WHERE PnlSelect = 0") : store::Value{};
    findCurrent();
    if (!unchecked || store::toInt(*unchecked) == 0)
        return;
    m_guard = true;
    for (auto& l : m_lines)
        l.checked = true;
    m_guard = false;
    m_highlight = -1;
    (void)m_db->execute("UPDATE Save SET PnlSelect = 1");
    m_window.runTotals(TotalsStep::Sum);
}

void InvoiceList::unselectAll()
{
    auto checked = m_db ? m_db->scalar("SELECT COUNT(*) FROM Save WHERE PnlSelect = 1") : store::Value{};
    findCurrent();
    if (!checked || store::toInt(*checked) == 0)
        return;
    m_guard = true;
    for (auto& l : m_lines)
        l.checked = false;
    m_guard = false;
    m_highlight = -1;
    (void)m_db->execute("UPDATE Save SET PnlSelect = 0");
    m_window.resetAmounts();
    m_window.runTotals(TotalsStep::Sum);
}

std::vector<std::string> InvoiceList::BuildMenu()
{
    std::vector<std::string> menu;
    for (auto& [text, select] : records())
        menu.push_back(text);
    if (m_db && !menu.empty()) {
        auto txn = m_db->transaction();
        if (renumberByPosition())
            (void)txn.commit();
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
    std::vector<std::string> none{"- None Chosen",          "-", "- 0 @ $0.00/ea", "-", "- Panels ...... $0.00",
                                  "- Tax ........... $0.00", "- Material ..... $0.00", "-", "- Labor ........ $0.00",
                                  "- Total ......... $0.00"};
    if (!m_db || m_lines.empty())
        return none;
    if (m_highlight < 0)
        m_highlight = 0;
    auto rows = m_db->query("SELECT FSize, FVent, Qty, PanelPrice, TotalNoTax, TotalTx, TotalPrice, TotalLabor, "
                            "TotalMatLbr FROM Save WHERE Size = ?1 COLLATE NOCASE",
                            {lineKey(m_lines[m_highlight].text)});
    if (!rows || rows->empty())
        return none;
    const auto& r = rows->front();
    auto amount = [&](int i) { return pricing::FormatMoney(pricing::Money{store::toInt(r.at(i))}, pricing::MoneyPattern::Dollars); };
    const std::string size = store::toText(r.at(0));
    const std::string vent = store::toText(r.at(1));
    return {"- " + size + (vent.find('x') != std::string::npos ? " / " + vent : std::string(" / Solid")),
            "-",
            "- " + std::to_string(store::toInt(r.at(2))) + " @ " + amount(3) + "/ea",
            "-",
            "- Panels ...... " + amount(4),
            "- Tax ........... " + amount(5),
            "- Material ..... " + amount(6),
            "-",
            "- Labor ........ " + amount(7),
            "- Total ......... " + amount(8)};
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

void InvoiceList::deleteAll()
{
    m_guard = true;
    m_lines.clear();
    m_guard = false;
    m_highlight = -1;
    m_window.showSaved(false);
    (void)m_db->execute("DELETE FROM Save");
}

void InvoiceList::DBDlPnl(DeleteKind kind, const std::string& key)
{
    if (!m_db)
        return;
    if ((kind == DeleteKind::One || kind == DeleteKind::All || kind == DeleteKind::CheckedPanels)
        && !confirmDelete(kind, key))
        return;

    bool emptied = false;
    switch (kind) {
    case DeleteKind::One:
    case DeleteKind::Oldest:
    case DeleteKind::Invalid: {
        m_saved.find("");
        const auto count = m_saved.count();
        if (count == 0)
            return;
        if (count == 1) {
            DBDlPnl(DeleteKind::AllSilent);
            return;
        }
        if (auto line = lineOf(key)) {
            const bool wasHighlighted = m_highlight >= 0;
            m_guard = true;
            m_lines.erase(m_lines.begin() + *line);
            m_guard = false;
            if (wasHighlighted)
                setHighlight(std::min(*line, static_cast<int>(m_lines.size()) - 1));
        }
        if (kind == DeleteKind::One && store::equalsNoCase(key, m_window.panelKey()))
            m_window.showSaved(false);
        {
            // The panel goes and the others close the gap, together.
            auto txn = m_db->transaction();
            if (m_db->execute("DELETE FROM Save WHERE Size = ?1 COLLATE NOCASE", {key}) && renumberByPosition())
                (void)txn.commit();
        }
        break;
    }
    case DeleteKind::CheckedPanels: {
        m_guard = true;
        m_lines.clear();
        {
            auto txn = m_db->transaction();
            if (m_db->execute("DELETE FROM Save WHERE PnlSelect = 1") && renumberByPosition())
                (void)txn.commit();
        }
        auto rest = records();
        for (auto& [text, select] : rest)
            m_lines.push_back(ListLine{text, false});
        m_guard = false;
        emptied = rest.empty();
        m_highlight = -1;
        m_saved.find(m_window.panelKey());
        if (!m_saved.hasCurrent())
            m_window.showSaved(false);
        break;
    }
    case DeleteKind::All:
    case DeleteKind::AllSilent:
        deleteAll();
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
