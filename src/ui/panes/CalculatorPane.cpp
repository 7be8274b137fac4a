#include "ui/panes/CalculatorPane.h"

#include "base/Text.h"
#include "pricing/Money.h"
#include "pricing/PriceEntry.h"
#include "ui/panes/PriceFields.h"

namespace lumenar::ui {

namespace {

using C = ControlId;

constexpr unsigned kFocusFrameColor = 0x000000C0;
// The pattern list's width until a long name widens it.
constexpr int kPatternListWidth = 1485;

// Places of the tax and the total in their frame, in twips.
struct Place {
    int left;
    int width;
};
constexpr Place kTaxPlace{2000, 1050};
constexpr Place kTotalPlace{3110, 1130};
constexpr int kPanelWidth = 1250;
constexpr unsigned kSavedButtonColor = 0x00E1FFFF;

// Where each control stands in its frame, in twips, in the order the pane builds them.
// The size fields in inches and in feet share their places; the mode decides which shows.
constexpr Box kLayout[] = {
    // FrmTool(0): the size, the vent style and the pattern.
    {C::LblSize_0, 60, 120, 690, 420},
    {C::LblFoot_0, 60, 120, 720, 420},
    {C::LblSize_1, 1050, 120, 690, 420},
    {C::LblFoot_1, 1020, 120, 720, 420},
    {C::LblCalc_0, 750, 120, 300, 420},
    {C::LblCalc_1, 780, 180, 240, 360},
    {C::CmdCalc_7, 750, 210, 270, 270},
    {C::ShpRect_0, 30, 90, 750, 480},
    {C::LblVentLoc, 1830, 360, 780, 240},
    {C::ShpBox_4, 1815, 345, 810, 270},
    {C::CmbVent, 2660, 60, 1500, 300},
    {C::CmdCmb_0, 4160, 60, 270, 300},
    // Under the name box and its button, ending at the frame's right.
    {C::CmbPttn, 4480 - kPatternListWidth - 100, 375, kPatternListWidth, 270},
    {C::Label1_19, 2660, 375, 1500, 270},
    {C::TxtPttn, 2680, 390, 1460, 240},
    {C::CmdCmb_1, 4160, 375, 270, 270},
    // FrmTool(1): panel price, quantity, tax and total under their captions.
    {C::LblCalc_2, 60, 120, 1250, 195},
    {C::LblCalc_3, 1370, 120, 560, 195},
    {C::LblCalc_4, 2000, 120, 1050, 195},
    {C::LblCalc_5, 3110, 120, 1150, 195},
    {C::TxtPanel, 60, 340, kPanelWidth, 380},
    {C::LblQty, 1370, 340, 560, 380},
    // The quantity frame lies between the caption above (ending at 315) and the label.
    {C::ShpRect_1, 1340, 320, 620, 420},
    {C::LblTax, kTaxPlace.left, 340, kTaxPlace.width, 380},
    {C::LblTotal, kTotalPlace.left, 340, kTotalPlace.width, 380},
    {C::CmdCalc_8, 4260, 340, 180, 380},
    {C::ImgRfresh, 1080, 130, 210, 210},
    // FrmTool(2): the keypad row by row, "=" with the focus button behind it, and the two
    // command columns.
    {C::CmdNum_7, 60, 90, 560, 440},
    {C::CmdNum_8, 650, 90, 560, 440},
    {C::CmdNum_9, 1240, 90, 560, 440},
    {C::CmdNum_4, 60, 560, 560, 440},
    {C::CmdNum_5, 650, 560, 560, 440},
    {C::CmdNum_6, 1240, 560, 560, 440},
    {C::CmdNum_1, 60, 1030, 560, 440},
    {C::CmdNum_2, 650, 1030, 560, 440},
    {C::CmdNum_3, 1240, 1030, 560, 440},
    {C::CmdNum_0, 60, 1500, 560, 440},
    {C::CmdNum_10, 650, 1500, 560, 440},
    {C::CmdNum_11, 1240, 1500, 560, 440},
    {C::CmdSum_1, 60, 1970, 1740, 440},
    {C::CmdSum_0, 60, 1970, 1740, 440},
    {C::CmdCalc_0, 1880, 90, 1250, 330},
    {C::CmdCalc_1, 1880, 460, 1250, 330},
    {C::CmdCalc_2, 1880, 830, 1250, 330},
    {C::CmdCalc_3, 1880, 1200, 1250, 330},
    {C::CmdCalc_4, 1880, 1570, 1250, 330},
    {C::CmdCalc_5, 1880, 1940, 1250, 330},
    {C::CmdCalc_6, 1880, 2310, 1250, 330},
    {C::CmdList_0, 3180, 90, 1240, 330},
    {C::CmdList_1, 3180, 460, 1240, 330},
    {C::CmdList_2, 3180, 830, 1240, 330},
    {C::CmdList_3, 3180, 1200, 1240, 330},
    {C::CmdList_4, 3180, 1570, 1240, 330},
};
static_assert(placesEachControlOnce(kLayout), "a control has two places in the layout");

// Keypad positions: rows of the keypad from the top, left to right.
constexpr int kKeypadRows[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, 10, 11}};

bool inFamily(ControlId id, ControlId first, ControlId last)
{
    return slot(id) >= slot(first) && slot(id) <= slot(last);
}

bool isSize(ControlId id)
{
    return inFamily(id, C::LblSize_0, C::LblFoot_1);
}

// Keypad keys and command buttons: they route the keyboard to the keypad.
bool isKeypadButton(ControlId id)
{
    return inFamily(id, C::CmdNum_0, C::CmdCalc_8) || inFamily(id, C::CmdList_0, C::CmdList_4);
}

// LblQty's caption: the quantity with the digits it was entered with, "05"; "" for none.
std::string quantityCaption(const calc::Quantity& q)
{
    if (q.empty())
        return {};
    std::string digits = std::to_string(q.value());
    if (static_cast<int>(digits.size()) < q.digits())
        digits.insert(0, q.digits() - digits.size(), '0');
    return digits;
}

} // namespace

