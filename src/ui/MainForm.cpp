#include "ui/MainForm.h"

#include "calc/Text.h"
#include "calc/Vents.h"
#include "pricing/Money.h"
#include "ui/PatternTable.h"

#include <cmath>
#include <stdexcept>

namespace lumenar::ui {

namespace {

constexpr unsigned kFocusFrameColor = 0x000000C0;
constexpr unsigned kSavedButtonColor = 0x00E1FFFF;
constexpr unsigned kDigitKeyColor = 0x00E0E0D4;

// Window sizes in twips.
constexpr int kNarrowWidth = 4700;
constexpr int kWideWidth = 9420;
constexpr int kPaneExtraWidth = 4810; // what widening adds, as far as centring is concerned
constexpr int kWideRightMargin = 9430;
constexpr int kLowHeight = 4635;
constexpr int kToolBarHeight = 5100;
constexpr int kToolBarExtraHeight = 465;
constexpr int kToolBarBottomMargin = 5300;
// A window taller than this shows the tool bar, and one wider than that a right-hand pane.
constexpr int kToolBarShownAbove = 4645;
constexpr int kPaneShownAbove = 4710;

// Splits "CmdNum(4)" into "CmdNum" and 4; index -1 for a name without one.
std::pair<std::string, int> splitName(const std::string& name)
{
    auto open = name.find('(');
    if (open == std::string::npos || name.back() != ')')
        return {name, -1};
    return {name.substr(0, open), std::stoi(name.substr(open + 1, name.size() - open - 2))};
}

// Keypad positions: rows of the keypad from the top, left to right.
constexpr int kKeypadRows[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, 10, 11}};

// Left or top edge that centres `size` on `screen`; a half rounds to the even number.
int centred(int screen, int size)
{
    return static_cast<int>(std::nearbyint(screen / 2.0 - size / 2.0));
}

} // namespace

MainForm::MainForm(ports::Dialogs& dialogs, ports::Screen& screen)
    : m_dialogs(dialogs)
    , m_screen(screen)
{
    buildControls();
    buildMenus();
    initialise();
}

void MainForm::show()
{
    m_visible = true;
}

void MainForm::activate()
{
    // The hidden focus button must never be reached by Tab.
    ctl("CmdSum(1)").tabStop = false;
}

void MainForm::windowMoved(int left, int top)
{
    m_geometry.left = left;
    m_geometry.top = top;
}

// ---- layout ---------------------------------------------------------------------------

Control& MainForm::add(Control c)
{
    m_index[c.name] = m_controls.size();
    m_controls.push_back(std::move(c));
    return m_controls.back();
}

Control& MainForm::ctl(const std::string& name)
{
    auto it = m_index.find(name);
    if (it == m_index.end())
        throw std::out_of_range("no control " + name);
    return m_controls[it->second];
}

const Control& MainForm::control(const std::string& name)
{
    sync();
    return ctl(name);
}

