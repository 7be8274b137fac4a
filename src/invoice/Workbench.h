// The invoice's coordinator, below the window: it owns the current panel's calculator, the
// price lists and the panel pricer, the saved panels with their list, and the totals, and
// the sequence that runs "price the panel, refresh its saved record, run the totals step"
// between them: the list's steps return what follows them, the totals are handed what they
// read, and none of the parts calls another sideways or up into this class. The window
// model holds one and reaches the parts through it. No Qt.
#pragma once

#include "calc/Calculator.h"
#include "calc/Collaborators.h"
#include "invoice/InvoiceList.h"
#include "invoice/InvoiceWindow.h"
#include "invoice/PricingSequence.h"
#include "invoice/SavedPanelOpener.h"
#include "invoice/SavedPanelTable.h"
#include "invoice/SavedPanels.h"
#include "invoice/Totals.h"
#include "pricing/PanelPrice.h"
#include "pricing/PriceLists.h"
#include "store/Database.h"

#include <array>

namespace lumenar::invoice {

class Workbench final {
public:
    // `db` is the open data file every part reads and writes; `window` the window the parts
    // report to and ask through.
    Workbench(store::Database& db, InvoiceWindow& window)
        : m_db(db)
        , m_window(window)
    {
    }
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // The saved work once the price list and the patterns are chosen: the saved panels
    // (every one checked, none of them the current panel) and their totals, priced from the
    // chosen list; the stored prices stay and " Update Totals " tells when the list would
    // price them otherwise.
    base::Result<void> loadSavedWork();

    // What an invoice document reads of the data file, as it stands now: the checked panels
    // in line order, the number of saved panels (checked or not) and the company lines
    // TitleA..TitleD of the settings record (Null read as "").
    base::Result<std::vector<InvoiceItem>> invoiceItems() const { return m_table.invoiceItems(); }
    base::Result<std::int64_t> savedCount() const { return m_table.count(); }
    base::Result<std::array<std::string, 4>> companyLines();
    // Company line `line` (0 to 3) stored as TitleA..TitleD.
    base::Result<void> storeCompanyLine(int line, const std::string& text);

    // PricePnl as the panes ask for it: the panel priced and shown, then the saving step in
    // its update-only mode refreshes its saved record and runs the totals step `after`, or a
    // matched saved panel's record takes the amounts (PricingSequence::pricePanel).
    base::Result<void> pricePanel(calc::PriceMode mode, TotalsStep after) { return m_sequence.pricePanel(mode, after); }

    // TotalList in the mode `step` names (PricingSequence::runTotals).
    base::Result<void> runTotals(TotalsStep step) { return m_sequence.runTotals(step); }
    // " Update Totals " and the invoice menu's "Update Totals" (after the common guard), and
    // a new price list: every saved panel priced again from the chosen list.
    base::Result<void> updateTotals() { return runTotals(TotalsStep::Reprice); }
    // The chosen list's tax rate changed: re-taxes when panels are saved and the current
    // panel is not among them (a saved current panel is re-taxed through its own refresh).
    base::Result<void> taxChanged();
    // A stored price or option of the chosen list changed: the invoice totals may no longer
    // match it (this may enable " Update Totals ").
    base::Result<void> applyStaleTotalsRule();

    // Does what a list step left undone (ListStep, in its order) and returns the step's
    // first failure, else the totals step's.
    base::Result<void> follow(ListStep step) { return m_sequence.follow(std::move(step)); }
    // Opens the saved panel `key` (SavedPanelOpener::open); a panel saved with a pattern name
    // that cannot be one is deleted, its totals step run, and the calculator names the
    // panel it shows again.
    base::Result<bool> openSaved(const std::string& key);

    calc::Calculator& calculator() { return m_calc; }
    const calc::Calculator& calculator() const { return m_calc; }
    pricing::PriceLists& lists() { return m_lists; }
    const pricing::PriceLists& lists() const { return m_lists; }
    pricing::PanelPrice& pricer() { return m_pricer; }
    const pricing::PanelPrice& pricer() const { return m_pricer; }
    InvoiceList& list() { return m_list; }
    Totals& totals() { return m_totals; }
    const Totals& totals() const { return m_totals; }
    SavedPanels& saved() { return m_saved; }

private:
    store::Database& m_db;
    InvoiceWindow& m_window;
    SavedPanelTable m_table{m_db}; // the documents' reads
    // Built in this order; the list and the sequence only keep references to the parts built
    // after them.
    SavedPanels m_saved{m_db};
    pricing::PriceLists m_lists{m_db};
    InvoiceList m_list{m_db, m_saved, m_calc, m_window};
    PricingSequence m_sequence{{m_calc, m_pricer, m_lists, m_saved, m_list, m_totals, m_window}};
    calc::Calculator m_calc{m_sequence, m_lists, m_saved, m_list, m_window};
    pricing::PanelPrice m_pricer{m_db, m_lists, m_window, m_calc};
    Totals m_totals{m_db, m_pricer.listTerms(), m_calc.state()};
    SavedPanelOpener m_opener{m_db, m_window, m_calc, m_saved};
};

} // namespace lumenar::invoice
