#include "ui/panes/PricesPane.h"

#include "calc/Text.h"
#include "calc/Vents.h"

namespace lumenar::ui {

namespace {

using C = ControlId;

} // namespace

PricesPane::PricesPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc,
                       pricing::PriceLists& lists)
    : Pane(controls, window)
    , m_calc(calc)
    , m_lists(lists)
{
    // Vent-price editor buttons: hidden until the editor's list and price field are laid out
    // around them in FrmTool(5).
    const C f5 = C::FrmTool_5;
    auto& saveVents = add(makeControl(C::CmdCalc_9, ControlKind::Button, f5, 3240, 1740, 1320, 360, "S&ave"));
    saveVents.visible = false, saveVents.enabled = false, saveVents.backColor = kWindowColor;
    auto& selectAll = add(makeControl(C::CmdCalc_10, ControlKind::Button, f5, 3240, 1380, 300, 300));
    selectAll.visible = false, selectAll.tooltip = " Select All ";
    auto& unselectAll = add(makeControl(C::CmdCalc_11, ControlKind::Button, f5, 3600, 1380, 300, 300));
    unselectAll.visible = false, unselectAll.tooltip = " Unselect All ";

    // The price-list chooser and the menu hold the same twenty names.
    auto& chooser = add(makeControl(C::CmbPrice, ControlKind::ComboBox, C::FrmTool_6, 120, 120, 2250, 300));
    chooser.items = pricing::PriceLists::names();
    // Its drop-down button right beside it, as beside the other choosers.
    add(makeControl(C::CmdCmb_2, ControlKind::Button, C::FrmTool_6, chooser.left + chooser.width, chooser.top, 270,
                    chooser.height, "v"))
        .fontPoints = 6;
    addMenu(makeMenu(MenuId::MnuCalc_2, pricing::PriceLists::names()));

    // The first list until the data file names the one used last.
    selectPriceList(0);
    // The editor starts on the two-block class.
    selectOptVent(2);
}

void PricesPane::present()
{
    ctl(C::CmbPrice).selected = m_lists.current();
}

void PricesPane::click(ControlId id)
{
    if (id == C::CmdCmb_2) {
        window().setFocus(C::CmbPrice);
        window().openDropDown(C::CmbPrice);
        return;
    }
    if (id != C::CmdCalc_9 && id != C::CmdCalc_10 && id != C::CmdCalc_11)
        return;
    if (!m_calc.guard())
        return;
    // The vent-price save keeps the focus in the editor.
    if (window().windowVisible() && id != C::CmdCalc_9)
        window().parkFocus();
    // Saving, selecting and unselecting vent prices arrive with the vent-price editor.
}

void PricesPane::comboSelect(ControlId id, int index)
{
    if (id == C::CmbPrice)
        selectPriceList(index);
}

void PricesPane::gotFocus(ControlId id)
{
    if (id == C::CmdCalc_9 || id == C::CmdCalc_10 || id == C::CmdCalc_11)
        m_calc.setLblFocus("");
}

bool PricesPane::keyOnControl(ControlId id, const KeyEvent& k)
{
    if (k.key == Key::Backspace && (id == C::CmdCalc_9 || id == C::CmdCalc_10 || id == C::CmdCalc_11)) {
        m_calc.Backspace();
        return true;
    }
    return false;
}

void PricesPane::menuClick(MenuItemId item)
{
    if (item.menu == MenuId::MnuCalc_2)
        selectPriceList(item.index);
}

void PricesPane::afterPaneCommand(PaneCommand command, PaneGroup shown)
{
    if (command == PaneCommand::Prices && shown == PaneGroup::Prices)
        selectVentClassOfPanel();
    else if (command == PaneCommand::CloseAbout)
        cancelVentPriceEdit();
    // Back from About, the vent price field takes the focus once it exists.
}

void PricesPane::selectPriceList(int index)
{
    if (index < 0 || index >= pricing::PriceLists::kCount)
        return;
    if (m_lists.choose(index)) {
        cancelVentPriceEdit();
        // The list's prices load here, and a visible window re-prices the panel and the
        // invoice list, once price lists are edited.
        if (!window().windowVisible())
            return;
    }
    // A list chosen in the chooser moves the focus on to its first price field once the
    // fields exist; one chosen from the menu leaves the focus where it is.
}

void PricesPane::selectVentClassOfPanel()
{
    // Passing through the hidden option makes the class's own reaction run even when it is
    // chosen already.
    selectOptVent(0);
    const auto& s = m_calc.state();
    int option = 2;
    if (!s.genericVentList() && s.LblStyle == "Vent" && s.CmbVentIndex >= 0
        && s.CmbVentIndex < static_cast<int>(s.CmbVentItems.size()))
        option = calc::VentOption(calc::trim(s.CmbVentItems[s.CmbVentIndex]));
    else if (calc::isDigits(m_optVent0Caption, 1))
        option = std::stoi(m_optVent0Caption);
    if (option < 1 || option > 8)
        option = 2;
    selectOptVent(option);
}

void PricesPane::selectOptVent(int option)
{
    if (option == m_optVent)
        return;
    m_optVent = option;
    // The hidden option only empties the editor's list.
    if (option == 0)
        return;
    m_optVent0Caption = std::to_string(option);
    auto& save = ctl(C::CmdCalc_9);
    save.enabled = false;
    save.backColor = kWindowColor;
    m_selectedVents = "0";
    // The class's vent sizes fill the list, and the price field takes the focus, once the
    // vent-price editor exists.
}

void PricesPane::cancelVentPriceEdit()
{
    auto& save = ctl(C::CmdCalc_9);
    if (!save.enabled)
        return;
    save.enabled = false;
    save.backColor = kWindowColor;
    m_selectedVents = "0";
}

} // namespace lumenar::ui