void MainForm::buildControls()
{
    auto frame = [&](int i, int l, int t, int w, int h, bool visible) {
        Control c;
        c.name = controlName("FrmTool", i);
        c.kind = ControlKind::Frame;
        c.left = l, c.top = t, c.width = w, c.height = h;
        c.visible = visible;
        add(c);
    };
    // Frames overlap at their edges; each is listed below the ones that must cover its edge,
    // so the pattern box of FrmTool(0) and the keypad's top row stay uncovered.
    frame(1, 60, 610, 4480, 860, true);
    frame(0, 60, 0, 4480, 720, true);
    frame(2, 60, 1360, 4480, 2800, true);
    frame(3, 60, 4065, 4480, 570, false);
    frame(5, 4530, 0, 4720, 2240, false);
    frame(6, 4530, 2130, 4720, 2040, false);
    frame(8, 4530, 0, 4720, 4170, false);
    frame(10, 4530, 0, 4720, 2640, false);
    frame(9, 4530, 2535, 4720, 1640, false);
    frame(7, 4530, 4065, 4720, 570, false);

    auto put = [&](const std::string& name, ControlKind kind, const char* parent, int l, int t, int w, int h,
                   const std::string& text = {}) -> Control& {
        Control c;
        c.name = name;
        c.kind = kind;
        c.parent = parent;
        c.left = l, c.top = t, c.width = w, c.height = h;
        c.text = text;
        if (kind == ControlKind::Button || kind == ControlKind::TextBox || kind == ControlKind::ComboBox)
            c.backColor = kButtonColor;
        return add(c);
    };

    // Size fields: inches form and feet form share their places; the mode decides which shows.
    const char* f0 = "FrmTool(0)";
    for (int i = 0; i < 2; ++i) {
        auto& size = put(controlName("LblSize", i), ControlKind::Label, f0, i == 0 ? 60 : 1050, 120, 690, 420);
        size.fontPoints = 18, size.bold = true, size.align = Align::Center, size.backColor = kButtonColor;
        auto& foot = put(controlName("LblFoot", i), ControlKind::Label, f0, i == 0 ? 60 : 1020, 120, 720, 420);
        foot.fontPoints = 13.5, foot.bold = true, foot.align = Align::Center, foot.backColor = kButtonColor;
        foot.visible = false;
    }
    auto& bigX = put("LblCalc(0)", ControlKind::Label, f0, 750, 120, 300, 420, "x");
    bigX.fontPoints = 18, bigX.align = Align::Center;
    auto& smallX = put("LblCalc(1)", ControlKind::Label, f0, 780, 180, 240, 360, "x");
    smallX.fontPoints = 10, smallX.align = Align::Center, smallX.visible = false;
    auto& hoverClear = put("CmdCalc(7)", ControlKind::Button, f0, 750, 210, 270, 270, "X");
    hoverClear.visible = false, hoverClear.fontPoints = 7, hoverClear.tooltip = " Clear ";
    auto& rect0 = put("ShpRect(0)", ControlKind::Shape, f0, 30, 90, 750, 480);
    rect0.borderOnly = true, rect0.foreColor = kFocusFrameColor;
    auto& ventLoc = put("LblVentLoc", ControlKind::Label, f0, 1830, 360, 780, 240, "Center");
    ventLoc.align = Align::Center, ventLoc.visible = false, ventLoc.fontPoints = 7.5;
    auto& box4 = put("ShpBox(4)", ControlKind::Shape, f0, 1815, 345, 810, 270);
    box4.borderOnly = true, box4.visible = false;
    auto& cmbVent = put("CmbVent", ControlKind::ComboBox, f0, 2660, 60, 1500, 300);
    cmbVent.fontPoints = 8.25;
    put("CmdCmb(0)", ControlKind::Button, f0, 4160, 60, 270, 300, "v").fontPoints = 6;
    // The pattern list is never seen itself: it lies under its frame and the name box, and
    // only its drop-down list opens.
    put("CmbPttn", ControlKind::ComboBox, f0, 2660, 375, 1500, 270);
    put("Label1(19)", ControlKind::Label, f0, 2660, 375, 1500, 270).backColor = kButtonColor;
    auto& pttn = put("TxtPttn", ControlKind::TextBox, f0, 2680, 390, 1460, 240);
    pttn.fontPoints = 8.25;
    put("CmdCmb(1)", ControlKind::Button, f0, 4160, 375, 270, 270, "v").fontPoints = 6;

    // Panel price, quantity, tax and total.
    const char* f1 = "FrmTool(1)";
    const char* captions[] = {"Panel", "Qty", "Tax", "Total+"};
    const int capLeft[] = {60, 1370, 2000, 3110};
    const int capWidth[] = {1250, 560, 1050, 1150};
    for (int i = 0; i < 4; ++i) {
        auto& cap = put(controlName("LblCalc", i + 2), ControlKind::Label, f1, capLeft[i], 130, capWidth[i], 210,
                        captions[i]);
        cap.fontPoints = 8, cap.bold = true, cap.align = i == 1 ? Align::Center : Align::Left;
    }
    auto& panel = put("TxtPanel", ControlKind::TextBox, f1, 60, 340, 1250, 380, "$0.00");
    panel.fontPoints = 11, panel.bold = true, panel.align = Align::Right;
    auto& qty = put("LblQty", ControlKind::Label, f1, 1370, 340, 560, 380);
    qty.fontPoints = 11, qty.bold = true, qty.align = Align::Center, qty.backColor = kButtonColor;
    auto& rect1 = put("ShpRect(1)", ControlKind::Shape, f1, 1340, 310, 620, 440);
    rect1.borderOnly = true, rect1.foreColor = kFocusFrameColor, rect1.visible = false;
    auto& tax = put("LblTax", ControlKind::Label, f1, 2000, 340, 1050, 380, "$0.00");
    tax.fontPoints = 11, tax.align = Align::Right;
    auto& total = put("LblTotal", ControlKind::Label, f1, 3110, 340, 1130, 380, "$0.00");
    total.fontPoints = 11, total.bold = true, total.align = Align::Right;
    auto& breakdown = put("CmdCalc(8)", ControlKind::Button, f1, 4260, 340, 180, 380, ".");
    breakdown.tooltip = " Price Breakdown ";
    auto& refresh = put("ImgRfresh", ControlKind::Image, f1, 1080, 130, 210, 210, "R");
    refresh.visible = false, refresh.tooltip = " Recalculate panel price ";

    // Keypad, "=" and the command columns.
    const char* f2 = "FrmTool(2)";
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int k = kKeypadRows[r][c];
            std::string caption = k < 10 ? std::to_string(k) : k == 10 ? "." : "W";
            auto& key = put(controlName("CmdNum", k), ControlKind::Button, f2, 60 + c * 590, 90 + r * 470, 560, 440,
                            caption);
            key.fontPoints = 12, key.bold = true;
            if (k < 10)
                key.backColor = kDigitKeyColor;
        }
    }
    auto& hidden = put("CmdSum(1)", ControlKind::Button, f2, 60, 1970, 1740, 440);
    hidden.visible = false;
    auto& equals = put("CmdSum(0)", ControlKind::Button, f2, 60, 1970, 1740, 440, "=");
    equals.fontPoints = 14, equals.bold = true;

    const char* calcCaptions[] = {"&Backspc", "&Clear", "Deduct &Labor", "P&rices", "&Price List #",
                                  "Use Foot / &Inch", "> 100\""};
    for (int i = 0; i < 7; ++i)
        put(controlName("CmdCalc", i), ControlKind::Button, f2, 1880, 90 + i * 370, 1250, 330, calcCaptions[i]);
    const char* listCaptions[] = {"Inv&oice", "Sa&ve Panel", "Invoice li&st", "&New List", "&Tool Bar"};
    for (int i = 0; i < 5; ++i)
        put(controlName("CmdList", i), ControlKind::Button, f2, 3180, 90 + i * 370, 1240, 330, listCaptions[i]);

    // Vent-price editor buttons: hidden until the editor's list and price field are laid out
    // around them in FrmTool(5).
    const char* f5 = "FrmTool(5)";
    auto& saveVents = put("CmdCalc(9)", ControlKind::Button, f5, 3240, 1740, 1320, 360, "S&ave");
    saveVents.visible = false, saveVents.enabled = false, saveVents.backColor = kWindowColor;
    auto& selectAll = put("CmdCalc(10)", ControlKind::Button, f5, 3240, 1380, 300, 300);
    selectAll.visible = false, selectAll.tooltip = " Select All ";
    auto& unselectAll = put("CmdCalc(11)", ControlKind::Button, f5, 3600, 1380, 300, 300);
    unselectAll.visible = false, unselectAll.tooltip = " Unselect All ";

    // The price-list chooser of the prices pane; its entries come with the initialisation.
    put("CmbPrice", ControlKind::ComboBox, "FrmTool(6)", 120, 120, 2250, 300);

    // Banner under a right-hand pane while the tool bar is on: the title twice, the second
    // a little lower and to the right behind the first, as a light shadow.
    const char* f7 = "FrmTool(7)";
    auto& logo = put("ImgLogo(1)", ControlKind::Image, f7, 120, 90, 390, 390);
    logo.transparent = true;
    for (int i : {8, 7}) {
        const int shift = i == 8 ? 1 : 0;
        auto& title = put(controlName("LblAbout", i), ControlKind::Label, f7, 660 + 30 * shift, 120 + 20 * shift,
                          2400, 360, "LUMENAR");
        title.fontPoints = 12.75, title.bold = true, title.italic = true, title.transparent = true;
        title.foreColor = i == 8 ? kButtonColor : kBlack;
    }
}


