// The main window, toolkit-free: every control's state, the keyboard focus, and one method
// per user event. The Qt adapter forwards events here and refreshes its widgets from
// view(); tests drive the same methods headlessly.
#pragma once

#include "calc/Calculator.h"
#include "invoice/SavedPanels.h"
#include "invoice/Totals.h"
#include "ports/Dialogs.h"
#include "ports/Screen.h"
#include "pricing/PanelPrice.h"
#include "pricing/PriceLists.h"
#include "ui/Control.h"
#include "ui/Keys.h"
#include "ui/Menu.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumenar::ui {

struct WindowGeometry {
    int left = 0, top = 0, width = 4700, height = 4635; // twips, outer size of the window
};

// The pane group its command opened last; Close About returns to it. The values are the
// left positions of the About pane's close button that remember the choice.
enum class LastPane { Prices = 4410, Invoice = 4420 };

class MainForm : private calc::PanelWindow {
public:
    // Builds every control and menu and runs the window's initialisation; the window is not
    // visible yet.
    MainForm(ports::Dialogs& dialogs, ports::Screen& screen);

    // Hands the open data file to the window and runs the initialisation steps that read
    // it: the price list last used, the pattern list and the saved panels. Call once, before
    // show(). A failure comes back for start-up to report.
    store::Result<void> attachDataFile(store::Database& db);

    // Shows the window (start-up calls it once the data file is open).
    void show();
    bool isVisible() const { return m_visible; }
    // The window became the active window.
    void activate();
    // The user moved the window to this outer top left corner, in twips.
    void windowMoved(int left, int top);

    // ---- events, by control name ----
    void click(const std::string& name);
    void mouseDown(const std::string& name);
    void doubleClick(const std::string& name);
    void mouseMove(const std::string& name);
    void comboSelect(const std::string& name, int index);
    // A key reaching the window before its controls. True when the window or the focused
    // control used it, so the toolkit should not pass it on.
    bool keyDown(const KeyEvent& key);
    // A typed character, after keyDown.
    void keyPress(char ch);
    // The keyboard focus moved to a control (the old control's lost-focus step runs first).
    void setFocus(const std::string& name);
    // The user chose a line of a pop-up menu, by item name ("MnuPrice(4)"). Separators and
    // hidden or disabled lines do nothing.
    void menuClick(const std::string& itemName);

    // ---- window commands offered to the tool bar and the other panes ----
    // Widens a narrow window to 9420 twips for a right-hand pane: a centred window stays
    // centred, one that would cross the right screen edge ends at it.
    void WidenWindow();
    // Shows the About pane with the company information (tool command 11).
    void AboutCommand();
    // Closes the About pane and shows the pane group opened last (tool command 13).
    void CloseAbout();
    // Back to the narrow window without tool bar or panes (tool command 12).
    void CloseTools();

    // ---- what the window shows ----
    const std::vector<Control>& view();
    const Control& control(const std::string& name);
    const std::vector<Menu>& menus();
    const Menu& menu(const std::string& name);
    const MenuItem& menuItem(const std::string& name);
    // The pop-up menu the last event asked for, if any; the adapter takes it and shows it.
    const std::optional<MenuRequest>& menuRequest() const { return m_menuRequest; }
    std::optional<MenuRequest> takeMenuRequest();
    // The combo box whose drop-down list the last event asked to open, if any.
    std::optional<std::string> takeDropDownRequest();
    const WindowGeometry& geometry() const { return m_geometry; }
    std::string title() const { return " Lumenar"; }
    const std::string& focus() const { return m_focus; }
    LastPane lastPane() const { return m_lastPane; }
    // The chosen vent-size class of the prices pane: 0 (none, the hidden option) or 1 to 8.
    int optVent() const { return m_optVent; }
    // Index 0 to 19 of the chosen price list, stored at the clean end.
    int priceListIndex() const { return m_lists.current(); }
    // Caption of the hidden option OptVent(0): the vent-size class chosen last, as text.
    const std::string& optVent0Caption() const { return m_optVent0Caption; }
    void setOptVent0Caption(const std::string& caption) { m_optVent0Caption = caption; }

    calc::Calculator& calculator() { return m_calc; }
    const calc::PanelState& state() const { return m_calc.state(); }

private:
    // calc::PanelWindow
    void showMessage(const ports::Message& msg) override;
    void parkFocus() override;
    bool windowVisible() const override { return m_visible; }

    void buildControls();
    void buildMenus();
    void initialise();
    Control& add(Control c);
    Control& ctl(const std::string& name);
    bool has(const std::string& name) const { return m_index.count(name) != 0; }
    Menu& mnu(const std::string& name);
    MenuItem* findMenuItem(const std::string& name);
    void sync();

    // Panes and window size.
    bool frameShown(int frame);
    void showFrames(std::initializer_list<int> frames, bool visible);
    bool narrow() const;
    void PricesCommand();
    void InvoiceCommand();
    void ToolBarCommand();
    void hideCalendar();
    void focusIfPresent(const std::string& name);

    // Calculator commands.
    void calcCommand(int index);
    void selectVentClassOfPanel();
    void selectOptVent(int option);
    void cancelVentPriceEdit();
    void PriceListMenu();
    void PriceBreakdownMenu();
    void listCommand(int index);
    void toolCommand(int index);

    // Price lists.
    void selectPriceList(int index);
    void onPriceListChange();

    // Choosers.
    void openDropDown(const std::string& combo, const std::string& focus);
    void openPatternList();
    void hideHoverClear() { m_hoverClear = false; }

    // Keyboard.
    void windowLetter(const KeyEvent& k);
    void selectNextVent();
    void stopCredits();

    ports::Dialogs& m_dialogs;
    ports::Screen& m_screen;
    invoice::Totals m_totals;
    invoice::SavedPanels m_saved;
    pricing::PriceLists m_lists;
    pricing::PanelPrice m_pricer{m_lists};
    calc::Calculator m_calc{m_pricer, m_saved, m_totals, *this};
    std::vector<Control> m_controls;
    std::unordered_map<std::string, size_t> m_index;
    std::vector<Menu> m_menus;
    std::optional<MenuRequest> m_menuRequest;
    std::optional<std::string> m_dropDown;
    WindowGeometry m_geometry;
    std::string m_focus = "CmdSum(1)";
    bool m_visible = false;
    LastPane m_lastPane = LastPane::Prices;
    int m_optVent = 0;
    std::string m_optVent0Caption = "2";
    // Label1(17): how many vent items the editor's list has selected.
    std::string m_selectedVents = "0";
    // The hover clear button CmdCalc(7): shown while the mouse is near the size fields,
    // gone with the next full reset.
    bool m_hoverClear = false;
    unsigned m_resetsSeen = 0;
    // Tax and total lines of the breakdown menu, written just before it opens.
    std::string m_taxLine = "- Tax ........... $0.00";
    std::string m_totalLine = "- Total ......... $0.00";
    // The hidden credits display of the About pane; it only ever runs once that pane exists.
    bool m_creditsRunning = false;
};

} // namespace lumenar::ui
