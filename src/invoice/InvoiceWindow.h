// What the invoice asks of the window around it: messages, questions, refused writes and
// the few window facts the calculator needs. Implemented by the window model.
#pragma once

#include "base/Result.h"
#include "calc/Collaborators.h"
#include "ports/Dialogs.h"

namespace lumenar::invoice {

class InvoiceWindow : public calc::PanelWindow {
public:
    // A question box; the button the user pressed.
    virtual ports::MsgAnswer ask(const ports::Message& question) = 0;
    // Opens the block patterns file for the user to edit, as the Block Patterns tool does.
    virtual void openPatternsFile() = 0;
};

} // namespace lumenar::invoice
