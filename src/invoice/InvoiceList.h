// The invoice list: the saved panels as lines with check marks, kept in step with the Save
// table. Saving the current panel, the list steps, moving and checking lines and deleting
// panels. Every step that writes the table does so in one transaction and re-reads the
// view before it returns. No window: the pane shows lines() and routes the user's actions.
#pragma once

#include "calc/Calculator.h"
#include "calc/Collaborators.h"
#include "invoice/InvoiceWindow.h"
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

// What a list step leaves to the invoice's coordinator once it returns, done in this order:
// a panel being written while its shown price is not the computed one offers to update the
// totals; the save button shows whether the current panel is saved; the labor, deposit and
// kept misc amounts go back to $0.00; the totals step runs. The totals follow the marks the
// file holds, so a step asks for them also after a refused write.
struct ListStep {
    // The first read or write the file refused; a later one in the same step is most often
    // its consequence.
    std::optional<base::Error> failure;
    bool saving = false;
    std::optional<bool> saved;
    bool resetAmounts = false;
    std::optional<TotalsStep> totals;
};

class InvoiceList final : public calc::SavedLineMarker {
public:
    static constexpr int kMaxPanels = SavedPanelTable::kMaxPanels;

    enum class SaveMode { SaveNew, UpdateOnly };
    enum class DeleteKind { One, All, CheckedPanels, Oldest, Invalid, AllSilent };
    enum class Prompt { NotAsked, Ask, DontAsk };

    // `calc` holds the current panel, whose key the steps look up; `window` asks the user's
    // questions. Both are only kept here, so they may be built after the list.
    InvoiceList(store::Database& db, SavedPanels& saved, const calc::Calculator& calc, InvoiceWindow& window)
        : m_saved(saved)
        , m_table(db)
        , m_calc(calc)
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
    void selectSavedLine(const std::string& key) override { highlightKey(key); }
    void setHighlight(int line) { m_highlight = line >= 0 && line < static_cast<int>(m_lines.size()) ? line : -1; }
    Prompt deletePrompt() const { return m_prompt; }

    // Every step below goes on as far as it can after a read or write the file refused, so
    // that the lines show what the file holds, and returns the first such failure for the
    // caller to show; a later one in the same step is most often its consequence. The steps
    // that return a ListStep leave what follows them to the coordinator.

    // Start-up: every panel checked and the view opened again; true when panels are saved
    // (the caller then fills the list with Rebuild).
    base::Result<bool> startUp();
    // After the data file was closed and opened again: the stored query made sure of and
    // the current panel's saved record current again. The lines, their check marks and the
    // highlight stay as they are.
    base::Result<void> Reopen();

    // Saves the current panel (`record` built from it) or refreshes its saved record. The
    // file is written first; a refusal is reported and the lines show what the file holds.
    // UpdateOnly asks for the totals step `afterUpdate` once the record is refreshed
    // (TotalsMode); the coordinator then makes the current panel's record current again
    // (findCurrent).
    ListStep DBSvPnl(SaveMode mode, const RecordFields& record, TotalsStep afterUpdate = TotalsStep::Idle);
    // The record of a matched panel takes the shown price and tax and the amounts.
    base::Result<void> refreshMatched(const RecordFields& record);

    // List steps.
    ListStep AddLine();
    base::Result<void> Renumber();
    base::Result<void> Rebuild();
    ListStep RefreshLine(TotalsStep step);

    // User actions.
    ListStep checkLine(int line, bool checked);
    base::Result<void> clickList();
    // Moves the highlighted line; true when the focus should be parked on the keypad.
    base::Result<bool> moveUp();
    base::Result<bool> moveDown();
    ListStep selectAll() { return setAllChecked(true); }
    ListStep unselectAll() { return setAllChecked(false); }
    // The invoice-list menu's lines into `menu`, Positions renumbered in record order.
    base::Result<void> BuildMenu(std::vector<std::string>& menu);

    // The saved panel's price breakdown into `lines`: the highlighted line's panel (the top
    // line when none is highlighted); the "None Chosen" lines when it has no record.
    base::Result<void> breakdown(std::vector<std::string>& lines);

    // Deletes panels; `key` names the panel for kinds One and Invalid.
    ListStep DBDlPnl(DeleteKind kind, const std::string& key = {});
    // The right click on a delete button.
    void askDeletePrompt();

    // Makes the current panel's record current again (or none).
    base::Result<void> findCurrent();

private:
    // Keeps the first failure of the running step; finish() hands it back.
    void note(const base::Error& error)
    {
        if (!m_failure)
            m_failure = error;
    }
    void note(const base::Result<void>& r)
    {
        if (!r)
            note(r.error());
    }
    base::Result<void> finish();
    // finish() for the steps that leave work to the coordinator.
    ListStep finishStep();
    // Makes the saved record of `key` current; a failed read is noted.
    void find(const std::string& key);
    // The lines read again from the table.
    base::Result<void> reload();
    // True when the write went through; otherwise notes it and reloads the lines.
    bool wrote(base::Result<void> r);
    // The current panel's record made current again; a failed read is noted.
    void refind();
    // The steps behind DBSvPnl, AddLine and DBDlPnl, which note their failures.
    void save(SaveMode mode, const RecordFields& record, TotalsStep afterUpdate);
    void addLine();
    void deletePanels(DeleteKind kind, const std::string& key);
    void refreshSaved(SaveMode mode, const std::string& key, const RecordFields& record, TotalsStep afterUpdate);
    bool move(int by);
    ListStep setAllChecked(bool checked);
    std::optional<int> lineOf(const std::string& key) const;
    std::vector<std::string> keys() const;
    bool confirmDelete(DeleteKind kind, const std::string& key);

    SavedPanels& m_saved;
    SavedPanelTable m_table;
    const calc::Calculator& m_calc;
    InvoiceWindow& m_window;
    std::vector<ListLine> m_lines;
    int m_highlight = -1;
    bool m_guard = false; // ListEditGuard: the list's reactions wait while lines are rewritten
    Prompt m_prompt = Prompt::NotAsked;
    std::optional<base::Error> m_failure;
    ListStep m_step; // what the running step leaves to the coordinator
};

} // namespace lumenar::invoice
