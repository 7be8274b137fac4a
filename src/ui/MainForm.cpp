#include "ui/MainForm.h"

#include "calc/Text.h"

#include <stdexcept>

namespace lumenar::ui {

namespace {

constexpr unsigned kFocusFrameColor = 0x000000C0;
constexpr unsigned kDigitKeyColor = 0x00E0E0D4;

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

} // namespace

MainForm::MainForm(ports::Dialogs& dialogs, ports::Screen& screen)
    : m_dialogs(dialogs)
    , m_screen(screen)
    , m_calc(*this)
{
    buildControls();
    // Initial texts of the displays, and a centred narrow window.
    auto& s = m_calc.mutableState();
    s.CmbVentItems = {" Solid", " Vent"};
    s.CmbVentIndex = -1;
    m_calc.selectCmbVent(0);
    const auto scr = m_screen.size();
    m_geometry.width = 4700;
    m_geometry.height = 4635;
    m_geometry.left = scr.width / 2 - m_geometry.width / 2;
    m_geometry.top = scr.height / 2 - m_geometry.height / 2;
}

void MainForm::show()
{
    m_visible = true;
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
    frame(0, 60, 0, 4480, 720, true);
    frame(1, 60, 610, 4480, 860, true);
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
    auto& hoverClear = ctl("CmdCalc(7)");
    hoverClear.visible = s.CmdCalc7Visible;
    hoverClear.left = inches ? 750 : 780;

    auto& rect0 = ctl("ShpRect(0)");
    const auto& framed = ctl(controlName(inches ? "LblSize" : "LblFoot", s.ShpRect0Field));
    rect0.left = framed.left - 30;
    rect0.width = framed.width + 60;
    rect0.visible = s.ShpRect0Visible;
    ctl("ShpRect(1)").visible = s.ShpRect1Visible;

    ctl("LblQty").text = s.LblQty;
    ctl("CmdNum(11)").text = s.WhqKey;
    ctl("CmdNum(10)").enabled = !inches;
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
    ctl("LblVentLoc").visible = s.LblVentLocVisible;
    ctl("ShpBox(4)").visible = s.LblVentLocVisible;
    ctl("TxtPttn").text = s.TxtPttn;

    ctl("TxtPanel").text = s.TxtPanel;
    auto& tax = ctl("LblTax");
    tax.text = s.LblTax;
    tax.align = s.LblTaxRightAligned ? Align::Right : Align::Left;
    auto& total = ctl("LblTotal");
    total.text = s.LblTotal;
    total.align = s.LblTotalRightAligned ? Align::Right : Align::Left;
    ctl("ImgRfresh").visible = s.ImgRfreshVisible;
    auto& save = ctl("CmdList(1)");
    save.text = s.CmdList1Caption;
    save.backColor = s.CmdList1Color;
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
        m_calc.mutableState().LblFocus.clear();
    (void)index;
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
        if (!m_calc.guard())
            return;
        if (m_visible && i != 0 && i != 9)
            parkFocus();
        switch (i) {
        case 0:
            // Backspace applies the guard itself; it has already passed here.
            m_calc.Backspace();
            break;
        case 1:
        case 7:
            m_calc.ResetPanel();
            break;
        case 5:
            m_calc.ToggleUnits();
            break;
        case 6:
            m_calc.ToggleDigitCount();
            break;
        default:
            break;
        }
    } else if (base == "LblSize" || base == "LblFoot") {
        m_calc.ClickSizeField(i);
    } else if (name == "LblQty") {
        m_calc.ClickQuantity();
    } else if (name == "LblVentLoc") {
        m_calc.ClickVentLocation();
    } else if (base == "LblCalc" && (i == 0 || i == 1)) {
        m_calc.ResetPanel();
    }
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
    auto& s = m_calc.mutableState();
    auto [base, i] = splitName(name);
    if (base == "LblCalc" && (i == 0 || i == 1)) {
        if (!s.LblSize[0].empty() || !s.LblSize[1].empty())
            s.CmdCalc7Visible = true;
    } else if (base == "LblSize" || base == "LblFoot" || base == "FrmTool" || name == "LblVentLoc") {
        s.CmdCalc7Visible = false;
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
    }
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
    int next = s.CmbVentIndex + 1;
    if (next >= count || next < 1)
        next = 1;
    m_calc.selectCmbVent(next);
}

bool MainForm::keyDown(const KeyEvent& k)
{
    auto& s = m_calc.mutableState();
    if (s.ChkTimeOut == 1)
        return true;
    if (s.LblFocus == "Ent_Text")
        return false;
    if (k.key == Key::Escape || k.key == Key::KeypadPlus || (k.key == Key::Letter && k.ch == 'N' && !k.ctrl && !k.alt)) {
        m_calc.ResetPanel();
        return k.key != Key::Letter;
    }
    if (s.LblFocus == "Ent_Prices")
        return false;

    if (k.key == Key::Delete) {
        m_calc.DeleteActiveField();
        return true;
    }
    if (k.key == Key::Letter && !k.ctrl && !k.alt) {
        switch (k.ch) {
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
            if (!s.CmbVentItems.empty())
                m_calc.selectCmbVent(0);
            break;
        case 'V':
            selectNextVent();
            break;
        default:
            break;
        }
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

} // namespace lumenar::ui