CalculatorPane::CalculatorPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc,
                               const pricing::PriceLists& lists, invoice::InvoiceList& list,
                               const pricing::PanelPrice& pricer, invoice::Workbench& work)
    : Pane(controls, window)
    , m_calc(calc)
    , m_lists(lists)
    , m_list(list)
    , m_pricer(pricer)
    , m_work(work)
{
    build();
    // The generic style list, with "Solid" chosen.
    m_calc.selectCmbVent(0);
}

void CalculatorPane::build()
{
    auto put = [&](ControlId id, ControlKind kind, ControlId parent, std::string text = {}) -> Control& {
        return add(makeControl(id, kind, parent, kLayout, std::move(text)));
    };

    // Size fields: inches form and feet form share their places; the mode decides which shows.
    const C f0 = C::FrmTool_0;
    for (int i = 0; i < 2; ++i) {
        auto& size = put(indexed(C::LblSize_0, i), ControlKind::Label, f0);
        size.fontPoints = 18, size.bold = true, size.align = Align::Center, size.backColor = kButtonColor;
        auto& foot = put(indexed(C::LblFoot_0, i), ControlKind::Label, f0);
        foot.fontPoints = 13.5, foot.bold = true, foot.align = Align::Center, foot.backColor = kButtonColor;
        foot.visible = false;
    }
    auto& bigX = put(C::LblCalc_0, ControlKind::Label, f0, "x");
    bigX.fontPoints = 18, bigX.align = Align::Center;
    auto& smallX = put(C::LblCalc_1, ControlKind::Label, f0, "x");
    smallX.fontPoints = 10, smallX.align = Align::Center, smallX.visible = false;
    auto& hoverClear = put(C::CmdCalc_7, ControlKind::Button, f0, "X");
    hoverClear.visible = false, hoverClear.fontPoints = 7, hoverClear.tooltip = " Clear ";
    auto& rect0 = put(C::ShpRect_0, ControlKind::Shape, f0);
    rect0.borderOnly = true, rect0.foreColor = kFocusFrameColor;
    auto& ventLoc = put(C::LblVentLoc, ControlKind::Label, f0, calc::ventLocationText(calc::VentLocation::Center));
    ventLoc.align = Align::Center, ventLoc.visible = false, ventLoc.fontPoints = 7.5;
    auto& box4 = put(C::ShpBox_4, ControlKind::Shape, f0);
    box4.borderOnly = true, box4.visible = false;
    put(C::CmbVent, ControlKind::ComboBox, f0).fontPoints = 8.25;
    put(C::CmdCmb_0, ControlKind::Button, f0, "v").fontPoints = 6;
    // The pattern list is never seen itself: it lies under the name box and its button, and
    // only its drop-down list opens, as wide as the list.
    put(C::CmbPttn, ControlKind::ComboBox, f0).tabStop = false;
    put(C::Label1_19, ControlKind::Label, f0).backColor = kButtonColor;
    auto& patternName = put(C::TxtPttn, ControlKind::TextBox, f0);
    patternName.fontPoints = 8.25, patternName.locked = true;
    put(C::CmdCmb_1, ControlKind::Button, f0, "v").fontPoints = 6;

    // Panel price, quantity, tax and total.
    const C f1 = C::FrmTool_1;
    const char* captions[] = {"Panel", "Qty", "Tax", "Total+"};
    for (int i = 0; i < 4; ++i) {
        auto& cap = put(indexed(C::LblCalc_0, i + 2), ControlKind::Label, f1, captions[i]);
        cap.fontPoints = 8, cap.bold = true, cap.align = i == 1 ? Align::Center : Align::Left;
    }
    auto& panel = put(C::TxtPanel, ControlKind::TextBox, f1, "$0.00");
    panel.fontPoints = 11, panel.bold = true, panel.align = Align::Right;
    panel.maxLength = pricing::maxEntryLength(pricing::PriceEntryField::PanelPrice);
    auto& qty = put(C::LblQty, ControlKind::Label, f1);
    qty.fontPoints = 11, qty.bold = true, qty.align = Align::Center, qty.backColor = kButtonColor;
    auto& rect1 = put(C::ShpRect_1, ControlKind::Shape, f1);
    rect1.borderOnly = true, rect1.foreColor = kFocusFrameColor, rect1.visible = false;
    // Tax and total stand right-aligned whenever they show an amount.
    auto& tax = put(C::LblTax, ControlKind::Label, f1, "$0.00");
    tax.fontPoints = 11, tax.align = Align::Right;
    auto& total = put(C::LblTotal, ControlKind::Label, f1, "$0.00");
    total.fontPoints = 11, total.bold = true, total.align = Align::Right;
    put(C::CmdCalc_8, ControlKind::Button, f1, ".").tooltip = " Price Breakdown ";
    auto& refresh = put(C::ImgRfresh, ControlKind::Image, f1, "R");
    refresh.visible = false, refresh.tooltip = " Recalculate panel price ";

    // Keypad, "=" and the command columns.
    const C f2 = C::FrmTool_2;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int k = kKeypadRows[r][c];
            std::string caption = k < 10 ? std::to_string(k) : k == 10 ? "." : "W";
            auto& key = put(indexed(C::CmdNum_0, k), ControlKind::Button, f2, caption);
            key.fontPoints = 12, key.bold = true;
        }
    }
    // The focus button lies behind "=", which takes every click: it only ever holds the
    // parked keyboard focus.
    put(C::CmdSum_1, ControlKind::Button, f2);
    auto& equals = put(C::CmdSum_0, ControlKind::Button, f2, "=");
    equals.fontPoints = 14, equals.bold = true;

    const char* calcCaptions[] = {"&Backspc",      "&Clear",           "Deduct &Labor", "P&rices",
                                  "&Price List #", "Use Foot / &Inch", "> 100\""};
    for (int i = 0; i < 7; ++i)
        put(indexed(C::CmdCalc_0, i), ControlKind::Button, f2, calcCaptions[i]);
    const char* listCaptions[] = {"Inv&oice", "Sa&ve Panel", "Invoice li&st", "&New List", "&Tool Bar"};
    for (int i = 0; i < 5; ++i)
        put(indexed(C::CmdList_0, i), ControlKind::Button, f2, listCaptions[i]);

    addMenu(makeMenu(MenuId::MnuCalc_3, breakdownCaptions()));
    // The invoice list rebuilds this menu before it opens; its first line always exists.
    addMenu(makeMenu(MenuId::MnuCalc_5, {"Invoice List Empty"}));
}

