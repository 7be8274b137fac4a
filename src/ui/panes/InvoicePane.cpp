#include "ui/panes/InvoicePane.h"

namespace lumenar::ui {

InvoicePane::InvoicePane(ControlSet& controls, WindowServices& window)
    : Pane(controls, window)
{
    addMenu(makeMenu(MenuId::MnuCalc_4, {"- None Selected", "-", "- 0 @ $0.00/ea", "-", "- Panels ...... $0.00",
                                         "- Tax ........... $0.00", "- Material ..... $0.00", "-",
                                         "- Labor ........ $0.00", "- Total ......... $0.00"}));
    // The invoice list rebuilds this menu; its first line always exists.
    addMenu(makeMenu(MenuId::MnuCalc_5, {"Invoice List Empty"}));
    // Captions are set where the menu is used; these are its print-options form.
    auto& messages = addMenu(makeMenu(MenuId::MnuCalc_6, {"Print - Blank", "- No Prices", "- Totals Only",
                                                          "- Amount Due Only", "-", "Prompt for Copies"}));
    messages.items[5].checked = true;
    addMenu(makeMenu(MenuId::MnuCalc_7, {"New Invoice", "-", "Print", "Print Font", "Print Options", "-",
                                         "Text Files...", "Comments...", "-", "Update Totals"}));
}

} // namespace lumenar::ui
