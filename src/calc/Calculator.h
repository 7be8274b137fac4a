// The calculator: size entry, solve, vent and style choice of the current panel. Owns
// PanelState; reaches the rest of the window (messages, focus, pricing, saved panels)
// through CalculatorHost. Toolkit-free and synchronous: assigning ChkFocus, LblQty or the
// CmbVent selection runs its reaction inside the setter.
#pragma once

#include "calc/PanelState.h"
#include "invoice/Totals.h"
#include "ports/Dialogs.h"

#include <optional>
#include <string>

namespace lumenar::calc {

// What the calculator needs from the window around it. Implemented by the window model.
class CalculatorHost {
public:
    virtual ~CalculatorHost() = default;
    virtual void showMessage(const ports::Message& msg) = 0;
    // Parks the keyboard focus on the hidden focus button CmdSum(1).
    virtual void parkFocus() = 0;
    virtual bool windowVisible() const = 0;
    // Caption of the invoice labor line LblInv(9): "Labor" or the misc caption.
    virtual std::string invoiceLaborCaption() const = 0;
    virtual void setTotalsMode(invoice::TotalsMode mode) = 0;
    // Prices the current panel from the chosen price list (full computation).
    virtual void pricePanel() = 0;
    // Re-prices after a change of quantity only.
    virtual void priceQuantityOnly() = 0;
    // Requeries the saved panels and makes the one with this key current; its VentIdx when
    // found, nullopt when not (always for an empty key).
    virtual std::optional<int> findSavedPanel(const std::string& key) = 0;
    // Selects the current saved panel's invoice line without reloading the panel.
    virtual void selectSavedLine() = 0;
    // Takes over the current saved panel: re-price from its record, select its line, and
    // set ChkList to 2.
    virtual void takeOverSavedPanel() = 0;
    // Price text of an item ("24x16V") in the chosen price list, as "$##0.00".
    virtual std::string ventPriceText(const std::string& item) = 0;
};

class Calculator {
public:
    explicit Calculator(CalculatorHost& host);

    const PanelState& state() const { return m_s; }
    // Direct access for the other subsystems of the window; reactions do not run.
    PanelState& mutableState() { return m_s; }

    // Assignments with their change reactions.
    void setChkFocus(int value);
    void setLblQty(const std::string& value);
    void selectCmbVent(int index);
    void selectCmbPttn(int index);

    // User events.
    void KeypadDigit(char digit);
    void KeypadPoint();
    void NextField();
    void EqualsMouseDown();
    void EqualsClick();
    void Backspace();
    void ToggleUnits();
    void ToggleDigitCount();
    void ClearCommand(); // the Clear command: guard, then ResetPanel
    void ClickSizeField(int field);
    void DoubleClickSizeField(int field);
    void ClickQuantity();
    void DoubleClickQuantity();
    void ClickVentLocation();
    // A typed character reaching the window (after its key-down shortcuts).
    void KeyboardKey(char ch);
    // Clears the active field (the Delete key).
    void DeleteActiveField();

    // Operations offered to other parts of the window.
    void FocusChange();
    void SyncSizes(bool fromInches);
    void FeetLimitCheck(int field);
    void CalculatePanel();
    void ResetPanel();
    void ClearResults();
    void ClearSize(int field);
    void QuantityChanged();
    void SolveLayout();
    void ApplyVent();
    void ApplyVentLocation();
    // Rebuilds PanelKey and looks it up; the saved panel's VentIdx when found.
    std::optional<int> LookUpPanel();
    std::string buildPanelKey() const;

    // The common guard of keypad keys and commands: false when the event must be ignored.
    bool guard();

private:
    void reset(bool full);
    void onCmbVentChoice();
    void onCmbPttnChoice();
    void autoAdvance(int field, bool inches, int digits);
    void tidyField(int field);
    void setTotalsForEntry();
    int digitLimit() const;
    bool sizesAbove(int limit) const;

    CalculatorHost& m_host;
    PanelState m_s;
};

} // namespace lumenar::calc
