/*
 * Lets the user fill in the invoice header: address lines, two numbers, a due date picked from a
 * pop-up calendar and a type picked from a list. The texts live in m_header and the calendar's
 * state in m_calendar; events change those, and present copies them to the controls. Headings,
 * calendar buttons, shortcuts and the Page and Enter keys of the calendar all end in click, so
 * they share its checks. Focus events set the calculator's key routing, which in turn decides
 * whether shortcut and interceptKey may take a key.
 */
#include "ui/panes/HeaderPane.h"

#include "base/Text.h"
#include "documents/HeaderText.h"

namespace lumenar::ui {

namespace {

// The calendar cell the arrow keys point at.
constexpr unsigned kKeyCellColor = 0x00FFFFFF;

using C = ControlId;

// The left column ends at 120 + 2220 = 2340, which leaves 60 twips before the right one.
constexpr int kLeftColumn = 120;
constexpr int kRightColumn = 2400;
constexpr int kLineWidth = 2220;
constexpr int kLineTop = 240;
constexpr int kLineHeight = 255;
// Four lines of 255 from 240 end at 1260, 30 twips above these headings; the headings are 210 high
// and end at 1500, where the boxes begin. A change to the line height must move both values.
constexpr int kBoxHeadingTop = 1290;
constexpr int kBoxTop = 1500;
// The four boxes under the lines: invoice number, P.O. number, due date, type.
constexpr int kBoxLeft[] = {120, 1230, 2340, 3630};
// Paired by index with kBoxLeft. Each box ends 30 twips before the next, as 120 + 1080 = 1200
// against 1230, and the last ends at 3630 + 990 = 4620, flush with the right column of lines.
constexpr int kBoxWidth[] = {1080, 1080, 1260, 990};

// The calendar, over the lower right of the header, and its day cells.
constexpr int kCalendarLeft = 1920;
// The boxes end at 1500 + 255 = 1755, so the open calendar leaves them uncovered.
constexpr int kCalendarTop = 1770;
constexpr int kCalendarWidth = 2085;
constexpr int kCalendarHeight = 2370;

// Where each control stands in its frame, in twips, in the order the pane builds them.
constexpr Box kLayout[] = {
    // FrmTool(8): the two columns of lines under their headings, then the four boxes.
    {C::LblInv_0, kLeftColumn, 30, kLineWidth, 210},
    {C::LblInv_1, kRightColumn, 30, kLineWidth, 210},
    {C::TxtInfo_0, kLeftColumn, kLineTop, kLineWidth, kLineHeight},
    {C::TxtInfo_1, kLeftColumn, kLineTop + kLineHeight, kLineWidth, kLineHeight},
    {C::TxtInfo_2, kLeftColumn, kLineTop + 2 * kLineHeight, kLineWidth, kLineHeight},
    {C::TxtInfo_3, kLeftColumn, kLineTop + 3 * kLineHeight, kLineWidth, kLineHeight},
    {C::TxtInfo_4, kRightColumn, kLineTop, kLineWidth, kLineHeight},
    {C::TxtInfo_5, kRightColumn, kLineTop + kLineHeight, kLineWidth, kLineHeight},
    {C::TxtInfo_6, kRightColumn, kLineTop + 2 * kLineHeight, kLineWidth, kLineHeight},
    {C::TxtInfo_7, kRightColumn, kLineTop + 3 * kLineHeight, kLineWidth, kLineHeight},
    {C::LblInv_2, kBoxLeft[0], kBoxHeadingTop, kBoxWidth[0], 210},
    {C::LblInv_3, kBoxLeft[1], kBoxHeadingTop, kBoxWidth[1], 210},
    {C::LblInv_4, kBoxLeft[2], kBoxHeadingTop, kBoxWidth[2], 210},
    {C::LblInv_5, kBoxLeft[3], kBoxHeadingTop, kBoxWidth[3], 210},
    {C::TxtDes_0, kBoxLeft[0], kBoxTop, kBoxWidth[0], kLineHeight},
    {C::TxtDes_1, kBoxLeft[1], kBoxTop, kBoxWidth[1], kLineHeight},
    // The type list has no box of its own: its list opens over the Type cell, which covers it.
    {C::CmbInfo, kBoxLeft[3], kBoxTop, kBoxWidth[3], kLineHeight},
    {C::LblDes_0, kBoxLeft[2], kBoxTop, kBoxWidth[2], kLineHeight},
    {C::LblDes_1, kBoxLeft[3], kBoxTop, kBoxWidth[3], kLineHeight},
    // The calendar and, inside it, its month, buttons, weekdays and day cells (7 to a row
    // from Sunday, 250 twips apart); the month's other labels are never shown.
    {C::FrmDate, kCalendarLeft, kCalendarTop, kCalendarWidth, kCalendarHeight},
    {C::LblDate_0, 375, 90, 1335, 255},
    {C::LblDate_1, 0, 0, 0, 0},
    {C::LblDate_2, 0, 0, 0, 0},
    {C::LblDate_3, 0, 0, 0, 0},
    {C::CmdDate_0, 60, 60, 285, 285},
    {C::CmdDate_1, 1740, 60, 285, 285},
    {C::CmdDate_2, 1740, 2025, 285, 285},
    {C::LblWeek, 106, 540, 1940, 200},
    {C::LblDay_1, 205, 780, 240, 240},
    {C::LblDay_2, 455, 780, 240, 240},
    {C::LblDay_3, 705, 780, 240, 240},
    {C::LblDay_4, 955, 780, 240, 240},
    {C::LblDay_5, 1205, 780, 240, 240},
    {C::LblDay_6, 1455, 780, 240, 240},
    {C::LblDay_7, 1705, 780, 240, 240},
    {C::LblDay_8, 205, 1030, 240, 240},
    {C::LblDay_9, 455, 1030, 240, 240},
    {C::LblDay_10, 705, 1030, 240, 240},
    {C::LblDay_11, 955, 1030, 240, 240},
    {C::LblDay_12, 1205, 1030, 240, 240},
    {C::LblDay_13, 1455, 1030, 240, 240},
    {C::LblDay_14, 1705, 1030, 240, 240},
    {C::LblDay_15, 205, 1280, 240, 240},
    {C::LblDay_16, 455, 1280, 240, 240},
    {C::LblDay_17, 705, 1280, 240, 240},
    {C::LblDay_18, 955, 1280, 240, 240},
    {C::LblDay_19, 1205, 1280, 240, 240},
    {C::LblDay_20, 1455, 1280, 240, 240},
    {C::LblDay_21, 1705, 1280, 240, 240},
    {C::LblDay_22, 205, 1530, 240, 240},
    {C::LblDay_23, 455, 1530, 240, 240},
    {C::LblDay_24, 705, 1530, 240, 240},
    {C::LblDay_25, 955, 1530, 240, 240},
    {C::LblDay_26, 1205, 1530, 240, 240},
    {C::LblDay_27, 1455, 1530, 240, 240},
    {C::LblDay_28, 1705, 1530, 240, 240},
    {C::LblDay_29, 205, 1780, 240, 240},
    {C::LblDay_30, 455, 1780, 240, 240},
    {C::LblDay_31, 705, 1780, 240, 240},
    {C::LblDay_32, 955, 1780, 240, 240},
    {C::LblDay_33, 1205, 1780, 240, 240},
    {C::LblDay_34, 1455, 1780, 240, 240},
    {C::LblDay_35, 1705, 1780, 240, 240},
    {C::LblDay_36, 205, 2030, 240, 240},
    {C::LblDay_37, 455, 2030, 240, 240},
    {C::LblDay_38, 705, 2030, 240, 240},
};
static_assert(placesEachControlOnce(kLayout), "a control has two places in the layout");

// The position here is also the position in the drop-down list and the value of m_typeIndex, so
// the order counts. The leading space is for the list only; comboSelect trims it before the type
// is stored.
const char* const kTypes[] = {"", " Install", " Delivery", " Pickup", " Estimate"};

ControlId infoLine(int i)
{
    return indexed(C::TxtInfo_0, i);
}

} // namespace

HeaderPane::HeaderPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, invoice::Totals& totals,
                       documents::InvoiceHeader& header, documents::DueDateCalendar& calendar)
    : Pane(controls, window)
    , m_calc(calc)
    , m_totals(totals)
    , m_header(header)
    , m_calendar(calendar)
{
    const C f8 = C::FrmTool_8;
    const auto heading = [&](ControlId id, const char* text) -> Control& {
        auto& c = add(makeControl(id, ControlKind::Label, f8, kLayout, text));
        c.bold = true;
        c.fontPoints = 7.5;
        return c;
    };
    heading(C::LblInv_0, "Bill To:");
    heading(C::LblInv_1, "Customer:");
    for (int i = 0; i < 8; ++i) {
        auto& line = add(makeControl(infoLine(i), ControlKind::TextBox, f8, kLayout));
        line.maxLength = documents::kHeaderLineChars;
    }
    const char* boxHeadings[] = {"Invoice No.", "P.O. No.", "Due Date", "Type"};
    for (int i = 0; i < 4; ++i) {
        auto& h = heading(indexed(C::LblInv_0, 2 + i), boxHeadings[i]);
        h.align = Align::Center;
    }
    // Only these two headings open something when clicked, so only they show the hand. A click on
    // the others just closes the calendar.
    ctl(C::LblInv_4).pointingHand = true;
    ctl(C::LblInv_5).pointingHand = true;
    ctl(C::LblInv_5).tooltip = " Click for Options ";
    for (int i = 0; i < 2; ++i) {
        auto& number = add(makeControl(indexed(C::TxtDes_0, i), ControlKind::TextBox, f8, kLayout));
        number.maxLength = documents::kHeaderNumberChars;
        number.align = Align::Center;
    }
    auto& types = add(makeControl(C::CmbInfo, ControlKind::ComboBox, f8, kLayout));
    for (const char* t : kTypes)
        types.items.emplace_back(t);
    // The list lies hidden under the Type cell, so Tab would lead to a control the user cannot
    // see. It is opened from the Type heading instead.
    types.tabStop = false;
    // Due date and type are labels, not text boxes: they take no typing and change through the
    // calendar and the list.
    for (int i = 0; i < 2; ++i) {
        auto& shown = add(makeControl(indexed(C::LblDes_0, i), ControlKind::Label, f8, kLayout));
        shown.align = Align::Center;
        shown.backColor = kButtonColor;
        shown.raised = true;
    }

    // The calendar pane and its 38 day cells, 7 to a row from Sunday.
    auto& pane = add(makeControl(C::FrmDate, ControlKind::Frame, f8, kLayout));
    // Starts closed; from then on present copies the calendar's own visible state here.
    pane.visible = false;
    pane.raised = true;
    auto& title = add(makeControl(C::LblDate_0, ControlKind::Label, C::FrmDate, kLayout));
    title.align = Align::Center;
    title.bold = true;
    title.backColor = kButtonColor;
    // Although hidden, these three must exist, because present writes the month name, the year and
    // the chosen date into them.
    for (int i = 1; i < 4; ++i)
        add(makeControl(indexed(C::LblDate_0, i), ControlKind::Label, C::FrmDate, kLayout)).visible = false;
    // Hints and captions share the index of CmdDate, and click depends on the same order: 0 goes
    // back, 1 goes on, 2 closes.
    const char* dateHints[] = {" Previous Month ", " Next Month ", " Close "};
    const char* dateCaptions[] = {"<", ">", "X"};
    for (int i = 0; i < 3; ++i) {
        auto& b = add(makeControl(indexed(C::CmdDate_0, i), ControlKind::Button, C::FrmDate, kLayout, dateCaptions[i]));
        b.tooltip = dateHints[i];
        b.tabStop = false;
    }
    // A fixed-pitch font small enough that each weekday's letter, every fourth character,
    // stands over its column of 250 twips.
    auto& week =
        add(makeControl(C::LblWeek, ControlKind::Label, C::FrmDate, kLayout, "   S   M   T   W   T   F   S   "));
    week.bold = true;
    week.fontName = "Courier New";
    week.fontPoints = 5.2;
    // Cells count from 1, and indexed takes the cell's own number, not a distance from LblDay_1. A
    // month of 31 days that starts on a Saturday reaches from cell 7 to cell 37, which is why five
    // rows are not enough.
    for (int i = 1; i <= documents::DueDateCalendar::kCells; ++i) {
        auto& cell = add(makeControl(indexed(C::LblDay_1, i), ControlKind::Label, C::FrmDate, kLayout));
        cell.align = Align::Center;
        cell.backColor = kButtonColor;
        cell.pointingHand = true;
    }

    // " Install" chosen while the window is built: the type only, no totals yet.
    comboSelect(C::CmbInfo, 1);
}