void CalculatorPane::present()
{
    const auto& s = m_calc.state();
    const bool inches = s.inchesMode();
    for (int i = 0; i < 2; ++i) {
        auto& size = ctl(indexed(C::LblSize_0, i));
        size.text = s.LblSize[i].text();
        size.visible = inches;
        auto& foot = ctl(indexed(C::LblFoot_0, i));
        foot.text = s.LblFoot[i];
        foot.visible = !inches;
    }
    ctl(C::LblCalc_0).visible = inches;
    ctl(C::LblCalc_1).visible = !inches;
    if (s.ResetCount != m_resetsSeen) {
        m_resetsSeen = s.ResetCount;
        m_hoverClear = false;
    }
    auto& hoverClear = ctl(C::CmdCalc_7);
    hoverClear.visible = m_hoverClear;
    hoverClear.left = inches ? 750 : 780;

    // The focus highlight frames the active size field, or the quantity.
    const bool quantity = s.ChkFocus == 2;
    auto& rect0 = ctl(C::ShpRect_0);
    if (!quantity) {
        const auto& framed = controls().at(indexed(inches ? C::LblSize_0 : C::LblFoot_0, s.ChkFocus));
        rect0.left = framed.left - 30;
        rect0.width = framed.width + 60;
    }
    rect0.visible = !quantity;
    ctl(C::ShpRect_1).visible = quantity;

    ctl(C::LblQty).text = quantityCaption(s.LblQty);
    ctl(C::CmdNum_11).text = s.WhqKey;
    ctl(C::CmdNum_10).enabled = !inches;
    ctl(C::CmdCalc_4).text = "&Price List #" + std::to_string(m_lists.current() + 1);
    ctl(C::CmdCalc_5).text = inches ? "Use Foot / &Inch" : "Use &Inches";
    auto& digits = ctl(C::CmdCalc_6);
    digits.text = calc::inchDigitsCaption(s.Digits);
    digits.enabled = s.CmdCalc6Enabled;
    ctl(C::CmdCalc_2).text = s.ChkLabor == 1 ? "Deduct &Labor" : "Include &Labor";
    ctl(C::LblCalc_5).text = s.ChkLabor == 1 ? "Total+" : "Total";

    auto& cmbVent = ctl(C::CmbVent);
    cmbVent.items = s.CmbVentItems;
    cmbVent.selected = s.CmbVentIndex;
    auto& ventLoc = ctl(C::LblVentLoc);
    ventLoc.text = calc::ventLocationText(s.VentLoc);
    // The hint names what a click on the label does.
    ventLoc.tooltip = s.VentLoc == calc::VentLocation::Center ? " Change to top vent " : " Change to center vent ";
    ventLoc.visible = s.LblVentLocVisible;
    ctl(C::ShpBox_4).visible = s.LblVentLocVisible;
    ctl(C::TxtPttn).text = s.TxtPttn;
    presentPatternList();

    presentPanelPrice(panelText());
    presentAmount(C::LblTax, pricing::ShowAmount(s.Tax), kTaxPlace.left, kTaxPlace.width);
    presentAmount(C::LblTotal, pricing::ShowAmount(s.Total), kTotalPlace.left, kTotalPlace.width);
    ctl(C::ImgRfresh).visible = s.PriceOutOfDate;
    auto& save = ctl(C::CmdList_1);
    save.text = s.InInvoiceList ? "&Delete Pnl" : "Sa&ve Panel";
    save.backColor = s.InInvoiceList ? kSavedButtonColor : kButtonColor;

    auto& breakdown = mnu(MenuId::MnuCalc_3);
    const auto captions = breakdownCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i)
        breakdown.items[i].caption = captions[i];
}

