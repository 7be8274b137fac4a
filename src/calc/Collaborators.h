// What the calculator needs from outside the panel, passed in to its constructor: the
// pricing of the panel, the saved panels and their lines in the invoice list, and the
// window's few services. The calculator never reaches into any of them beyond these calls.
#pragma once

#include "base/Result.h"
#include "calc/PanelState.h"
#include "ports/Dialogs.h"

#include <array>
#include <optional>
#include <string>

namespace lumenar::calc {

// PricePnl's argument: compute the price of one panel from the price list, or keep the
// panel price shown (typed over, or unchanged because only the quantity, labor or tax moved).
enum class PriceMode { Recompute, Keep };

// A totals step of the invoice: the argument of TotalList. PricePnl takes the one that
// follows the refresh of the current panel's saved record (the TotalsMode of that refresh);
// the invoice list's own steps name theirs too.
enum class TotalsStep {
    Idle,        // none
    Sum,         // the "Labor" line takes the checked panels' summed labor
    SumTyped,    // the labor line keeps the typed amount
    ByLaborLine, // Sum while the labor line reads "Labor", else SumTyped: an entry's step
    Reprice,     // every saved panel priced again from the chosen list first
    Retax,       // every saved panel taxed again at the chosen rate first
};

// What pricing the current panel shows in the calculator pane.
struct PriceDisplays {
    BlockCounts<long long> blocks; // LblBlk(0..3): blocks of each size for the quantity
    // Unset when the step leaves the field as it is.
    std::optional<base::Money> panel;                   // TxtPanel
    std::optional<base::Money> computed;                // Label1(18)
    std::optional<Quantity> quantity;                   // LblQty, from a saved panel
    std::optional<base::Money> tax;                     // LblTax
    base::Money total;                                  // LblTotal
    std::optional<base::Money> panels, material, labor; // MnuTotal(0), (2), (4)
    bool priceOutOfDate = false;                        // ImgRfresh shown
};

class PanelPricer {
public:
    virtual ~PanelPricer() = default;
    // Prices the current panel (PricePnl). When the panel is saved, its record then takes the
    // new amounts and the totals step `after` runs. Does nothing while the window is hidden.
    virtual void PricePnl(PriceMode mode, TotalsStep after) = 0;
};

// The chosen price list's vent prices, implemented by the price lists.
class VentPrices {
public:
    virtual ~VentPrices() = default;
    // Price of an item ("24x16V") in the chosen price list as its field shows it, to the
    // cent; 0 when the list has none.
    virtual base::Money ventPrice(const std::string& item) const = 0;
};

class PanelWindow {
public:
    virtual ~PanelWindow() = default;
    virtual void showMessage(const ports::Message& msg) = 0;
    // A read or write the data file refused: shown once, as "number message".
    virtual void reportFailure(const base::Error& error) = 0;
    // Parks the keyboard focus on the hidden focus button CmdSum(1).
    virtual void parkFocus() = 0;
    virtual bool windowVisible() const = 0;
};

// The saved panels around the calculator, implemented by their owner.
class SavedPanelLookup {
public:
    virtual ~SavedPanelLookup() = default;
    // Makes the saved record whose key equals `key` (without regard to case) current: its
    // VentIdx when found; nullopt when not, and always for an empty key, so that no saved
    // panel is current. A read the data file refused leaves none current and is returned.
    virtual base::Result<std::optional<int>> find(const std::string& key) = 0;
};

// The invoice list's lines, implemented by the list.
class SavedLineMarker {
public:
    virtual ~SavedLineMarker() = default;
    // The current panel matched a saved panel: its line in the invoice list is highlighted.
    virtual void selectSavedLine(const std::string& key) = 0;
};

} // namespace lumenar::calc
