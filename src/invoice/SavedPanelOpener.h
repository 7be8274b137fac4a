// Brings a saved panel back into the calculator: the checks on its pattern name, then its
// sizes, style, vent and pattern, its saved price and quantity. Used by the invoice list's
// open button, a double click on a line and the invoice-list menu.
#pragma once

#include "calc/Calculator.h"
#include "invoice/InvoiceWindow.h"
#include "invoice/SavedPanels.h"
#include "store/Database.h"

#include <string>

namespace lumenar::invoice {

class SavedPanelOpener {
public:
    SavedPanelOpener(store::Database& db, InvoiceWindow& window, calc::Calculator& calc, SavedPanels& saved)
        : m_db(db)
        , m_window(window)
        , m_calc(calc)
        , m_saved(saved)
    {
    }

    // Yes when the panel is now the current panel. InvalidPattern: it was saved with a
    // pattern name that cannot be one; the user is told, and the caller deletes the panel
    // named by invalidPanel() and has the calculator look up the panel it shows again.
    enum class Opened { No, Yes, InvalidPattern };

    // Opens the saved panel whose key is `key`. A read or write the data file refused comes
    // back for the caller to show; the panel is then not opened.
    base::Result<Opened> open(const std::string& key);
    // The saved panel of the last InvalidPattern.
    const std::string& invalidPanel() const { return m_invalidPanel; }

private:
    // The pattern check; anything but Yes when the panel cannot be opened.
    base::Result<Opened> patternUsable(const std::string& pattern, const std::string& title);

    store::Database& m_db;
    InvoiceWindow& m_window;
    calc::Calculator& m_calc;
    SavedPanels& m_saved;
    std::string m_invalidPanel;
};

} // namespace lumenar::invoice