// ---- events ---------------------------------------------------------------------------

void CalculatorPane::click(ControlId id)
{
    if (inFamily(id, C::CmdNum_0, C::CmdNum_9)) {
        m_calc.KeypadDigit(static_cast<char>('0' + indexOf(id)));
    } else if (id == C::CmdNum_10) {
        m_calc.KeypadPoint();
    } else if (id == C::CmdNum_11 || id == C::CmdSum_1) {
        m_calc.NextField();
    } else if (id == C::CmdSum_0) {
        m_calc.EqualsClick();
    } else if (inFamily(id, C::CmdCalc_0, C::CmdCalc_8)) {
        command(static_cast<CalcCommand>(indexOf(id)));
    } else if (inFamily(id, C::CmdList_0, C::CmdList_4)) {
        listCommand(static_cast<ListCommand>(indexOf(id)));
    } else if (isSize(id)) {
        m_calc.ClickSizeField(indexOf(id));
    } else if (id == C::LblQty) {
        m_calc.ClickQuantity();
    } else if (id == C::LblVentLoc) {
        m_calc.ClickVentLocation();
    } else if (id == C::LblCalc_0 || id == C::LblCalc_1) {
        m_calc.ResetPanel();
    } else if (id == C::Label1_19) {
        // A click on the name box itself gives it the focus, which opens the list too.
        hideHoverClear();
        openPatternList();
    } else if (id == C::CmdCmb_0) {
        window().setFocus(C::CmbVent);
        window().openDropDown(C::CmbVent);
    } else if (id == C::CmdCmb_1) {
        openPatternList();
    } else if (id == C::ImgRfresh) {
        m_calc.RefreshImageClick();
    }
}