void MainForm::buildMenus()
{
    auto menu = [&](int index, const std::string& itemBase, std::vector<std::string> captions) {
        Menu m;
        m.name = controlName("MnuCalc", index);
        for (size_t i = 0; i < captions.size(); ++i)
            m.items.push_back({controlName(itemBase, static_cast<int>(i)), captions[i]});
        m_menus.push_back(std::move(m));
    };
    menu(0, "MnuOptA",
         {"Block Patterns", "Update Patterns", "-", "Data Utilities", "Data Backup", "-", "Information", "-", "Exit"});
    menu(1, "MnuOptB", {"Calculator", "Vellumor", "-", "Web", "-", "Help", "About", "-", "Close Tools"});
    menu(2, "MnuPrice", {});
    menu(3, "MnuTotal", {state().MnuTotal.begin(), state().MnuTotal.end()});
    menu(4, "MnuLTotal",
         {"- None Selected", "-", "- 0 @ $0.00/ea", "-", "- Panels ...... $0.00", "- Tax ........... $0.00",
          "- Material ..... $0.00", "-", "- Labor ........ $0.00", "- Total ......... $0.00"});
    // The invoice list rebuilds this menu; its first line always exists.
    menu(5, "MnuList", {"Invoice List Empty"});
    // Captions are set where the menu is used; these are its print-options form.
    menu(6, "MnuMsg", {"Print - Blank", "- No Prices", "- Totals Only", "- Amount Due Only", "-", "Prompt for Copies"});
    mnu("MnuCalc(6)").items[5].checked = true;
    menu(7, "MnuInv",
         {"New Invoice", "-", "Print", "Print Font", "Print Options", "-", "Text Files...", "Comments...", "-",
          "Update Totals"});
}

Menu& MainForm::mnu(const std::string& name)
{
    for (auto& m : m_menus) {
        if (m.name == name)
            return m;
    }
    throw std::out_of_range("no menu " + name);
}

