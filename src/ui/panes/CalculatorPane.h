// The calculator pane: the size fields and choosers (FrmTool(0)), price, quantity and
// total (FrmTool(1)), the keypad with its command and list buttons (FrmTool(2)) and the
// price-breakdown menu. It turns their events into calculator operations and shows the
// calculator's state.
#pragma once

#include "calc/Calculator.h"
#include "invoice/InvoiceList.h"
#include "invoice/Workbench.h"
#include "pricing/PanelPrice.h"
#include "pricing/PriceLists.h"
#include "ui/Pane.h"

#include <string>
#include <vector>

namespace lumenar::ui {

// The commands of CmdCalc(0) to CmdCalc(11), by index.
enum class CalcCommand {
    Backspace,
    Clear,
    LaborToggle,
    Prices,
    PriceListMenu,
    ToggleUnits,
    ToggleDigitCount,
    HoverClear,
    PriceBreakdown,
    SaveVentPrices,
    SelectAllVents,
    UnselectAllVents
};

// The commands of CmdList(0) to CmdList(4), by index.
enum class ListCommand { Invoice, SavePanel, InvoiceListMenu, NewList, ToolBar };

class CalculatorPane : public Pane {
public:
    CalculatorPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc,
                   const pricing::PriceLists& lists, invoice::InvoiceList& list, const pricing::PanelPrice& pricer,
                   invoice::Workbench& work);

    void click(ControlId id) override;
    void mouseDown(ControlId id, const MouseEvent& mouse) override;
    void mouseUp(ControlId id) override;
    void doubleClick(ControlId id) override;
    void mouseMove(ControlId id) override;
    void comboSelect(ControlId id, int index) override;
    void menuClick(MenuItemId item) override;
    void gotFocus(ControlId id) override;
    void lostFocus(ControlId id) override;
    void textEdited(ControlId id, const std::string& text) override;
    bool refusesChar(ControlId id, char ch) override;
    bool keyOnControl(ControlId id, const KeyEvent& key) override;
    std::optional<bool> shortcut(const KeyEvent& key) override;
    void frameMouseMove() override { hideHoverClear(); }
    // The hidden focus button must never be reached by Tab.
    void windowActivated() override { ctl(ControlId::CmdSum_1).tabStop = false; }
    void present() override;

private:
    void build();
    void command(CalcCommand command);
    void listCommand(ListCommand command);
    void PriceListMenu();
    void PriceBreakdownMenu();
    void openPatternList();
    void presentPatternList();
    void hideHoverClear();
    void letter(const KeyEvent& key);
    void selectNextVent();
    // Leaving the panel price field: the typed price of one panel, checked and priced.
    void leavePanelPrice();
    std::string amountText(ControlId id) const;
    // TxtPanel: the text the field shows, and a new text for it with the amount it reads as
    // for the calculator.
    std::string panelText() const;
    void setPanelText(const std::string& text);
    // MnuTotal(0..7), the breakdown menu's lines; the last opens the panel drawing.
    static constexpr int kDrawingLine = 7;
    std::vector<std::string> breakdownCaptions() const;
    void presentPanelPrice(const std::string& text);
    bool isLongAmount(ControlId id, const std::string& text);
    void presentAmount(ControlId id, const std::string& text, int left, int width);

    void SavePanel();
    void InvoiceListMenu();

    calc::Calculator& m_calc;
    const pricing::PriceLists& m_lists;
    invoice::InvoiceList& m_list;
    const pricing::PanelPrice& m_pricer;
    invoice::Workbench& m_work;
    // The hover clear button CmdCalc(7): shown while the mouse is near the size fields,
    // gone with the next full reset.
    bool m_hoverClear = false;
    unsigned m_resetsSeen = 0;
    // What the lines of the invoice-list menu MnuCalc(5) do, by line, as it was last built:
    // the saved panel each of the first lines opens, and the "New List" line (-1: none).
    std::vector<std::string> m_listMenuKeys;
    int m_newListLine = -1;
    // Tax and total lines of the breakdown menu, written just before it opens.
    // LblTax or LblTotal shown whole over its neighbours while the mouse is pressed on it.
    std::optional<ControlId> m_opened;
    std::string m_panelText; // the text this pane last gave TxtPanel
    std::string m_taxLine = "- Tax ........... $0.00";
    std::string m_totalLine = "- Total ......... $0.00";
};

} // namespace lumenar::ui
