#include "ui/panes/InvoicePane.h"

#include "base/Text.h"
#include "pricing/PriceEntry.h"
#include "ui/panes/PriceFields.h"

#include <algorithm>

namespace lumenar::ui {

namespace {

using C = ControlId;

constexpr int kListLeft = 120;
// Under the invoice header: the row of tool buttons, the summary, then the list beside the
// totals.
constexpr int kToolTop = 1800;
// The summary above ends at 1800 + 315 + 225 = 2340, so the list and the first totals row start 15
// below it.
constexpr int kListTop = 2355;
// Rows are 285 high, which leaves 5 between them; the sixth starts at 2355 + 5 * 290 = 3805.
constexpr int kRowPitch = 290;
// The narrow list ends at 120 + 2310 = 2430, just short of the tax switch at 2445.
constexpr int kListNarrow = 2310;
// The wide list ends at 120 + 3200 = 3320: over the tax switch and most of the captions, but clear
// of the amounts, which start at 3405.
constexpr int kListWide = 3200;
constexpr const char* kNoAmount = "$0.00 ";
// The amounts' column is wide enough for the largest amount that is not long (15
// characters, "$999,999,999.99") and for the fields' "$19,999,999.99"; the captions take
// what is left between the tax switch and it.
constexpr int kCaptionLeft = 2715;
constexpr int kAmountLeft = 3405;
// The column's right edge is 3405 + 1275 = 4680. presentTotals() keeps that edge fixed and lets an
// opened amount grow to the left.
constexpr int kAmountWidth = 1275;

// Where each control stands in FrmTool(8), in twips, in the order the pane builds them.
constexpr Box kLayout[] = {
    // The tool-bar row of the list and totals buttons, under the invoice header, in the order
    // they stand.
    {C::CmdInv_0, kListLeft, kToolTop, 285, 285},
    {C::CmdInv_1, kListLeft + 300, kToolTop, 285, 285},
    {C::CmdInv_2, kListLeft + 600, kToolTop, 285, 285},
    {C::CmdInv_3, kListLeft + 900, kToolTop, 285, 285},
    {C::CmdInv_4, kListLeft + 1200, kToolTop, 285, 285},
    {C::CmdInv_5, kListLeft + 1500, kToolTop, 285, 285},
    {C::CmdInv_6, kListLeft + 1800, kToolTop, 285, 285},
    {C::CmdInv_14, kListLeft + 2100, kToolTop, 285, 285},
    {C::CmdInv_15, kListLeft + 2400, kToolTop, 285, 285},
    {C::CmdInv_12, kListLeft + 2700, kToolTop, 285, 285},
    {C::CmdInv_7, kListLeft + 3000, kToolTop, 285, 285},
    {C::CmdInv_8, kListLeft + 3300, kToolTop, 285, 285},
    {C::CmdInv_10, kListLeft + 3600, kToolTop, 285, 285},
    {C::CmdInv_11, kListLeft + 3900, kToolTop, 285, 285},
    {C::CmdInv_9, kListLeft + 4200, kToolTop, 285, 285},
    {C::LblInv_12, kListLeft, kToolTop + 315, kListNarrow, 225},
    {C::SList, kListLeft, kListTop, kListNarrow, 4080 - kListTop},
    // The totals beside the list: caption, then amount, one row each.
    {C::LblInv_6, kCaptionLeft, kListTop + 30, kAmountLeft - kCaptionLeft, 255},
    {C::LblInv_7, kCaptionLeft, kListTop + kRowPitch + 30, kAmountLeft - kCaptionLeft, 255},
    {C::LblInv_8, kCaptionLeft, kListTop + 2 * kRowPitch + 30, kAmountLeft - kCaptionLeft, 255},
    {C::LblInv_9, kCaptionLeft, kListTop + 3 * kRowPitch + 30, kAmountLeft - kCaptionLeft, 255},
    {C::LblInv_10, kCaptionLeft, kListTop + 4 * kRowPitch + 30, kAmountLeft - kCaptionLeft, 255},
    {C::LblInv_11, kCaptionLeft, kListTop + 5 * kRowPitch + 30, kAmountLeft - kCaptionLeft, 255},
    {C::LblAmt_0, kAmountLeft, kListTop, kAmountWidth, 285},
    {C::LblAmt_1, kAmountLeft, kListTop + kRowPitch, kAmountWidth, 285},
    {C::LblAmt_2, kAmountLeft, kListTop + 2 * kRowPitch, kAmountWidth, 285},
    {C::LblAmt_3, kAmountLeft, kListTop, kAmountWidth, 285},
    {C::TxtLbr, kAmountLeft, kListTop + 3 * kRowPitch, kAmountWidth, 285},
    {C::TxtDeposit, kAmountLeft, kListTop + 4 * kRowPitch, kAmountWidth, 285},
    {C::LblAmtx, kAmountLeft, kListTop + 5 * kRowPitch, kAmountWidth, 285},
    // The tax switch lies just right of the narrow list; the wide list covers it.
    {C::CmdInv_13, 2445, kListTop + kRowPitch, 255, 255},
};
static_assert(placesEachControlOnce(kLayout), "a control has two places in the layout");

} // namespace

namespace {

// An amount label of the totals: the amount with one trailing blank, "$350.55 ".
std::string amountLabel(pricing::Money amount)
{
    return pricing::FormatMoney(amount, pricing::MoneyPattern::Dollars) + ' ';
}

// LblInv(12): "   Qty - 1,204  Windows", "   Qty - 1  Window", "None Selected" or
// "Invoice List Empty".
std::string summaryCaption(const invoice::QuantitySummary& summary)
{
    using Kind = invoice::QuantitySummary::Kind;
    if (summary.kind == Kind::ListEmpty)
        return "Invoice List Empty";
    if (summary.kind == Kind::NoneSelected)
        return "None Selected";
    const std::int64_t n = summary.windows;
    return "   Qty - "
        + pricing::FormatMoney(pricing::Money{n * pricing::Money::kPerDollar}, pricing::MoneyPattern::Quantity)
        + (n > 1 ? "  Windows" : "  Window");
}

} // namespace

InvoicePane::InvoicePane(ControlSet& controls, WindowServices& window, calc::Calculator& calc,
                         invoice::InvoiceList& list, invoice::Totals& totals, invoice::Workbench& work,
                         Documents documents)
    : Pane(controls, window)
    , m_calc(calc)
    , m_list(list)
    , m_totals(totals)
    , m_work(work)
    , m_docs(documents)
    , m_print(window, calc, documents.service, documents.header, documents.settings)
{
    const C f8 = C::FrmTool_8;
    // The tool-bar row of the list and totals buttons.
    struct Tool {
        int index;
        const char* hint;
    };
    const Tool tools[] = {{0, " Open Panel "},     {1, " Delete Panel "}, {2, " Clear List "},
                          {3, " Move Up "},        {4, " Move Down "},    {5, " Select All "},
                          {6, " Unselect All "},   {14, " Expand "},      {15, " Price Breakdown "},
                          {12, " Update Totals "}, {7, " Invoice Menu "}, {8, " New Invoice "},
                          {10, " Text File "},     {11, " Comments "},    {9, " Print Invoice "}};
    for (const Tool& t : tools)
        add(makeControl(indexed(C::CmdInv_0, t.index), ControlKind::Button, f8, kLayout)).tooltip = t.hint;
    ctl(C::CmdInv_12).enabled = false;

    auto& summary = add(makeControl(C::LblInv_12, ControlKind::Label, f8, kLayout, "Invoice List Empty"));
    summary.bold = true;
    auto& slist = add(makeControl(C::SList, ControlKind::ListBox, f8, kLayout));
    slist.checkable = true;
    slist.backColor = kButtonColor;

    // The totals beside the list: caption, then amount, one row each.
    const char* captions[] = {"Material", "Tax", "Total", "Labor", "Deposit", "Amt Due"};
    for (int i = 0; i < 6; ++i)
        add(makeControl(indexed(C::LblInv_6, 6 + i), ControlKind::Label, f8, kLayout, captions[i])).bold = i == 5;
    for (int i = 0; i < 3; ++i) {
        auto& amount = add(makeControl(indexed(C::LblAmt_0, i), ControlKind::Label, f8, kLayout, kNoAmount));
        amount.align = Align::Right;
    }
    add(makeControl(C::LblAmt_3, ControlKind::Label, f8, kLayout, "$0.00")).visible = false;
    auto& labor = add(makeControl(C::TxtLbr, ControlKind::TextBox, f8, kLayout, "$0.00"));
    labor.align = Align::Right;
    labor.maxLength = pricing::maxEntryLength(pricing::PriceEntryField::InvoiceAmount);
    auto& deposit = add(makeControl(C::TxtDeposit, ControlKind::TextBox, f8, kLayout, "$0.00"));
    deposit.align = Align::Right;
    deposit.maxLength = labor.maxLength;
    auto& due = add(makeControl(C::LblAmtx, ControlKind::Label, f8, kLayout, kNoAmount));
    due.align = Align::Right, due.bold = true;
    add(makeControl(C::CmdInv_13, ControlKind::Button, f8, kLayout)).tooltip = " Deduct Taxes ";

    addMenu(makeMenu(MenuId::MnuCalc_4,
                     {"- None Selected", "-", "- 0 @ $0.00/ea", "-", "- Panels ...... $0.00", "- Tax ........... $0.00",
                      "- Material ..... $0.00", "-", "- Labor ........ $0.00", "- Total ......... $0.00"}));
    // Captions are set where the menu is used; these are its print-options form.
    auto& messages = addMenu(makeMenu(MenuId::MnuCalc_6,
                                      {"Print - Blank", "- No Prices", "- Totals Only", "- Amount Due Only", "-",
                                       "Prompt for Copies", "Include Panel Drawings"}));
    messages.items[5].checked = true;
    // The last line is this program's own; the user's choice is remembered.
    messages.items[6].checked = m_print.options().includeDrawings;
    // The last two lines are this program's own: the printed invoice as a PDF file, and
    // that file sent by e-mail.
    addMenu(makeMenu(MenuId::MnuCalc_7,
                     {"New Invoice", "-", "Print", "Print Font", "Print Options", "-", "Text Files...", "Comments...",
                      "-", "Update Totals", "Save as PDF...", "E-mail Invoice..."}));
}

// Rewrites the controls from the models and reads nothing back from them, so a change made
// directly to the list or an amount control is lost here unless the model has it too.
void InvoicePane::present()
{
    auto& slist = ctl(C::SList);
    // The texts and check marks are refilled in step, one of each per saved line. A row number
    // reported by the list box can thus be used directly as an index into m_list.lines().
    slist.items.clear();
    slist.marked.clear();
    for (const auto& line : m_list.lines()) {
        slist.items.push_back(line.text);
        slist.marked.push_back(line.checked);
    }
    slist.selected = m_list.highlighted();
    const auto count = m_list.lines().size();
    // One line gives " 1 panel saved ", three give " 3 panels saved ", and an empty list has no
    // hint.
    slist.tooltip = count == 0 ? "" : " " + std::to_string(count) + (count == 1 ? " panel saved " : " panels saved ");
    slist.width = m_wide ? kListWide : kListNarrow;
    ctl(C::LblInv_12).width = slist.width;
    // The wide list covers the tax switch, which Tab then passes by.
    ctl(C::CmdInv_13).tabStop = !m_wide;
    ctl(C::CmdInv_13).visible = !m_wide;
    presentTotals();
}

void InvoicePane::presentTotals()
{
    using invoice::AmountLabel;
    const AmountLabel labels[] = {AmountLabel::Material, AmountLabel::Tax, AmountLabel::Total};
    for (int i = 0; i < 3; ++i) {
        auto& label = ctl(indexed(C::LblAmt_0, i));
        label.text = amountLabel(m_totals.amount(labels[i]));
        label.align = m_totals.rightAligned(labels[i]) ? Align::Right : Align::Left;
    }
    const auto& kept = m_totals.keptAmount();
    ctl(C::LblAmt_3).text = kept ? pricing::FormatMoney(*kept, pricing::MoneyPattern::Dollars) : std::string();
    auto& due = ctl(C::LblAmtx);
    due.text = amountLabel(m_totals.amount(AmountLabel::Due));
    due.foreColor = m_totals.amountDueColor();
    due.align = m_totals.rightAligned(AmountLabel::Due) ? Align::Right : Align::Left;
    ctl(C::LblInv_12).text = summaryCaption(m_totals.quantitySummary());
    ctl(C::TxtLbr).text = amountField(C::TxtLbr);
    ctl(C::TxtDeposit).text = amountField(C::TxtDeposit);
    auto& laborLine = ctl(C::LblInv_9);
    laborLine.text = m_totals.laborCaption();
    // The hints show the prices pane's fields as they stand: " $40.00 Labor per panel ",
    // " 7.5% Tax Rate ".
    laborLine.tooltip =
        m_totals.laborLineIsLabor() ? " " + controls().at(C::TxtLabor).text + " Labor per panel " : std::string();
    auto& depositLine = ctl(C::LblInv_10);
    depositLine.text = m_totals.depositCaption();
    depositLine.tooltip =
        base::equalsNoCase(m_totals.depositCaption(), "Deposit") ? " Change to Discount " : " Change to Deposit ";
    // Deducted taxes grey the tax line out; it still shows what the tax would be.
    auto& taxCaption = ctl(C::LblInv_7);
    taxCaption.enabled = m_totals.taxesIncluded();
    const std::string taxRateHint = " " + controls().at(C::TxtTax).text + " Tax Rate ";
    taxCaption.tooltip = taxRateHint;
    auto& tax = ctl(C::LblAmt_1);
    tax.enabled = m_totals.taxesIncluded();
    tax.tooltip = tax.text.size() < 16 ? taxRateHint : " " + tax.text + " ";
    ctl(C::CmdInv_13).tooltip = m_totals.taxButtonHint();
    ctl(C::CmdInv_13).pictureShown = m_totals.taxesIncluded();

    // Long amounts: a hint with the whole text; pressed, the label shows it whole over its
    // neighbours.
    for (ControlId id : {C::LblAmt_0, C::LblAmt_1, C::LblAmt_2, C::LblAmtx}) {
        auto& label = ctl(id);
        const std::string trimmed = base::trim(label.text);
        const bool isLong = trimmed.size() > 15;
        if (isLong)
            label.tooltip = " " + trimmed + " ";
        else if (id != C::LblAmt_1)
            label.tooltip.clear();
        label.pointingHand = isLong;
        const bool opened = isLong && m_opened == id;
        const int width =
            opened ? std::max(kAmountWidth, window().textWidth(id, " " + trimmed + " ") + 120) : kAmountWidth;
        label.left = kAmountLeft + kAmountWidth - width;
        label.width = width;
        label.raised = opened;
        label.backColor = opened ? kButtonColor : kWindowColor;
        label.bold = opened || id == C::LblAmtx;
        if (opened) {
            label.text = " " + trimmed + " ";
            label.align = Align::Right;
        }
    }
    ctl(C::CmdInv_12).enabled = m_totals.updateTotalsEnabled();
}

void InvoicePane::click(ControlId id)
{
    if (id == C::LblAmt_0 || id == C::LblAmt_1 || id == C::LblAmt_2 || id == C::LblAmtx) {
        m_docs.calendar.hide();
        return;
    }
    if (id == C::SList) {
        report(m_list.clickList());
        return;
    }
    if (id >= C::LblInv_6 && id <= C::LblInv_12) {
        clickCaption(id);
        return;
    }
    if (indexOf(id) < 0 || id < C::CmdInv_0 || id > C::CmdInv_15 || !m_calc.guard())
        return;
    // Moving a line, a new invoice and printing keep the focus where it is; the others
    // park it.
    if (id != C::CmdInv_3 && id != C::CmdInv_4 && id != C::CmdInv_8 && id != C::CmdInv_9)
        window().parkFocus();
    switch (indexOf(id)) {
    case 7:
        InvoiceMenu();
        break;
    case 8:
        NewInvoice();
        break;
    case 9:
        m_print.PrintInvoice(documents::PrintMode::Full);
        break;
    case 10:
        TextFile();
        break;
    case 11:
        Comments();
        break;
    case 0:
        openHighlighted();
        break;
    case 1:
        deleteHighlighted();
        break;
    case 2:
        clearList();
        break;
    case 3:
        parkFocusAfter(m_list.moveUp());
        break;
    case 4:
        parkFocusAfter(m_list.moveDown());
        break;
    case 5:
        report(m_work.follow(m_list.selectAll()));
        break;
    case 6:
        report(m_work.follow(m_list.unselectAll()));
        break;
    case 14:
        toggleWidth();
        break;
    case 15:
        PriceBreakdown();
        break;
    case 12:
        report(m_work.updateTotals());
        break;
    case 13:
        report(m_totals.switchTaxes());
        break;
    default:
        break;
    }
}

// ---- the labor line's amount and the deposit ---------------------------------------------

std::string InvoicePane::amountField(ControlId id) const
{
    const bool labor = id == C::TxtLbr;
    const invoice::FieldAmount& field = labor ? m_totals.laborAmount() : m_totals.deposit();
    if (field.typed)
        return labor ? m_laborTyped : m_depositTyped;
    return pricing::FormatMoney(field.amount, pricing::MoneyPattern::Dollars);
}

void InvoicePane::setAmountField(ControlId id, const std::string& text)
{
    // The totals count what the text reads should a step run before the field is left.
    const auto read = pricing::ParseMoney(text);
    if (id == C::TxtLbr) {
        m_laborTyped = text;
        m_totals.laborAmountTyped(read);
    } else {
        m_depositTyped = text;
        m_totals.depositTyped(read);
    }
}

void InvoicePane::gotFocus(ControlId id)
{
    if (id >= C::CmdInv_0 && id <= C::CmdInv_15)
        m_docs.calendar.hide();
    if (id == C::SList) {
        // The list takes Up, Down and Space itself; the window's keys still work. The
        // calendar would cover the lines being worked on.
        m_calc.setKeyRouting(calc::KeyRouting::SavedList);
        m_docs.calendar.hide();
        return;
    }
    if (id != C::TxtLbr && id != C::TxtDeposit)
        return;
    // Back from its own refusal: the flag is cleared and nothing else happens.
    if (m_calc.clickBlocked()) {
        m_calc.clearBlockError();
        return;
    }
    enterPriceField(window(), m_calc, id, amountField(id), true);
}

void InvoicePane::lostFocus(ControlId id)
{
    // Routing returns to the keypad only if it is still the list's. If something else has changed
    // it in the meantime, that newer choice is kept.
    if (id == C::SList && m_calc.state().Routing == calc::KeyRouting::SavedList)
        m_calc.setKeyRouting(calc::KeyRouting::Keypad);
    if (id == C::TxtLbr || id == C::TxtDeposit)
        leaveAmount(id);
}

void InvoicePane::textEdited(ControlId id, const std::string& text)
{
    // Stored unchecked on each edit; leaveAmount() reads this text back from the totals and checks
    // it then.
    if (id == C::TxtLbr || id == C::TxtDeposit)
        setAmountField(id, text);
}

bool InvoicePane::refusesChar(ControlId id, char ch)
{
    return (id == C::TxtLbr || id == C::TxtDeposit) && !pricing::typableInPriceField(ch);
}

bool InvoicePane::keyOnControl(ControlId id, const KeyEvent& k)
{
    if ((id != C::TxtLbr && id != C::TxtDeposit) || k.key != Key::Enter)
        return false;
    // The labor amount hands on to the deposit, the deposit to the invoice header.
    window().setFocus(id == C::TxtLbr ? C::TxtDeposit : C::TxtInfo_0);
    return true;
}

void InvoicePane::leaveAmount(ControlId id)
{
    const bool labor = id == C::TxtLbr;
    const std::string name = labor ? m_totals.laborLineName() : m_totals.depositCaption();
    const std::string typed = amountField(id);
    pricing::EntryCheck check;
    if (typed.find_first_not_of(' ') == std::string::npos)
        check.text = "$0.00";
    else
        check = pricing::checkEntry(pricing::PriceEntryField::InvoiceAmount, typed, name);
    if (!check.accepted()) {
        refuseEntry(
            window(), m_calc, id, check, [&](const std::string& t) { setAmountField(id, t); }, window().preEditText());
        window().selectText(id, 0, static_cast<int>(window().preEditText().size()));
        return;
    }
    acceptEntry(m_calc);
    const bool changed = !base::equalsNoCase(check.text, window().preEditText());
    if (labor)
        report(m_totals.laborAmountLeft(check.value, changed));
    else
        report(m_totals.depositLeft(check.value, changed));
}

std::optional<bool> InvoicePane::shortcut(const KeyEvent& k)
{
    const auto routing = m_calc.state().Routing;
    if (routing == calc::KeyRouting::TextField || routing == calc::KeyRouting::PriceField)
        return std::nullopt;
    // X clears the list, as " Clear List " does; the key still reaches the focused control.
    if (k.key == Key::Letter && k.ch == 'X' && !k.ctrl && !k.alt) {
        click(C::CmdInv_2);
        return false;
    }
    // Shift or Ctrl with L or P switch the labor line's and the deposit line's wording, as
    // a click on their captions does (Alt with them is the buttons' access keys).
    if (k.key == Key::Letter && (k.ch == 'L' || k.ch == 'P') && (k.shift || k.ctrl) && !k.alt
        && window().groupShown(PaneGroup::Invoice)) {
        click(k.ch == 'L' ? C::LblInv_9 : C::LblInv_10);
        return true;
    }
    return std::nullopt;
}

void InvoicePane::mouseDown(ControlId id, const MouseEvent&)
{
    const bool amount = id == C::LblAmt_0 || id == C::LblAmt_1 || id == C::LblAmt_2 || id == C::LblAmtx;
    if (!amount || m_calc.state().ChkTimeOut == 1)
        return;
    if (base::trim(controls().at(id).text).size() > 15) {
        // The wide list would cover the amount being read.
        m_wide = false;
        m_opened = id;
    }
}

void InvoicePane::mouseUp(ControlId id)
{
    // Letting go over or on behalf of another control leaves the opened amount alone.
    if (m_opened == id)
        m_opened.reset();
}

void InvoicePane::rightClick(ControlId id)
{
    if (id == C::CmdInv_1 || id == C::CmdInv_2)
        m_list.askDeletePrompt();
}

void InvoicePane::doubleClick(ControlId id)
{
    if (id == C::SList && m_calc.guard())
        openHighlighted();
}

// Shared by opening and deleting. Since a missing highlight gives no key, the first press shows
// which line would be affected and the second acts on it.
std::optional<std::string> InvoicePane::highlightedKey()
{
    const auto& lines = m_list.lines();
    if (lines.empty())
        return std::nullopt;
    // With no line highlighted, the first press only highlights the top line.
    if (m_list.highlighted() < 0) {
        m_list.setHighlight(0);
        return std::nullopt;
    }
    // The index is valid here: the list is not empty and a negative highlight has already
    // returned.
    return invoice::lineKey(lines[m_list.highlighted()].text);
}

void InvoicePane::openHighlighted()
{
    if (auto key = highlightedKey()) {
        if (auto opened = m_work.openSaved(*key); !opened)
            window().reportFailure(opened.error());
    }
}

void InvoicePane::comboSelect(ControlId id, int index)
{
    // A click on a line highlights it.
    if (id == C::SList)
        m_list.setHighlight(index);
}

void InvoicePane::itemChecked(ControlId id, int index, bool checked)
{
    if (id == C::SList)
        report(m_work.follow(m_list.checkLine(index, checked)));
}

void InvoicePane::afterPaneCommand(PaneCommand command, PaneGroup shown)
{
    // With the highlight dropped on entering the pane, or on coming back to it from the About
    // pane, the next Open or Delete first highlights the top line and does not act on an old
    // choice.
    if (command == PaneCommand::Invoice || (command == PaneCommand::CloseAbout && shown == PaneGroup::Invoice))
        m_list.setHighlight(-1);
}

void InvoicePane::parkFocusAfter(const base::Result<bool>& moved)
{
    // A refused move keeps the focus where it is, as before the list was moved.
    if (!moved)
        window().reportFailure(moved.error());
    else if (*moved)
        window().parkFocus();
}

void InvoicePane::deleteHighlighted()
{
    if (auto key = highlightedKey())
        report(m_work.follow(m_list.DBDlPnl(invoice::InvoiceList::DeleteKind::One, *key)));
}

void InvoicePane::clearList()
{
    if (m_list.lines().empty())
        return;
    const bool anyChecked =
        std::any_of(m_list.lines().begin(), m_list.lines().end(), [](const invoice::ListLine& l) { return l.checked; });
    report(m_work.follow(m_list.DBDlPnl(anyChecked ? invoice::InvoiceList::DeleteKind::CheckedPanels
                                                   : invoice::InvoiceList::DeleteKind::All)));
}

void InvoicePane::toggleWidth()
{
    // Only the flag changes; present() applies the width and hides or shows the tax switch.
    m_wide = !m_wide;
}

void InvoicePane::PriceBreakdown()
{
    const auto& slist = controls().at(C::SList);
    const auto& frame = controls().at(C::FrmTool_8);
    const int x = frame.left + slist.left + 30, y = frame.top + slist.top + 30;
    if (m_list.lines().empty()) {
        // The message menu says why there is nothing to break down.
        auto& messages = mnu(MenuId::MnuCalc_6);
        messages.items[0].caption = "  Invoice List Empty   ";
        for (std::size_t i = 1; i < messages.items.size(); ++i)
            messages.items[i].visible = false;
        window().popUpMenu(MenuId::MnuCalc_6, x, y);
        return;
    }
    std::vector<std::string> lines;
    report(m_list.breakdown(lines));
    auto& menu = mnu(MenuId::MnuCalc_4);
    for (std::size_t i = 0; i < menu.items.size() && i < lines.size(); ++i)
        menu.items[i].caption = lines[i];
    window().popUpMenu(MenuId::MnuCalc_4, x, y);
}

// ---- the total captions and the invoice commands --------------------------------------

void InvoicePane::clickCaption(ControlId id)
{
    if (m_calc.state().ChkTimeOut == 1)
        return;
    // A price field being edited is checked and stored first.
    if (m_calc.state().Routing == calc::KeyRouting::PriceField)
        window().parkFocus();
    // Must follow the parking of the focus: leaving the field can refuse its amount, and the click
    // is then dropped so that the caption does not change behind a refused entry.
    if (m_calc.clickBlocked()) {
        m_calc.clearBlockError();
        return;
    }
    m_docs.calendar.hide();
    // The new wording counts from the next totals step and in the invoices.
    if (id == C::LblInv_9)
        m_totals.toggleLaborCaption();
    else if (id == C::LblInv_10)
        m_totals.toggleDepositCaption();
}

void InvoicePane::InvoiceMenu()
{
    auto& menu = mnu(MenuId::MnuCalc_7);
    // "Update Totals" and its separator only while the button offers it.
    const bool update = controls().at(C::CmdInv_12).enabled;
    // Items 8 and 9 are the separator and "Update Totals"; hiding just one would leave a stray
    // line or an unseparated command.
    menu.items[8].visible = update;
    menu.items[9].visible = update;
    const auto [x, y] = invoiceMenuPlace();
    window().popUpMenu(MenuId::MnuCalc_7, x, y);
}

std::pair<int, int> InvoicePane::invoiceMenuPlace() const
{
    const auto& frame = controls().at(C::FrmTool_8);
    const auto& button = controls().at(C::CmdInv_7);
    // Just right of the menu button and 10 above its top edge.
    return {frame.left + button.left + button.width, frame.top + button.top - 10};
}

void InvoicePane::showPrintOptionsForm()
{
    auto& messages = mnu(MenuId::MnuCalc_6);
    const char* captions[] = {"Print - Blank",     "- No Prices",           "- Totals Only", "- Amount Due Only", "-",
                              "Prompt for Copies", "Include Panel Drawings"};
    for (std::size_t i = 0; i < messages.items.size(); ++i) {
        messages.items[i].caption = captions[i];
        messages.items[i].visible = true;
    }
    messages.items[5].checked = m_print.options().promptForCopies;
    messages.items[6].checked = m_print.options().includeDrawings;
}

void InvoicePane::printOption(int item)
{
    using documents::PrintMode;
    switch (item) {
    case 0:
        m_print.PrintInvoice(PrintMode::Blank);
        break;
    case 1:
        m_print.PrintInvoice(PrintMode::NoPrices);
        break;
    case 2:
        m_print.PrintInvoice(PrintMode::TotalsOnly);
        break;
    case 3:
        m_print.PrintInvoice(PrintMode::AmountDueOnly);
        break;
    case 5: {
        auto& options = m_print.options();
        options.promptForCopies = !options.promptForCopies;
        mnu(MenuId::MnuCalc_6).items[5].checked = options.promptForCopies;
        break;
    }
    case 6:
        m_print.toggleIncludeDrawings();
        mnu(MenuId::MnuCalc_6).items[6].checked = m_print.options().includeDrawings;
        break;
    default:
        break;
    }
}

void InvoicePane::NewInvoice()
{
    // NewInvoiceHeader: the header empties (type "Install"), the totals start again; the
    // company lines, the type list's choice and the calendar stay. Then every panel is
    // unselected.
    m_docs.header = {};
    m_docs.header.type = "Install";
    m_totals.newInvoice();
    window().setFocus(C::TxtInfo_0);
    report(m_work.follow(m_list.unselectAll()));
}

void InvoicePane::documentFailed(const base::Error& error, const std::string& what)
{
    window().showMessage(documentFailure(error.number, error.message, what));
}

void InvoicePane::TextFile()
{
    auto written = m_docs.service.writeTextInvoice(m_docs.header);
    if (!written) {
        documentFailed(written.error(), "Cannot create a text file.");
        return;
    }
    // The message menu's one line offers to open the file, just below the button.
    auto& messages = mnu(MenuId::MnuCalc_6);
    // menuClick() recognises this form by the trimmed caption; the blanks around it are for
    // display only.
    messages.items[0].caption = " Open Text File ";
    for (std::size_t i = 1; i < messages.items.size(); ++i)
        messages.items[i].visible = false;
    const auto& frame = controls().at(C::FrmTool_8);
    const auto& menuButton = controls().at(C::CmdInv_7);
    const auto& textButton = controls().at(C::CmdInv_10);
    // Lined up with the left edge of the Invoice Menu button, but with its top at the lower edge
    // of the Text File button.
    window().popUpMenu(MenuId::MnuCalc_6, frame.left + menuButton.left, frame.top + textButton.top + textButton.height);
}

void InvoicePane::BrowseTextFiles()
{
    window().parkFocus();
    // This failure is shown as number and description alone, without the "Error: " prefix and
    // closing sentence that documentFailed() adds.
    if (auto r = m_docs.service.browseTextFiles(); !r) {
        ports::Message msg;
        msg.icon = ports::MsgIcon::Warning;
        msg.text = std::to_string(r.error().number) + " " + r.error().message;
        window().showMessage(msg);
    }
}

void InvoicePane::Comments()
{
    if (auto r = m_docs.service.openComments(); !r)
        documentFailed(r.error(), "Cannot open the comments file.");
}

void InvoicePane::menuClick(MenuItemId item)
{
    if (item.menu == MenuId::MnuCalc_7) {
        switch (item.index) {
        case 0:
            NewInvoice();
            break;
        case 2:
            m_print.PrintInvoice(documents::PrintMode::Full);
            break;
        case 3:
            m_print.PrintFont();
            break;
        case 4:
            // The options open once the invoice menu has closed.
            showPrintOptionsForm();
            m_print.options().pendingPrintOptions = true;
            break;
        case 6:
            BrowseTextFiles();
            break;
        case 7:
            Comments();
            break;
        case 9:
            report(m_work.updateTotals());
            window().parkFocus();
            break;
        case 10:
            m_print.SaveAsPdf();
            break;
        case 11:
            m_print.EmailInvoice();
            break;
        default:
            break;
        }
        return;
    }
    if (item.menu == MenuId::MnuCalc_6) {
        // The form the menu was last given decides.
        const auto& messages = controls().menu(MenuId::MnuCalc_6);
        const std::string caption = base::trim(messages.items[0].caption);
        if (caption == "Invoice List Empty")
            return;
        if (caption == "Open Text File") {
            if (item.index != 0)
                return;
            if (auto r = m_docs.service.openTextInvoice(m_docs.header); !r)
                documentFailed(r.error(), "Cannot open the text file.");
            return;
        }
        if (messages.items[1].visible)
            printOption(item.index);
    }
}

void InvoicePane::menuClosed(MenuId menu)
{
    auto& options = m_print.options();
    if (menu != MenuId::MnuCalc_7 || !options.pendingPrintOptions)
        return;
    // Cleared before the options open, so closing the invoice menu later without choosing Print
    // Options does not bring them up again.
    options.pendingPrintOptions = false;
    const auto [x, y] = invoiceMenuPlace();
    window().popUpMenu(MenuId::MnuCalc_6, x, y);
}

} // namespace lumenar::ui