MenuItem* MainForm::findMenuItem(const std::string& name)
{
    for (auto& m : m_menus) {
        for (auto& item : m.items) {
            if (item.name == name)
                return &item;
        }
    }
    return nullptr;
}

const std::vector<Menu>& MainForm::menus()
{
    sync();
    return m_menus;
}

const Menu& MainForm::menu(const std::string& name)
{
    sync();
    return mnu(name);
}

const MenuItem& MainForm::menuItem(const std::string& name)
{
    sync();
    if (auto* item = findMenuItem(name))
        return *item;
    throw std::out_of_range("no menu item " + name);
}

std::optional<MenuRequest> MainForm::takeMenuRequest()
{
    auto request = std::move(m_menuRequest);
    m_menuRequest.reset();
    return request;
}

// ---- initialisation -------------------------------------------------------------------

void MainForm::initialise()
{
    // 1. The window starts in its normal state with its title.
    // 2. The launch sequence marks the run as unfinished in the settings record before it
    //    builds the window.
    // 3. The money displays start at "$0.00" in the panel state; displays of the panes
    //    built later take their first texts as soon as they exist.

    // 4. Price lists: the chooser and the menu hold the same twenty names.
    auto& prices = mnu("MnuCalc(2)");
    auto& cmbPrice = ctl("CmbPrice");
    cmbPrice.items = pricing::PriceLists::names();
    for (int i = 0; i < pricing::PriceLists::kCount; ++i)
        prices.items.push_back({controlName("MnuPrice", i), pricing::PriceLists::name(i)});

    // 5. The other menus were built with their captions.

    // 6. The list named by Last in the settings record is chosen once that record is read; a
    //    missing, non-numeric or out-of-range value keeps the first list.
    selectPriceList(0);

    // 7. The generic style list.
    m_calc.selectCmbVent(0);

    // 8. to 12. The pattern list, the invoice list with its totals, the About texts, the
    //    invoice header and the company lines are filled here as those parts arrive.

    // 13. The vent-price editor starts on the two-block class.
    selectOptVent(2);

    // 14. A narrow window without tool bar, centred on the screen.
    const auto scr = m_screen.size();
    m_geometry.width = kNarrowWidth;
    m_geometry.height = kLowHeight;
    m_geometry.left = centred(scr.width, m_geometry.width);
    m_geometry.top = centred(scr.height, m_geometry.height);
}

// ---- refresh --------------------------------------------------------------------------

const std::vector<Control>& MainForm::view()
{
    sync();
    return m_controls;
}

void MainForm::sync()
{
    const auto& s = m_calc.state();
    const bool inches = s.inchesMode();
    for (int i = 0; i < 2; ++i) {
        auto& size = ctl(controlName("LblSize", i));
        size.text = s.LblSize[i];
        size.visible = inches;
        auto& foot = ctl(controlName("LblFoot", i));
        foot.text = s.LblFoot[i];
        foot.visible = !inches;
    }
    ctl("LblCalc(0)").visible = inches;
    ctl("LblCalc(1)").visible = !inches;
    if (s.ResetCount != m_resetsSeen) {
        m_resetsSeen = s.ResetCount;
        m_hoverClear = false;
    }
    auto& hoverClear = ctl("CmdCalc(7)");
    hoverClear.visible = m_hoverClear;
    hoverClear.left = inches ? 750 : 780;

    // The focus highlight frames the active size field, or the quantity.
    const bool quantity = s.ChkFocus == 2;
    auto& rect0 = ctl("ShpRect(0)");
    if (!quantity) {
        const auto& framed = ctl(controlName(inches ? "LblSize" : "LblFoot", s.ChkFocus));
        rect0.left = framed.left - 30;
        rect0.width = framed.width + 60;
    }
    rect0.visible = !quantity;
    ctl("ShpRect(1)").visible = quantity;

    ctl("LblQty").text = s.LblQty;
    ctl("CmdNum(11)").text = s.WhqKey;
    ctl("CmdNum(10)").enabled = !inches;
    ctl("CmdCalc(4)").text = "&Price List #" + std::to_string(m_lists.current() + 1);
    ctl("CmdCalc(5)").text = inches ? "Use Foot / &Inch" : "Use &Inches";
    auto& digits = ctl("CmdCalc(6)");
    digits.text = s.CmdCalc6Caption;
    digits.enabled = s.CmdCalc6Enabled;
    ctl("CmdCalc(2)").text = s.ChkLabor == 1 ? "Deduct &Labor" : "Include &Labor";
    ctl("LblCalc(5)").text = s.ChkLabor == 1 ? "Total+" : "Total";

    auto& cmbVent = ctl("CmbVent");
    cmbVent.items = s.CmbVentItems;
    cmbVent.selected = s.CmbVentIndex;
    ctl("LblVentLoc").text = s.LblVentLoc;
    // The hint names what a click on the label does.
    ctl("LblVentLoc").tooltip = calc::trim(s.LblVentLoc) == "Center" ? " Change to top vent " : " Change to center vent ";
    ctl("LblVentLoc").visible = s.LblVentLocVisible;
    ctl("ShpBox(4)").visible = s.LblVentLocVisible;
    ctl("TxtPttn").text = s.TxtPttn;
    auto& patterns = ctl("CmbPttn");
    patterns.items = s.CmbPttnItems;
    patterns.selected = s.CmbPttnIndex;

    ctl("TxtPanel").text = s.TxtPanel;
    ctl("LblTax").text = s.LblTax;
    ctl("LblTotal").text = s.LblTotal;
    ctl("ImgRfresh").visible = s.PriceOutOfDate;
    auto& save = ctl("CmdList(1)");
    save.text = s.InInvoiceList ? "&Delete Pnl" : "Sa&ve Panel";
    save.backColor = s.InInvoiceList ? kSavedButtonColor : kButtonColor;

    auto& breakdown = mnu("MnuCalc(3)");
    for (size_t i = 0; i < s.MnuTotal.size(); ++i)
        breakdown.items[i].caption = s.MnuTotal[i];
    breakdown.items[1].caption = m_taxLine;
    breakdown.items[5].caption = m_totalLine;
}