void CalculatorPane::mouseDown(ControlId id, const MouseEvent&)
{
    if (id == C::CmdSum_0)
        m_calc.EqualsMouseDown();
    // A long tax or total is shown whole while the mouse is pressed on it.
    if ((id == C::LblTax || id == C::LblTotal) && isLongAmount(id, amountText(id))
        && !(id == C::LblTotal && m_calc.state().ChkTimeOut == 1))
        m_opened = id;
}

void CalculatorPane::mouseUp(ControlId id)
{
    if (m_opened == id)
        m_opened.reset();
}

void CalculatorPane::doubleClick(ControlId id)
{
    if (isSize(id))
        m_calc.DoubleClickSizeField(indexOf(id));
    else if (id == C::LblQty)
        m_calc.DoubleClickQuantity();
    else if (id == C::TxtPanel && m_calc.state().ChkTimeOut != 1)
        setPanelText("");
}

void CalculatorPane::mouseMove(ControlId id)
{
    const auto& s = m_calc.state();
    if (id == C::LblCalc_0 || id == C::LblCalc_1) {
        if (!s.LblSize[0].empty() || !s.LblSize[1].empty()) {
            m_hoverClear = true;
            m_resetsSeen = s.ResetCount; // only a later reset takes it away
        }
    } else if (isSize(id) || id == C::LblVentLoc) {
        hideHoverClear();
    }
}

void CalculatorPane::comboSelect(ControlId id, int index)
{
    if (id == C::CmbVent) {
        if (m_calc.state().ChkTimeOut == 1)
            return;
        m_calc.selectCmbVent(index);
    } else if (id == C::CmbPttn) {
        m_calc.selectCmbPttn(index);
    }
}

void CalculatorPane::gotFocus(ControlId id)
{
    if (isKeypadButton(id))
        m_calc.setKeyRouting(calc::KeyRouting::Keypad);
    // The hover clear button only belongs to the mouse being near the size fields.
    if (id == C::CmbVent || id == C::TxtPttn || id == C::TxtPanel)
        hideHoverClear();
    // The name box stands for the pattern list: arriving on it opens the list, so that the
    // keyboard reaches it too.
    if (id == C::TxtPttn)
        openPatternList();
    // Of a long price only the first ten characters are selected, so the typing replaces
    // the amount and the cursor stays in view.
    if (id == C::TxtPanel)
        enterPriceField(window(), m_calc, id, panelText(), true, 10);
}

void CalculatorPane::lostFocus(ControlId id)
{
    if (id == C::TxtPanel)
        leavePanelPrice();
}

void CalculatorPane::textEdited(ControlId id, const std::string& text)
{
    if (id == C::TxtPanel)
        setPanelText(text);
}

bool CalculatorPane::refusesChar(ControlId id, char ch)
{
    return id == C::TxtPanel && !pricing::typableInPriceField(ch);
}

void CalculatorPane::leavePanelPrice()
{
    const auto& s = m_calc.state();
    const bool sized = s.sizesAbove(5);
    if (!sized) {
        // There is no panel to price.
        setPanelText("$0.00");
        m_calc.setKeyRouting(calc::KeyRouting::Keypad);
        return;
    }
    pricing::EntryCheck check;
    const std::string typed = panelText();
    if (base::trim(typed).empty())
        check.text = "$0.00";
    else
        check = pricing::checkEntry(pricing::PriceEntryField::PanelPrice, typed);
    if (!check.accepted()) {
        refuseEntry(
            window(), m_calc, C::TxtPanel, check, [&](const std::string& t) { setPanelText(t); },
            window().preEditText());
        return;
    }
    setPanelText(check.text);
    acceptEntry(m_calc);
    m_calc.repriceTypedPanel(check.text != window().preEditText());
    window().selectText(C::TxtPanel, 0, 0);
}