// The test to make before calling field. It compares a range, so the eight TxtInfo ids must stay
// consecutive and in order.
bool HeaderPane::isField(ControlId id)
{
    return (id >= C::TxtInfo_0 && id <= C::TxtInfo_7) || id == C::TxtDes_0 || id == C::TxtDes_1;
}

// Returns a reference into m_header, so assigning to the result changes the invoice itself. The id
// must have passed isField, since whatever is not a number field is taken as a line: TxtInfo_5
// gives customer[1].
std::string& HeaderPane::field(ControlId id)
{
    if (id == C::TxtDes_0)
        return m_header.invoiceNumber;
    if (id == C::TxtDes_1)
        return m_header.poNumber;
    const int i = indexOf(id);
    return i < 4 ? m_header.billTo.at(static_cast<std::size_t>(i))
                 : m_header.customer.at(static_cast<std::size_t>(i - 4));
}

// Decides whether a click may go ahead, and may move the focus while doing so. Calendar buttons
// pass false and skip the price field step and the block test.
bool HeaderPane::headingClickAllowed(bool heading)
{
    if (m_calc.state().ChkTimeOut == 1)
        return false;
    if (!heading)
        return true;
    // A price field being edited is checked and stored first.
    if (m_calc.state().Routing == calc::KeyRouting::PriceField)
        window().parkFocus();
    // Tested after the focus has moved, because leaving the price field is what can raise the
    // block. The flag is cleared as the click is dropped, so a refusal costs one click and the
    // next is judged afresh.
    if (m_calc.clickBlocked()) {
        m_calc.clearBlockError();
        return false;
    }
    return true;
}