// ---- host -----------------------------------------------------------------------------

void MainForm::showMessage(const ports::Message& msg)
{
    m_dialogs.message(msg);
}

void MainForm::parkFocus()
{
    setFocus("CmdSum(1)");
}

void MainForm::setFocus(const std::string& name)
{
    if (name == m_focus)
        return;
    m_focus = name;
    auto [base, index] = splitName(name);
    // Keypad keys and command buttons route the keyboard to the keypad.
    if (base == "CmdNum" || base == "CmdSum" || base == "CmdCalc" || base == "CmdList" || base == "CmdOpt")
        m_calc.setLblFocus("");
    // The hover clear button only belongs to the mouse being near the size fields.
    if (name == "CmbVent" || name == "TxtPttn" || name == "TxtPanel")
        hideHoverClear();
    (void)index;
}

void MainForm::focusIfPresent(const std::string& name)
{
    if (has(name))
        setFocus(name);
}

// ---- events ---------------------------------------------------------------------------

void MainForm::click(const std::string& name)
{
    auto [base, i] = splitName(name);
    if (base == "CmdNum") {
        if (i >= 0 && i <= 9)
            m_calc.KeypadDigit(static_cast<char>('0' + i));
        else if (i == 10)
            m_calc.KeypadPoint();
        else if (i == 11)
            m_calc.NextField();
    } else if (base == "CmdSum") {
        if (i == 0)
            m_calc.EqualsClick();
        else
            m_calc.NextField();
    } else if (base == "CmdCalc") {
        calcCommand(i);
    } else if (base == "CmdList") {
        listCommand(i);
    } else if (base == "LblSize" || base == "LblFoot") {
        m_calc.ClickSizeField(i);
    } else if (name == "LblQty") {
        m_calc.ClickQuantity();
    } else if (name == "LblVentLoc") {
        m_calc.ClickVentLocation();
    } else if (base == "LblCalc" && (i == 0 || i == 1)) {
        m_calc.ResetPanel();
    } else if (name == "Label1(19)" || name == "TxtPttn") {
        // A click on the name box gives it the focus, which opens the list like its frame.
        hideHoverClear();
        openPatternList();
    } else if (name == "CmdCmb(0)") {
        openDropDown("CmbVent", "CmbVent");
    } else if (name == "CmdCmb(1)") {
        openPatternList();
    } else if (name == "CmdCmb(2)") {
        openDropDown("CmbPrice", "CmbPrice");
    } else if (name == "ImgRfresh") {
        m_calc.RefreshImageClick();
    } else if (base == "FrmTool" || name == "ImgLogo(0)") {
        hideCalendar();
    }
    // LblInv(4), LblInv(5) and CmdInv(2), reached by keyboard shortcuts, act once the
    // invoice pane is built.
}

void MainForm::mouseDown(const std::string& name)
{
    if (name == "CmdSum(0)")
        m_calc.EqualsMouseDown();
}

void MainForm::doubleClick(const std::string& name)
{
    auto [base, i] = splitName(name);
    if (base == "LblSize" || base == "LblFoot")
        m_calc.DoubleClickSizeField(i);
    else if (name == "LblQty")
        m_calc.DoubleClickQuantity();
}

void MainForm::mouseMove(const std::string& name)
{
    const auto& s = m_calc.state();
    auto [base, i] = splitName(name);
    if (base == "LblCalc" && (i == 0 || i == 1)) {
        if (!s.LblSize[0].empty() || !s.LblSize[1].empty())
            m_hoverClear = true;
    } else if (base == "LblSize" || base == "LblFoot" || name == "LblVentLoc") {
        hideHoverClear();
    } else if (base == "FrmTool") {
        hideHoverClear();
        if (m_creditsRunning)
            stopCredits();
    }
}

