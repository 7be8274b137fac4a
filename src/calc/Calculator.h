// The calculator: size entry, solve, vent and style choice of the current panel. Owns
// PanelState; its collaborators (pricing, the saved panels and their lines, and the
// window's services) come in through the constructor. Toolkit-free and synchronous: assigning
// ChkFocus, LblQty, ChkLabor or the CmbVent selection runs its reaction inside the setter.
#pragma once

#include "calc/Collaborators.h"
#include "calc/PanelState.h"

#include <optional>
#include <string>
#include <vector>

namespace lumenar::calc {

class Calculator {
public:
    Calculator(PanelPricer& pricer, const VentPrices& vents, SavedPanelLookup& saved, SavedLineMarker& lines,
               PanelWindow& window);

    const PanelState& state() const { return m_s; }

    // Assignments with their change reactions.
    void setChkFocus(int value);
    // Every assignment runs QuantityChanged, also one that leaves the quantity as it was.
    void setLblQty(Quantity value);
    void selectCmbVent(int index);
    void selectCmbPttn(int index);
    void setChkLabor(int value);

    // Values other parts of the window set.
    // Where typed keys go (LblFocus), set as a control of that kind takes the focus.
    void setKeyRouting(KeyRouting routing) { m_s.Routing = routing; }
    // 1 while an invoice prints: keypad, commands and choices are ignored.
    void setChkTimeOut(int value) { m_s.ChkTimeOut = value; }
    // A field validator refused a value: the next keypad or command click is swallowed.
    void blockNextClick() { m_s.BlockNextClick = true; }
    void clearBlockError() { m_s.BlockNextClick = false; }
    bool clickBlocked() const { return m_s.BlockNextClick; }
    // The pattern names in list order; the first one is chosen.
    // Fills the pattern chooser with `names` and selects entry `select` (when there is one).
    void setPatternList(const std::vector<std::string>& names, int select = 0);
    // Results of the panel price computation: TxtPanel (also the computed price), LblTax
    // and LblTotal; and the panels, material and labor amounts of the breakdown menu.
    void setPanelResults(base::Money panel, base::Money tax, base::Money total);
    // A price field of the prices pane, TxtPrice(0) to TxtPrice(4), now reads as `amount`.
    void setPrice(int index, base::Money amount)
    {
        m_s.Prices.at(index) = amount;
        m_s.PriceTextFromPane.at(index) = true;
    }
    // What PricePnl found, shown at once.
    void applyPrice(const PriceDisplays& displays);
    // The panel price field's text as the user typed it or the field set it: the amount it
    // reads as, and whether it is that amount in its usual form.
    void setTypedPanelPrice(base::Money amount, bool usualForm)
    {
        m_s.PanelPrice = amount;
        m_s.PanelPriceTextFromPane = true;
        m_s.PanelPriceInUsualForm = usualForm;
    }
    // The save button shows whether the current panel is in the invoice list.
    void setInInvoiceList(bool saved) { m_s.InInvoiceList = saved; }
    void setBreakdown(base::Money panels, base::Money material, base::Money labor);
    // The panel price field was typed over: the refresh image offers the computed price.
    void setPriceOutOfDate(bool value) { m_s.PriceOutOfDate = value; }
    // A saved panel back in the calculator: its sizes ("48 x 36"), style from its vent size
    // ("16x8", or "None"), vent text and placement, and its pattern. The quantity becomes the
    // active field; solving and pricing follow with finishOpening().
    struct SavedPanelData {
        std::string size, ventSize, vent;
        VentLocation ventLocation = VentLocation::Center;
        std::string pattern;
    };
    void openSavedPanel(const SavedPanelData& panel);
    // After openSavedPanel: solve, show the saved price and quantity, and let the next digit
    // typed start a field afresh.
    void finishOpening();
    // The key of the panel to look up (PanelKey), set before its record is read.
    void setPanelKey(const std::string& key) { m_s.PanelKey = key; }
    // Adds a pattern name at the end of the pattern list and chooses it.
    void addPattern(const std::string& name);
    // Sizes set by code (a saved panel being opened), in whole inches; no entry reaction runs.
    void setSizes(const std::string& width, const std::string& height);

    // User events.
    void KeypadDigit(char digit);
    void KeypadPoint();
    void NextField();
    void EqualsMouseDown();
    void EqualsClick();
    void Backspace();
    void ToggleUnits();
    void ToggleDigitCount();
    void ClickSizeField(int field);
    void DoubleClickSizeField(int field);
    void ClickQuantity();
    void DoubleClickQuantity();
    void ClickVentLocation();
    // Click on the refresh image: hides it and re-prices when the price was typed over.
    void RefreshImageClick();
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

    // The panel price field accepted a typed price: an unsolved panel is solved first;
    // otherwise a changed price is priced as typed.
    void repriceTypedPanel(bool changed);

    // The common guard of keypad keys and commands: false when the event must be ignored.
    bool guard();

private:
    // Silences one change reaction while in scope: sets the flag and puts it back as it was.
    class Silence {
    public:
        explicit Silence(bool& flag)
            : m_flag(flag)
            , m_was(flag)
        {
            m_flag = true;
        }
        ~Silence() { m_flag = m_was; }
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

    private:
        bool& m_flag;
        bool m_was;
    };

    void reset(bool full);
    void setVentPrice(base::Money amount);
    void setPanelPrice(base::Money amount);
    void onCmbVentChoice();
    void onCmbPttnChoice();
    void autoAdvance(int field, bool inches, int digits);
    void tidyField(int field);
    void takeOverSavedPanel();
    int digitLimit() const;
    // The saved panel `key` made current (SavedPanelLookup::find); a read the file refused
    // is shown and taken as not saved.
    std::optional<int> findSaved(const std::string& key);
    bool sizesAbove(int limit) const;

    PanelPricer& m_pricer;
    const VentPrices& m_vents;
    SavedPanelLookup& m_saved;
    SavedLineMarker& m_lines;
    PanelWindow& m_window;
    PanelState m_s;
    // QuantityChanged does nothing: code clears the quantity (LblWH(2) held the marker "_J").
    bool m_quietQuantity = false;
    // FocusChange does nothing: a saved panel makes the quantity active (WhqKey held "O").
    bool m_quietFocusChange = false;
    // ApplyVent places the vent at its chosen location: ApplyVentLocation neither toggles
    // the location nor prices (ChkCall = 1).
    bool m_applyingVent = false;
};

} // namespace lumenar::calc
