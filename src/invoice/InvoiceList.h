// The invoice list: the saved panels as lines with check marks, kept in step with the Save
// table. Saving the current panel, the list steps, moving and checking lines and deleting
// panels. Every step that writes the table does so in one transaction and re-reads the
// view before it returns. No window: the pane shows lines() and routes the user's actions.
#pragma once

#include "calc/Collaborators.h"
#include "invoice/PanelRecord.h"
#include "invoice/SavedPanelTable.h"
#include "invoice/SavedPanels.h"
#include "ports/Dialogs.h"
#include "store/Database.h"

#include <string>
#include <vector>

namespace lumenar::invoice {

struct ListLine {
    std::string text;
    bool checked = false;

    bool operator==(const ListLine&) const = default;
};

// The totals step a list step asks for.
using calc::TotalsStep;

// What the list asks of the window and the rest of the invoice.
class ListWindow {
public:
    virtual ~ListWindow() = default;
    virtual ports::MsgAnswer ask(const ports::Message& question) = 0;
    virtual bool windowVisible() const = 0;
    // The key of the current panel (PanelKey).
    virtual std::string panelKey() const = 0;
    // The save button shows whether the current panel is saved.
    virtual void showSaved(bool saved) = 0;
    // TotalList in the mode the step names; nothing for Idle.
    virtual void runTotals(TotalsStep step) = 0;
    // The invoice's labor, deposit and kept misc amounts back to $0.00.
    virtual void resetAmounts() = 0;
    // A panel is being saved: when its shown price is not the computed one, the invoice
    // offers to update its totals.
    virtual void savingWhilePriceDiffers() = 0;
    // A write or read of the saved panels the file refused.
    virtual void reportFailure(const base::Error& error) = 0;
};

class InvoiceList {
public:
    static constexpr int kMaxPanels = SavedPanelTable::kMaxPanels;

    enum class SaveMode { SaveNew, UpdateOnly };
    enum class DeleteKind { One, All, CheckedPanels, Oldest, Invalid, AllSilent };
    enum class Prompt { NotAsked, Ask, DontAsk };

    InvoiceList(store::Database& db, SavedPanels& saved, ListWindow& window)
        : m_saved(saved)
        , m_table(db)
        , m_window(window)
    {
    }

    const std::vector<ListLine>& lines() const { return m_lines; }
    int highlighted() const { return m_highlight; }
    // Highlights the line of the panel `key`, when it has one.
    void highlightKey(const std::string& key)
    {
        if (auto line = lineOf(key))
            m_highlight = *line;
    }
    void setHighlight(int line) { m_highlight = line >= 0 && line < static_cast<int>(m_lines.size()) ? line : -1; }
    Prompt deletePrompt() const { return m_prompt; }

    // Start-up: every panel checked, the view opened again and the list filled.
    base::Result<void> startUp();
    // After the data file was closed and opened again: the stored query made sure of and
    // the current panel's saved record current again. The lines, their check marks and the
    // highlight stay as they are.
    base::Result<void> Reopen();

    // Saves the current panel (`record` built from it) or refreshes its saved record. The
    // file is written first; a refusal is reported and the lines show what the file holds.
    // UpdateOnly runs the totals step `afterUpdate` once the record is refreshed (TotalsMode).
    void DBSvPnl(SaveMode mode, const RecordFields& record, TotalsStep afterUpdate = TotalsStep::Idle);
    // The record of a matched panel takes the shown price and tax and the amounts.
    void refreshMatched(const RecordFields& record);

    // List steps.
    void AddLine();
    void Renumber();
    void Rebuild();
    void RefreshLine(TotalsStep step);

    // User actions.
    void checkLine(int line, bool checked);
    void clickList();
    // Moves the highlighted line; true when the focus should be parked on the keypad.
    bool moveUp();
    bool moveDown();
    void selectAll() { setAllChecked(true); }
    void unselectAll() { setAllChecked(false); }
    // The invoice-list menu's lines, Positions renumbered in record order.
    std::vector<std::string> BuildMenu();

    // The saved panel's price breakdown: the highlighted line's panel (the top line when
    // none is highlighted); the "None Chosen" lines when it has no record.
    std::vector<std::string> breakdown();

    // Deletes panels; `key` names the panel for kinds One and Invalid.
    void DBDlPnl(DeleteKind kind, const std::string& key = {});
    // The right click on a delete button.
    void askDeletePrompt();

    // Makes the current panel's record current again (or none).
    void findCurrent();

private:
    // Makes the saved record of `key` current; a failed read is reported.
    void find(const std::string& key);
    // The lines read again from the table.
    base::Result<void> reload();
    // True when the write went through; otherwise reports it and reloads the lines.
    bool wrote(base::Result<void> r);
    void refreshSaved(SaveMode mode, const std::string& key, const RecordFields& record, TotalsStep afterUpdate);
    bool move(int by);
    void setAllChecked(bool checked);
    std::optional<int> lineOf(const std::string& key) const;
    std::vector<std::string> keys() const;
    bool confirmDelete(DeleteKind kind, const std::string& key);

    SavedPanels& m_saved;
    SavedPanelTable m_table;
    ListWindow& m_window;
    std::vector<ListLine> m_lines;
    int m_highlight = -1;
    bool m_guard = false; // ListEditGuard: the list's reactions wait while lines are rewritten
    Prompt m_prompt = Prompt::NotAsked;
};

} // namespace lumenar::invoice