void MainForm::comboSelect(const std::string& name, int index)
{
    if (name == "CmbVent") {
        if (m_calc.state().ChkTimeOut == 1)
            return;
        m_calc.selectCmbVent(index);
    } else if (name == "CmbPttn") {
        m_calc.selectCmbPttn(index);
    } else if (name == "CmbPrice") {
        selectPriceList(index);
    }
}

void MainForm::menuClick(const std::string& itemName)
{
    const MenuItem* item = findMenuItem(itemName);
    if (!item || item->separator() || !item->visible || !item->enabled)
        return;
    auto [base, i] = splitName(itemName);
    if (base == "MnuPrice") {
        // Chosen from the menu, the list leaves the focus where it is.
        selectPriceList(i);
    } else if (base == "MnuOptA") {
        constexpr int commands[] = {1, 2, -1, 3, 4, -1, 11, -1, 5};
        if (i >= 0 && i < 9 && commands[i] >= 0)
            toolCommand(commands[i]);
    } else if (base == "MnuOptB") {
        // Item 3 is the web step itself, without the tool command's guard.
        constexpr int commands[] = {7, 8, -1, -1, -1, 10, 11, -1, 12};
        if (i >= 0 && i < 9 && commands[i] >= 0)
            toolCommand(commands[i]);
    }
    // MnuTotal and MnuLTotal lines only display. MnuList, MnuMsg and MnuInv act once the
    // invoice list and the invoice commands exist.
}

// ---- panes ----------------------------------------------------------------------------

bool MainForm::frameShown(int frame)
{
    return ctl(controlName("FrmTool", frame)).visible;
}

void MainForm::showFrames(std::initializer_list<int> frames, bool visible)
{
    for (int f : frames)
        ctl(controlName("FrmTool", f)).visible = visible;
}

bool MainForm::narrow() const
{
    return m_geometry.width <= kNarrowWidth;
}

void MainForm::WidenWindow()
{
    const auto scr = m_screen.size();
    auto& g = m_geometry;
    if (g.left == centred(scr.width, g.width))
        g.left = centred(scr.width, g.width + kPaneExtraWidth);
    if (g.left + g.width + kPaneExtraWidth > scr.width)
        g.left = scr.width - kWideRightMargin;
    g.width = kWideWidth;
}

void MainForm::hideCalendar()
{
    if (has("FrmDate"))
        ctl("FrmDate").visible = false;
}

void MainForm::PricesCommand()
{
    if (narrow()) {
        showFrames({5, 6}, true);
        showFrames({8, 9, 10}, false);
        if (m_geometry.height > kToolBarShownAbove)
            showFrames({7}, true);
        WidenWindow();
    } else if (frameShown(5) && frameShown(6)) {
        m_geometry.width = kNarrowWidth;
        showFrames({5, 6, 7, 8, 9, 10}, false);
        m_lastPane = LastPane::Prices;
        return;
    } else {
        showFrames({5, 6}, true);
        showFrames({8, 9, 10}, false);
    }
    selectVentClassOfPanel();
    m_lastPane = LastPane::Prices;
}

void MainForm::InvoiceCommand()
{
    hideCalendar();
    if (narrow()) {
        showFrames({8}, true);
        showFrames({5, 6, 9, 10}, false);
        if (m_geometry.height > kToolBarShownAbove)
            showFrames({7}, true);
        WidenWindow();
    } else if (frameShown(8)) {
        m_geometry.width = kNarrowWidth;
        showFrames({5, 6, 7, 8, 9, 10}, false);
    } else {
        showFrames({8}, true);
        showFrames({5, 6, 9, 10}, false);
    }
    // The invoice list loses its highlight here once it exists.
    m_lastPane = LastPane::Invoice;
}

void MainForm::ToolBarCommand()
{
    const auto scr = m_screen.size();
    auto& g = m_geometry;
    if (g.height <= kLowHeight) {
        if (g.top + g.height + kToolBarExtraHeight > scr.height)
            g.top = scr.height - kToolBarBottomMargin;
        showFrames({3}, true);
        if (g.width > kPaneShownAbove)
            showFrames({7}, true);
        g.height = kToolBarHeight;
    } else {
        g.height = kLowHeight;
        showFrames({3, 7}, false);
    }
}

void MainForm::AboutCommand()
{
    // The About texts take a random colour here, once per opening, when that pane is built.
    showFrames({9, 10}, true);
    showFrames({5, 6, 8}, false);
    if (narrow()) {
        showFrames({7}, true);
        WidenWindow();
    }
    // The first empty company line takes the focus; with none empty, the keypad does.
    for (int i = 0; i < 4; ++i) {
        const std::string line = controlName("Text1", i);
        if (has(line) && ctl(line).text.empty()) {
            setFocus(line);
            return;
        }
    }
    parkFocus();
}

