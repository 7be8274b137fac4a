// What the calculator needs from outside the panel, passed in to its constructor: the
// pricing of the panel and the window's few services. Both are implemented below the
// window model or by it; the calculator never reaches into either beyond these calls.
#pragma once

#include "ports/Dialogs.h"

#include <string>

namespace lumenar::calc {

class PanelPricer {
public:
    virtual ~PanelPricer() = default;
    // Prices the current panel from the chosen price list (the full computation).
    virtual void pricePanel() = 0;
    // Re-prices after a change of the quantity only.
    virtual void priceQuantityOnly() = 0;
    // Price of an item ("24x16V") in the chosen price list, as "$##0.00".
    virtual std::string ventPriceText(const std::string& item) = 0;
};

class PanelWindow {
public:
    virtual ~PanelWindow() = default;
    virtual void showMessage(const ports::Message& msg) = 0;
    // Parks the keyboard focus on the hidden focus button CmdSum(1).
    virtual void parkFocus() = 0;
    virtual bool windowVisible() const = 0;
};

} // namespace lumenar::calc