void CalculatorPane::hideHoverClear()
{
    m_hoverClear = false;
}

void CalculatorPane::presentPatternList()
{
    const auto& s = m_calc.state();
    auto& patterns = ctl(C::CmbPttn);
    if (patterns.items != s.CmbPttnItems) {
        // Widened for an entry wider than the list so far, so that its drop-down list shows
        // every name whole; the list keeps its right edge inside the top frame.
        int width = kPatternListWidth;
        for (const auto& item : s.CmbPttnItems) {
            const int text = window().textWidth(C::CmbPttn, item);
            if (text > width)
                width = text + 380;
        }
        const auto& frame = controls().at(C::FrmTool_0);
        patterns.width = width;
        patterns.left = frame.width - width - (frame.left + 40);
        patterns.items = s.CmbPttnItems;
    }
    patterns.selected = s.CmbPttnIndex;
}

void CalculatorPane::openPatternList()
{
    window().parkFocus();
    window().openDropDown(C::CmbPttn);
}

// ---- commands -------------------------------------------------------------------------

void CalculatorPane::command(CalcCommand c)
{
    if (!m_calc.guard())
        return;
    // Backspace keeps the focus where the user is typing.
    if (window().windowVisible() && c != CalcCommand::Backspace)
        window().parkFocus();
    switch (c) {
    case CalcCommand::Backspace:
        m_calc.Backspace();
        break;
    case CalcCommand::Clear:
    case CalcCommand::HoverClear:
        m_calc.ResetPanel();
        break;
    case CalcCommand::LaborToggle:
        m_calc.setChkLabor(m_calc.state().ChkLabor == 1 ? 0 : 1);
        break;
    case CalcCommand::Prices:
        window().runPaneCommand(PaneCommand::Prices);
        break;
    case CalcCommand::PriceListMenu:
        PriceListMenu();
        break;
    case CalcCommand::ToggleUnits:
        m_calc.ToggleUnits();
        break;
    case CalcCommand::ToggleDigitCount:
        m_calc.ToggleDigitCount();
        break;
    case CalcCommand::PriceBreakdown:
        PriceBreakdownMenu();
        break;
    case CalcCommand::SaveVentPrices:
    case CalcCommand::SelectAllVents:
    case CalcCommand::UnselectAllVents:
        // Buttons of the vent-price editor in the prices pane.
        break;
    }
}

void CalculatorPane::listCommand(ListCommand c)
{
    if (!m_calc.guard())
        return;
    switch (c) {
    case ListCommand::Invoice:
        window().parkFocus();
        window().runPaneCommand(PaneCommand::Invoice);
        break;
    case ListCommand::ToolBar:
        window().parkFocus();
        window().runPaneCommand(PaneCommand::ToolBar);
        break;
    case ListCommand::SavePanel:
        SavePanel();
        window().parkFocus();
        break;
    case ListCommand::InvoiceListMenu:
        window().parkFocus();
        InvoiceListMenu();
        break;
    case ListCommand::NewList:
        if (!m_list.lines().empty())
            report(m_work.follow(m_list.DBDlPnl(invoice::InvoiceList::DeleteKind::All)));
        window().parkFocus();
        break;
    }
}

void CalculatorPane::SavePanel()
{
    const auto& s = m_calc.state();
    const bool sized = s.sizesAbove(5);
    if (!sized)
        return;
    if (s.genericVentList()) {
        m_calc.setChkFocus(2); // solves first; the next click saves
        return;
    }
    if (s.InInvoiceList) {
        report(m_work.follow(m_list.DBDlPnl(invoice::InvoiceList::DeleteKind::One, s.PanelKey)));
        return;
    }
    report(m_work.follow(
        m_list.DBSvPnl(invoice::InvoiceList::SaveMode::SaveNew, invoice::panelRecord(s, m_pricer.entryTotals()))));
}