void MainForm::CloseAbout()
{
    // Its button lives in the About pane, which only a wide window shows.
    if (narrow())
        return;
    cancelVentPriceEdit();
    if (m_lastPane == LastPane::Invoice) {
        hideCalendar();
        showFrames({8}, true);
        focusIfPresent("TxtInfo(0)");
    } else {
        showFrames({5, 6}, true);
        focusIfPresent("TxtVPrice");
    }
    showFrames({9, 10}, false);
}

void MainForm::CloseTools()
{
    m_geometry.width = kNarrowWidth;
    m_geometry.height = kLowHeight;
    showFrames({3, 5, 6, 7, 8, 9, 10}, false);
}

// ---- commands -------------------------------------------------------------------------

void MainForm::calcCommand(int i)
{
    if (!m_calc.guard())
        return;
    // Backspace and the vent-price save keep the focus where the user is typing.
    if (m_visible && i != 0 && i != 9)
        parkFocus();
    switch (i) {
    case 0:
        m_calc.Backspace();
        break;
    case 1:
    case 7:
        m_calc.ResetPanel();
        break;
    case 2:
        m_calc.setChkLabor(state().ChkLabor == 1 ? 0 : 1);
        break;
    case 3:
        PricesCommand();
        break;
    case 4:
        PriceListMenu();
        break;
    case 5:
        m_calc.ToggleUnits();
        break;
    case 6:
        m_calc.ToggleDigitCount();
        break;
    case 8:
        PriceBreakdownMenu();
        break;
    default:
        // 9 to 11 save, select and unselect vent prices once the vent-price editor exists.
        break;
    }
}

void MainForm::listCommand(int i)
{
    if (!m_calc.guard())
        return;
    switch (i) {
    case 0:
        parkFocus();
        InvoiceCommand();
        break;
    case 4:
        parkFocus();
        ToolBarCommand();
        break;
    default:
        // 1 to 3 save or delete the panel, open the invoice-list menu and start a new list
        // once the invoice list exists.
        break;
    }
}

void MainForm::toolCommand(int index)
{
    if (!m_calc.guard())
        return;
    if (m_visible && index != 3 && index != 4 && index != 11 && index != 13)
        parkFocus();
    switch (index) {
    case 11:
        AboutCommand();
        break;
    case 12:
        CloseTools();
        break;
    case 13:
        CloseAbout();
        break;
    default:
        // Patterns, data utilities, exit, calculator, Vellumor and help arrive with the
        // tool bar.
        break;
    }
}

