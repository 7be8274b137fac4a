// Brings a saved panel back into the calculator: the checks on its pattern name, then its
// sizes, style, vent and pattern, its saved price and quantity. Used by the invoice list's
// open button, a double click on a line and the invoice-list menu.
#pragma once

#include "calc/Calculator.h"
#include "invoice/InvoiceList.h"
#include "invoice/InvoiceWindow.h"
#include "invoice/SavedPanels.h"
#include "store/Database.h"

#include <string>

namespace lumenar::invoice {

class SavedPanelOpener {
public:
    SavedPanelOpener(store::Database& db, InvoiceWindow& window, calc::Calculator& calc, InvoiceList& list,
                     SavedPanels& saved)
        : m_db(db)
        , m_window(window)
        , m_calc(calc)
        , m_list(list)
        , m_saved(saved)
    {
    }

    // Opens the saved panel whose key is `key`; true when it is now the current panel. A
    // read or write the data file refused comes back for the caller to show; the panel is
    // then not opened.
    base::Result<bool> open(const std::string& key);

private:
    // The pattern check; false when the panel cannot be opened.
    base::Result<bool> patternUsable(const std::string& pattern, const std::string& title);

    store::Database& m_db;
    InvoiceWindow& m_window;
    calc::Calculator& m_calc;
    InvoiceList& m_list;
    SavedPanels& m_saved;
};

} // namespace lumenar::invoice
