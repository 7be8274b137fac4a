// The prices pane: the vent-price editor (FrmTool(5)) and the chosen price list with its
// price fields (FrmTool(6)) and the price-list menu. Loads the chosen list into the fields
// and sets one price for many vent sizes at once; the typing discipline of the fields is
// not here (they only display).
#pragma once

#include "calc/Calculator.h"
#include "calc/Collaborators.h"
#include "invoice/Workbench.h"
#include "pricing/PanelPrice.h"
#include "pricing/PriceLists.h"
#include "ui/Pane.h"

#include <functional>
#include <string>

namespace lumenar::ui {

class PricesPane : public Pane {
public:
    // `terms` are the chosen list's terms, which this pane loads and edits: it keeps the
    // fields' texts and hands `terms` what they read as. `work` prices the current panel and
    // refreshes its saved record.
    PricesPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, pricing::PriceLists& lists,
               pricing::ListTerms& terms, invoice::Workbench& work);

    void click(ControlId id) override;
    void mouseDown(ControlId id, const MouseEvent& mouse) override;
    // For List1 a click on entry `index`, which toggles its selection.
    void comboSelect(ControlId id, int index) override;
    void doubleClick(ControlId id) override;
    void gotFocus(ControlId id) override;
    void lostFocus(ControlId id) override;
    void textEdited(ControlId id, const std::string& text) override;
    bool refusesChar(ControlId id, char ch) override;
    bool keyOnControl(ControlId id, const KeyEvent& key) override;
    void menuClick(MenuItemId item) override;
    void afterPaneCommand(PaneCommand command, PaneGroup shown) override;
    void present() override;

    // Chooses price list `index` (0 to 19), as the chooser does: the list-change step.
    // `moveFocus` false is the menu's way, which leaves the keyboard focus where it is.
    void selectPriceList(int index, bool moveFocus = true);
    // Copies the chosen list into the price fields. A data file failure is reported and the
    // program asked to end; false then.
    bool LoadPriceList();

    // ChkVentInc: 1 when a vented panel is charged for all blocks of the solid panel.
    // Sets the box; when the value changes its change step runs.
    void setChkVentInc(int value);

    // The chosen vent-size class: 0 (none, the hidden option) or 1 to 8.
    int optVent() const { return m_optVent; }
    // Chooses class `option` (0 to 8), as a click on OptVent(option) does.
    void selectOptVent(int option);
    // Caption of the hidden option OptVent(0): the class chosen last, as text.
    const std::string& optVent0Caption() const { return m_optVent0Caption; }
    void setOptVent0Caption(const std::string& caption) { m_optVent0Caption = caption; }
    // A price accepted in TxtVPrice (the field's entry checks come first): what a save
    // then writes.
    void setVentPriceText(const std::string& text) { m_ventPrice = text; }
    // The editor's save (CmdCalc(9), or Enter in TxtVPrice once the price is accepted).
    void SaveVentPrices();

private:
    // The price fields: TxtPrice(0..4), TxtTax, TxtLabor and TxtVPrice.
    static bool isPriceField(ControlId id);
    std::string fieldText(ControlId id) const;
    void setFieldText(ControlId id, const std::string& text);
    // TxtPrice(index): the text the field shows, and a new text for it with the amount it
    // reads as for the calculator.
    std::string priceText(int index) const;
    void setPriceText(int index, const std::string& text);
    // TxtTax and TxtLabor: a new text, with what it reads as for the terms. showTaxRate puts
    // a rate at rest in TxtTax, as loaded or put back.
    void setTaxText(const std::string& text);
    void showTaxRate(float percent);
    void setLaborText(const std::string& text);
    // Enter in a price field; true when used up.
    bool enterKey(ControlId id);
    void leavePrice(int index);
    void leaveLabor();
    void leaveTax();
    // The editor's price check; false when it refused the text.
    bool leaveVentEditorPrice();
    // Re-prices the current panel after an accepted price, or solves it first when it is
    // not solved yet; `changed` tells whether the text differs from the one on entry.
    void repriceAfterEntry(calc::PriceMode mode, bool changed);
    // A value the data file refused to store: the message, the stored value back, the
    // focus back in the field.
    void storeFailure(ControlId field, const base::Error& error, const std::function<void(const std::string&)>& setText,
                      const std::string& stored);
    void selectVentClassOfPanel();
    void toggleVentEntry(int index);
    void selectAllVents();
    void unselectAllVents();
    void cancelVentPriceEdit();
    // Unmarks every entry, highlights the first and disables the save; the focus stays.
    void clearVentEdit();
    void setSaveEnabled(bool enabled);
    void focusIfVisible(ControlId id);
    bool sizesAbove5() const;
    std::string cellText(const pricing::PriceLists::Cell& cell) const;
    void databaseFailure(const base::Error& error);

    calc::Calculator& m_calc;
    pricing::PriceLists& m_lists;
    pricing::ListTerms& m_terms;
    invoice::Workbench& m_work;

    // The list whose prices the fields show; -1 before the first load.
    int m_loaded = -1;
    int m_optVent = 0;
    std::string m_optVent0Caption = "2";
    std::string m_ventPrice = "$0.00";
    // The texts this pane last gave TxtPrice(0..4).
    std::array<std::string, 5> m_priceTexts;
    // Label1(17): how many vent items the editor's list has selected.
    std::string m_selectedVents = "0";
};

} // namespace lumenar::ui