void MainForm::selectVentClassOfPanel()
{
    // Passing through the hidden option makes the class's own reaction run even when it is
    // chosen already.
    selectOptVent(0);
    const auto& s = state();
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

void MainForm::selectOptVent(int option)
{
    if (option == m_optVent)
        return;
    m_optVent = option;
    // The hidden option only empties the editor's list.
    if (option == 0)
        return;
    m_optVent0Caption = std::to_string(option);
    auto& save = ctl("CmdCalc(9)");
    save.enabled = false;
    save.backColor = kWindowColor;
    m_selectedVents = "0";
    // The class's vent sizes fill the list, and the price field takes the focus, once the
    // vent-price editor exists.
}

void MainForm::cancelVentPriceEdit()
{
    auto& save = ctl("CmdCalc(9)");
    if (!save.enabled)
        return;
    save.enabled = false;
    save.backColor = kWindowColor;
    m_selectedVents = "0";
    if (has("TxtVPrice"))
        ctl("TxtVPrice").text = "$0.00";
}

void MainForm::PriceListMenu()
{
    const auto& keypad = ctl("FrmTool(2)");
    const auto& button = ctl("CmdCalc(4)");
    m_menuRequest = MenuRequest{"MnuCalc(2)", keypad.left + button.left + button.width, ctl("FrmTool(0)").top};
}

void MainForm::PriceBreakdownMenu()
{
    const auto& s = m_calc.state();
    m_taxLine = "- Tax ........... " + pricing::formatDollars(s.LblTax);
    m_totalLine = "- Total ......... " + pricing::formatDollars(s.LblTotal);
    const auto& frame = ctl("FrmTool(1)");
    const auto& button = ctl("CmdCalc(8)");
    m_menuRequest =
        MenuRequest{"MnuCalc(3)", frame.left + button.left + button.width, frame.top + button.top - 30};
}

// ---- price lists ----------------------------------------------------------------------

void MainForm::selectPriceList(int index)
{
    if (index < 0 || index >= pricing::PriceLists::kCount)
        return;
    ctl("CmbPrice").selected = index;
    if (m_lists.choose(index)) {
        cancelVentPriceEdit();
        // The list's prices load here, and a visible window re-prices the panel and the
        // invoice list, once price lists are stored.
        if (!m_visible)
            return;
    }
    // A list chosen in the chooser moves the focus on to its first price field once the
    // fields exist; one chosen from the menu leaves the focus where it is.
}

// ---- keyboard -------------------------------------------------------------------------

void MainForm::stopCredits()
{
    m_creditsRunning = false;
}

void MainForm::selectNextVent()
{
    const auto& s = m_calc.state();
    const int count = static_cast<int>(s.CmbVentItems.size());
    if (s.genericVentList()) {
        if (count == 2)
            m_calc.selectCmbVent(1);
        return;
    }
    if (count < 2)
        return;
    // Wraps to the first vent size, never to " Solid".
    int next = s.CmbVentIndex + 1;
    if (next >= count || next < 1)
        next = 1;
    m_calc.selectCmbVent(next);
}

void MainForm::windowLetter(const KeyEvent& k)
{
    const bool modified = k.shift || k.ctrl || k.alt;
    switch (k.ch) {
    case 'D':
        if (modified && frameShown(8))
            click("LblInv(4)");
        break;
    case 'E':
        if (modified && frameShown(8))
            click("LblInv(5)");
        break;
    case 'F':
    case 'I':
        m_calc.ToggleUnits();
        break;
    case 'O':
    case 'U':
        m_calc.ToggleDigitCount();
        break;
    case 'W':
        m_calc.setChkFocus(0);
        break;
    case 'H':
        m_calc.setChkFocus(1);
        break;
    case 'Q':
        m_calc.setChkFocus(2);
        break;
    case 'S':
        if (!state().CmbVentItems.empty())
            m_calc.selectCmbVent(0);
        break;
    case 'V':
        selectNextVent();
        break;
    case 'X':
        click("CmdInv(2)");
        break;
    default:
        break;
    }
}

bool MainForm::keyDown(const KeyEvent& k)
{
    const auto& s = m_calc.state();
    // While the credits run, keys only steer them; Shift alone is let through.
    if (m_creditsRunning && !(k.shift && !k.ctrl && !k.alt)) {
        if (k.key != Key::F12)
            stopCredits();
        return true;
    }
    if (s.ChkTimeOut == 1)
        return true;
    if (k.key == Key::F1) {
        // The help file opens here at its contents once the tool commands exist.
        return true;
    }
    if (s.LblFocus == "Ent_Text")
        return false;
    const bool letter = k.key == Key::Letter;
    if (k.key == Key::Escape || k.key == Key::KeypadPlus || (letter && k.ch == 'N')) {
        m_calc.ResetPanel();
        return !letter;
    }
    if (s.LblFocus == "Ent_Prices")
        return false;

    if (k.key == Key::KeypadMinus) {
        click("CmdList(1)");
        return true;
    }
    if (k.key == Key::Delete) {
        m_calc.DeleteActiveField();
        return true;
    }
    if (letter) {
        windowLetter(k);
        return false;
    }

    // Keys of the focused control.
    auto [base, index] = splitName(m_focus);
    const bool keypadFocus = base == "CmdNum" || base == "CmdCalc" || base == "CmdSum" || base == "CmdOpt"
        || base == "CmdList" || base == "OptVent" || m_focus == "ChkVentInc";
    if (k.key == Key::Backspace && keypadFocus) {
        m_calc.Backspace();
        return true;
    }
    if (k.key == Key::Enter && (m_focus == "CmdSum(1)" || base == "OptVent" || m_focus == "ChkVentInc")) {
        m_calc.NextField();
        return true;
    }
    return false;
}

void MainForm::keyPress(char ch)
{
    m_calc.KeyboardKey(ch);
}

// ---- data file, choosers ----------------------------------------------------------------

store::Result<void> MainForm::attachDataFile(store::Database& db)
{
    // 6. The price list in use when the program last ended.
    m_lists.attach(db);
    auto last = pricing::PriceLists::lastUsed(db);
    if (!last)
        return last.error();
    selectPriceList(*last);

    // 8. The pattern names; the first is chosen.
    auto patterns = PatternTable(db).names();
    if (!patterns)
        return patterns.error();
    m_calc.setPatternList(*patterns);

    // 9. The saved panels; none of them is the current panel.
    if (auto r = m_saved.open(db); !r)
        return r;
    m_saved.find("");
    return {};
}

std::optional<std::string> MainForm::takeDropDownRequest()
{
    auto request = std::move(m_dropDown);
    m_dropDown.reset();
    return request;
}

void MainForm::openDropDown(const std::string& combo, const std::string& focus)
{
    setFocus(focus);
    m_dropDown = combo;
}

void MainForm::openPatternList()
{
    openDropDown("CmbPttn", "CmdSum(1)");
}

} // namespace lumenar::ui