void CalculatorPane::InvoiceListMenu()
{
    std::vector<std::string> lines;
    report(m_list.BuildMenu(lines));
    auto& menu = mnu(MenuId::MnuCalc_5);
    menu.items.clear();
    // One line per saved panel, then a separator and "New List"; a list with no panel
    // shows "Invoice List Empty" alone, which does nothing.
    const std::size_t panels = lines.size() > 2 ? lines.size() - 2 : 0;
    m_listMenuKeys.clear();
    m_newListLine = panels > 0 ? static_cast<int>(panels) + 1 : -1;
    const std::string& key = m_calc.state().PanelKey;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        MenuItem item;
        item.id = MenuItemId{MenuId::MnuCalc_5, static_cast<int>(i)};
        item.caption = lines[i];
        if (i < panels) {
            m_listMenuKeys.push_back(invoice::lineKey(lines[i]));
            // The current panel's line carries the check mark.
            item.checked = m_calc.state().InInvoiceList && !key.empty() && m_listMenuKeys.back() == key;
        }
        menu.items.push_back(item);
    }
    const auto& keypad = controls().at(C::FrmTool_2);
    const auto& button = controls().at(C::CmdList_2);
    window().popUpMenu(MenuId::MnuCalc_5, keypad.left + button.left + button.width, keypad.top + button.top);
}

void CalculatorPane::menuClick(MenuItemId item)
{
    if (item.menu == MenuId::MnuCalc_3 && item.index == kDrawingLine) {
        window().openPanelDrawing();
        return;
    }
    if (item.menu != MenuId::MnuCalc_5)
        return;
    if (item.index == m_newListLine) {
        if (!m_list.lines().empty())
            report(m_work.follow(m_list.DBDlPnl(invoice::InvoiceList::DeleteKind::All)));
        return;
    }
    if (item.index < 0 || item.index >= static_cast<int>(m_listMenuKeys.size()))
        return;
    const std::string key = m_listMenuKeys[item.index];
    const auto opened = m_work.openSaved(key);
    if (!opened)
        window().reportFailure(opened.error());
    else if (*opened)
        m_list.highlightKey(key);
}

std::string CalculatorPane::panelText() const
{
    const auto& s = m_calc.state();
    return s.PanelPriceTextFromPane ? m_panelText : pricing::ShowAmount(s.PanelPrice);
}

void CalculatorPane::setPanelText(const std::string& text)
{
    m_panelText = text;
    // What the text reads as is what the panel is priced at, also while it is being typed.
    const auto amount = pricing::ParseMoney(text);
    m_calc.setTypedPanelPrice(amount.value_or(pricing::Money{}), amount && pricing::ShowAmount(*amount) == text);
}

std::vector<std::string> CalculatorPane::breakdownCaptions() const
{
    const auto& s = m_calc.state();
    const auto dollars = [](base::Money m) { return pricing::FormatMoney(m, pricing::MoneyPattern::Dollars); };
    // The tax and total lines take the amounts of the last time the menu was opened.
    return {"- Panels ...... " + dollars(s.BreakdownPanels),
            m_taxLine,
            "- Material ..... " + dollars(s.BreakdownMaterial),
            "-",
            s.ChkLabor == 1 ? "- Labor ........ " + dollars(s.BreakdownLabor) : "- Labor ........ Not Included",
            m_totalLine,
            "-",
            "Panel Drawing...\tF3"};
}

std::string CalculatorPane::amountText(ControlId id) const
{
    return pricing::ShowAmount(id == C::LblTax ? m_calc.state().Tax : m_calc.state().Total);
}

void CalculatorPane::presentPanelPrice(const std::string& text)
{
    // A price too long for the field ("$1,599,999.99") is shown whole while the field has
    // the focus, over the quantity beside it; away from it, its hint holds the whole price.
    constexpr int kFrameAndMargins = 150;
    auto& panel = ctl(C::TxtPanel);
    panel.text = text;
    // Nine characters ("$9,999.99") fit at any rate: only a longer price is measured.
    const int needed = text.size() < 10 ? 0 : window().textWidth(C::TxtPanel, text) + kFrameAndMargins;
    const bool tooLong = needed > kPanelWidth;
    const bool widened = tooLong && window().focus() == C::TxtPanel;
    panel.width = widened ? needed : kPanelWidth;
    panel.raised = widened;
    panel.tooltip = tooLong ? " " + text + " " : "";
}

