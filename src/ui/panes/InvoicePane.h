// The invoice pane (FrmTool(8)): so far only its pop-up menus; the header, the invoice
// list, the totals and the invoice commands arrive with it, and so do its shortcuts
// (D and E with a modifier, X).
#pragma once

#include "ui/Pane.h"

namespace lumenar::ui {

class InvoicePane : public Pane {
public:
    InvoicePane(ControlSet& controls, WindowServices& window);
};

} // namespace lumenar::ui