void HeaderPane::click(ControlId id)
{
    if (id >= C::LblInv_0 && id <= C::LblInv_5) {
        if (!headingClickAllowed(true))
            return;
        // Returns before the hide below. If the calendar were hidden first, the toggle would find
        // it closed each time and a second click on the heading could not close it.
        if (id == C::LblInv_4) {
            ShowCalendar();
            return;
        }
        m_calendar.hide();
        if (id == C::LblInv_5)
            window().openDropDown(C::CmbInfo);
        return;
    }
    if (id >= C::CmdDate_0 && id <= C::CmdDate_2) {
        if (!headingClickAllowed(false))
            return;
        if (id == C::CmdDate_0) {
            m_calendar.previous();
        } else if (id == C::CmdDate_1) {
            m_calendar.next();
        } else {
            m_calendar.hide();
            window().parkFocus();
        }
        return;
    }
    if (id >= C::LblDay_1 && id <= C::LblDay_38) {
        // Without a date from the chosen cell, the due date and the focus stay as they are.
        if (auto due = m_calendar.choose(indexOf(id))) {
            m_header.dueDate = *due;
            window().parkFocus();
        }
        return;
    }
    if (id == C::LblDes_0 || id == C::LblDes_1)
        m_calendar.hide();
}

void HeaderPane::ShowCalendar()
{
    m_calendar.toggle(m_header.dueDate);
}

