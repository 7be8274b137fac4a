// The prices pane: the vent-price editor (FrmTool(5)) and the price list (FrmTool(6)) with
// the price-list menu. For now it holds the chosen price list, the vent-size class of the
// editor and the editor's buttons; the price fields and the vent list arrive with it.
#pragma once

#include "calc/Calculator.h"
#include "pricing/PriceLists.h"
#include "ui/Pane.h"

#include <string>

namespace lumenar::ui {

class PricesPane : public Pane {
public:
    PricesPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, pricing::PriceLists& lists);

    void click(ControlId id) override;
    void comboSelect(ControlId id, int index) override;
    void gotFocus(ControlId id) override;
    bool keyOnControl(ControlId id, const KeyEvent& key) override;
    void menuClick(MenuItemId item) override;
    void afterPaneCommand(PaneCommand command, PaneGroup shown) override;
    void present() override;

    // Chooses price list `index` (0 to 19), as the chooser and the menu do.
    void selectPriceList(int index);
    // The chosen vent-size class: 0 (none, the hidden option) or 1 to 8.
    int optVent() const { return m_optVent; }
    // Caption of the hidden option OptVent(0): the class chosen last, as text.
    const std::string& optVent0Caption() const { return m_optVent0Caption; }
    void setOptVent0Caption(const std::string& caption) { m_optVent0Caption = caption; }

private:
    void selectVentClassOfPanel();
    void selectOptVent(int option);
    void cancelVentPriceEdit();

    calc::Calculator& m_calc;
    pricing::PriceLists& m_lists;
    int m_optVent = 0;
    std::string m_optVent0Caption = "2";
    // Label1(17): how many vent items the editor's list has selected.
    std::string m_selectedVents = "0";
};

} // namespace lumenar::ui