bool CalculatorPane::isLongAmount(ControlId id, const std::string& text)
{
    // The tax has room for about ten characters, the total for eleven; an amount wider
    // than its place (digits are wider than commas) counts as long too, so it is never
    // shown cut short without its hint.
    const int width = id == C::LblTax ? kTaxPlace.width : kTotalPlace.width;
    const std::size_t longByCount = id == C::LblTax ? 11u : 12u;
    // Only the last length short of long by count can be too wide ("$95,999.99").
    return text.size() >= longByCount || (text.size() + 1 == longByCount && window().textWidth(id, text) > width);
}

void CalculatorPane::presentAmount(ControlId id, const std::string& text, int left, int width)
{
    auto& label = ctl(id);
    const bool isLong = isLongAmount(id, text);
    label.text = text;
    label.tooltip = isLong ? " " + text + " " : "";
    label.pointingHand = isLong;
    if (m_opened == id && isLong) {
        // Whole, over its neighbours, on the light background; the total keeps its right edge.
        const int whole = std::max(width, window().textWidth(id, text) + 120);
        label.left = id == C::LblTax ? left : left + width - whole;
        label.width = whole;
        label.raised = true;
        label.backColor = kButtonColor;
        label.align = id == C::LblTax ? Align::Left : Align::Right;
        return;
    }
    label.left = left;
    label.width = width;
    label.raised = false;
    label.backColor = kWindowColor;
    // An amount too long to stand right-aligned in its place starts at the left edge.
    label.align = isLong ? Align::Left : Align::Right;
}

void CalculatorPane::PriceListMenu()
{
    const auto& keypad = controls().at(C::FrmTool_2);
    const auto& button = controls().at(C::CmdCalc_4);
    window().popUpMenu(MenuId::MnuCalc_2, keypad.left + button.left + button.width, controls().at(C::FrmTool_0).top);
}

void CalculatorPane::PriceBreakdownMenu()
{
    const auto& s = m_calc.state();
    m_taxLine = "- Tax ........... " + pricing::FormatMoney(s.Tax, pricing::MoneyPattern::Dollars);
    m_totalLine = "- Total ......... " + pricing::FormatMoney(s.Total, pricing::MoneyPattern::Dollars);
    const auto& frame = controls().at(C::FrmTool_1);
    const auto& button = controls().at(C::CmdCalc_8);
    window().popUpMenu(MenuId::MnuCalc_3, frame.left + button.left + button.width, frame.top + button.top - 30);
}

// ---- keyboard -------------------------------------------------------------------------

bool CalculatorPane::keyOnControl(ControlId id, const KeyEvent& k)
{
    if (k.key == Key::Backspace && isKeypadButton(id)) {
        m_calc.Backspace();
        return true;
    }
    if (id == C::TxtPanel) {
        if (k.key != Key::Enter)
            return false;
        window().parkFocus();
        return true;
    }
    if (k.key == Key::Enter && id == C::CmdSum_1) {
        m_calc.NextField();
        return true;
    }
    return false;
}

std::optional<bool> CalculatorPane::shortcut(const KeyEvent& k)
{
    const auto routing = m_calc.state().Routing;
    if (routing == calc::KeyRouting::TextField)
        return std::nullopt;
    const bool isLetter = k.key == Key::Letter;
    if (k.key == Key::F3) {
        window().openPanelDrawing();
        return true;
    }
    if (k.key == Key::Escape || k.key == Key::KeypadPlus || (isLetter && k.ch == 'N')) {
        m_calc.ResetPanel();
        return !isLetter;
    }
    if (routing == calc::KeyRouting::PriceField)
        return std::nullopt;
    if (k.key == Key::KeypadMinus) {
        click(C::CmdList_1);
        return true;
    }
    if (k.key == Key::Delete) {
        m_calc.DeleteActiveField();
        return true;
    }
    if (isLetter && std::string_view("FIOUWHQSV").find(k.ch) != std::string_view::npos) {
        letter(k);
        return false;
    }
    return std::nullopt;
}

void CalculatorPane::letter(const KeyEvent& k)
{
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
    case 'H':
    case 'Q':
        m_calc.setChkFocus(k.ch == 'W' ? 0 : k.ch == 'H' ? 1 : 2);
        break;
    case 'S':
        if (!m_calc.state().CmbVentItems.empty())
            m_calc.selectCmbVent(0);
        break;
    case 'V':
        selectNextVent();
        break;
    default:
        break;
    }
}

void CalculatorPane::selectNextVent()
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

} // namespace lumenar::ui