// Empties the stored text; the field on screen follows at the next present.
void HeaderPane::doubleClick(ControlId id)
{
    if (isField(id) && m_calc.state().ChkTimeOut != 1)
        field(id).clear();
}

// An index outside the list, such as -1 for no selection, is ignored and keeps the earlier type.
// Index 2 stores "Delivery" and marks the third entry.
void HeaderPane::comboSelect(ControlId id, int index)
{
    if (id != C::CmbInfo || index < 0 || index >= static_cast<int>(std::size(kTypes)))
        return;
    // ApplyInvoiceType.
    m_header.type = base::trim(kTypes[index]);
    m_typeIndex = index;
    // The constructor also comes through here, when the totals must be left alone.
    if (!window().windowVisible())
        return;
    // On failure the new type stays chosen; the error is only shown.
    if (auto r = m_totals.applyInvoiceType(m_header.type); !r)
        window().reportFailure(r.error());
}

void HeaderPane::gotFocus(ControlId id)
{
    if (!isField(id) || m_calc.state().ChkTimeOut == 1)
        return;
    // While this routing holds, shortcut and interceptKey leave the keys alone, so a typed D or an
    // arrow key reaches the field.
    m_calc.setKeyRouting(calc::KeyRouting::TextField);
    m_calendar.hide();
    // A pending refusal is used up here, and the text is then left unselected.
    if (m_calc.clickBlocked()) {
        m_calc.clearBlockError();
        return;
    }
    // The whole text is selected, so the first key typed replaces it.
    window().selectText(id, 0, static_cast<int>(field(id).size()));
}

void HeaderPane::lostFocus(ControlId id)
{
    if (!isField(id))
        return;
    // Put back only if it is still the text field's. A routing that something else has set in the
    // meantime, such as a price field's, must not be overwritten.
    if (m_calc.state().Routing == calc::KeyRouting::TextField)
        m_calc.setKeyRouting(calc::KeyRouting::Keypad);
    // Spaces at either end are dropped on leaving, not during typing, where they would vanish
    // between two words.
    field(id) = base::trim(field(id));
    window().selectText(id, 0, 0);
}

void HeaderPane::textEdited(ControlId id, const std::string& text)
{
    if (isField(id))
        field(id) = text;
}

std::optional<char> HeaderPane::typedChar(ControlId id, char ch, std::string_view beforeCaret)
{
    // The Bill To and Customer lines raise the first letter of a word as it is typed; the
    // numbers take what is typed.
    if (id >= C::TxtInfo_0 && id <= C::TxtInfo_7)
        return documents::autoCapital(beforeCaret, ch);
    return ch;
}

bool HeaderPane::keyOnControl(ControlId id, const KeyEvent& k)
{
    if (!isField(id))
        return false;
    // Leaves the field first, so that its lost-focus step runs before the panel is reset.
    if (k.key == Key::Escape) {
        window().parkFocus();
        m_calc.ResetPanel();
        return true;
    }
    const bool info = id >= C::TxtInfo_0 && id <= C::TxtInfo_7;
    if (info && (k.key == Key::Up || k.key == Key::Down)) {
        const int i = indexOf(id);
        const int next = i + (k.key == Key::Up ? -1 : 1);
        // Up and Down stay within the Bill To or the Customer column.
        if (next >= 0 && next < 8 && next / 4 == i / 4)
            window().setFocus(infoLine(next));
        // At the end of a column the key still counts as handled, though nothing moves.
        return true;
    }
    if (k.key == Key::Enter) {
        if (info)
            window().setFocus(indexOf(id) == 7 ? C::TxtDes_0 : infoLine(indexOf(id) + 1));
        else
            window().setFocus(id == C::TxtDes_0 ? C::TxtDes_1 : C::TxtLbr);
        return true;
    }
    return false;
}

// An empty result means the key is not meant for this pane; true means it was taken.
std::optional<bool> HeaderPane::shortcut(const KeyEvent& k)
{
    // D and E with Shift, Ctrl or Alt open the calendar and the type list while the
    // invoice pane shows and no text or price field has the keys.
    const auto routing = m_calc.state().Routing;
    if (routing == calc::KeyRouting::TextField || routing == calc::KeyRouting::PriceField)
        return std::nullopt;
    if (k.key != Key::Letter || (k.ch != 'D' && k.ch != 'E') || !(k.shift || k.ctrl || k.alt))
        return std::nullopt;
    if (!window().groupShown(PaneGroup::Invoice))
        return std::nullopt;
    // Acts as a click on the heading, with the same checks. The key counts as taken even if the
    // click is refused.
    click(k.ch == 'D' ? C::LblInv_4 : C::LblInv_5);
    return true;
}

void HeaderPane::afterPaneCommand(PaneCommand command, PaneGroup shown)
{
    if (command == PaneCommand::Invoice || command == PaneCommand::Prices || command == PaneCommand::About
        || command == PaneCommand::CloseTools)
        m_calendar.hide();
    // Only when the invoice is what shows again; otherwise the focus would go to a field out of
    // view.
    if (command == PaneCommand::CloseAbout && shown == PaneGroup::Invoice) {
        // Back to the invoice: the first Bill To line.
        m_calendar.hide();
        window().setFocus(C::TxtInfo_0);
    }
}

void HeaderPane::present()
{
    for (int i = 0; i < 8; ++i)
        ctl(infoLine(i)).text = field(infoLine(i));
    ctl(C::TxtDes_0).text = m_header.invoiceNumber;
    ctl(C::TxtDes_1).text = m_header.poNumber;
    ctl(C::LblDes_0).text = m_header.dueDate;
    ctl(C::LblDes_1).text = m_header.type;
    ctl(C::CmbInfo).selected = m_typeIndex;

    // Visibility and tooltip are set on every call, ahead of the early return below, so they do
    // not depend on the revision.
    const bool shown = m_calendar.visible();
    ctl(C::FrmDate).visible = shown;
    ctl(C::LblInv_4).tooltip = shown ? "" : " Click for Calander ";
    // The month and the cells are rewritten only when the calendar's revision has changed.
    // Anything added below this point stays stale unless the change behind it also alters the
    // revision.
    if (m_cellsShown == m_calendar.revision())
        return;
    m_cellsShown = m_calendar.revision();
    ctl(C::LblDate_0).text = m_calendar.title();
    ctl(C::LblDate_1).text = m_calendar.monthName();
    ctl(C::LblDate_2).text = m_calendar.year();
    ctl(C::LblDate_3).text = m_calendar.chosen();
    for (int i = 1; i <= documents::DueDateCalendar::kCells; ++i) {
        const auto& cell = m_calendar.cell(i);
        auto& label = ctl(indexed(C::LblDay_1, i));
        label.text = cell.caption;
        label.bold = cell.bold;
        label.foreColor = cell.color;
        label.tooltip = cell.caption == "X" ? " No Date " : "";
        // Cells without a caption show no hand.
        label.pointingHand = !cell.caption.empty();
        // The cell the arrow keys point at stands out in white.
        label.backColor = i == m_calendar.keyCell() ? kKeyCellColor : kButtonColor;
    }
}

bool HeaderPane::interceptKey(const KeyEvent& k)
{
    // While the calendar shows, the arrow keys walk its days, Page Up and Page Down its
    // months, and Enter chooses the day, unless a text or price field has the keys.
    const auto routing = m_calc.state().Routing;
    if (!m_calendar.visible() || routing == calc::KeyRouting::TextField || routing == calc::KeyRouting::PriceField)
        return false;
    // Combinations with Ctrl or Alt are passed on; Shift makes no difference.
    if (k.ctrl || k.alt)
        return false;
    switch (k.key) {
    case Key::Left:
        m_calendar.moveKey(-1);
        return true;
    case Key::Right:
        m_calendar.moveKey(1);
        return true;
    case Key::Up:
        // A row holds seven cells, so a step of 7 stays in the same weekday: cell 3 stands right
        // above cell 10.
        m_calendar.moveKey(-7);
        return true;
    case Key::Down:
        m_calendar.moveKey(7);
        return true;
    case Key::PageUp:
        // Goes through the button's click, so the ChkTimeOut test applies to the key as well.
        click(C::CmdDate_0);
        return true;
    case Key::PageDown:
        click(C::CmdDate_1);
        return true;
    case Key::Enter:
        // Cell numbers start at 1, so 0 or less means no cell is marked. Enter is then swallowed
        // without choosing a date.
        if (const int cell = m_calendar.keyCell(); cell > 0)
            click(indexed(C::LblDay_1, cell));
        return true;
    default:
        return false;
    }
}

} // namespace lumenar::ui
