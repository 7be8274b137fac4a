/*
 * Keeps two price editors, one for the vents of a size class and one for the chosen price list's
 * block and vent prices, tax, labor and vent option. Handlers change the pane's members, the
 * shared terms and the calculator; present then copies that state into the controls, except the
 * tax and labor texts, which live in the controls themselves. Text typed in the list's fields
 * reaches the pricing state at once, but the data file is written when the field is left with an
 * accepted, changed value. The vent editor writes on Save, whose enabled state also tells that an
 * edit is open.
 */
#include "ui/panes/PricesPane.h"

#include "base/Text.h"
#include "calc/Vents.h"
#include "pricing/PriceEntry.h"
#include "pricing/VentClasses.h"
#include "ui/panes/PriceFields.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lumenar::ui {

namespace {

using C = ControlId;

// Where each control stands in its frame, in twips, in the order the pane builds them.
constexpr Box kLayout[] = {
    // FrmTool(5): the vent-price editor.
    {C::FrmTool_4, 120, 60, 1860, 2040},
    {C::OptVent_0, 120, 240, 1620, 225},
    {C::OptVent_1, 120, 240, 1620, 225},
    {C::OptVent_2, 120, 465, 1620, 225},
    {C::OptVent_3, 120, 690, 1620, 225},
    {C::OptVent_4, 120, 915, 1620, 225},
    {C::OptVent_5, 120, 1140, 1620, 225},
    {C::OptVent_6, 120, 1365, 1620, 225},
    {C::OptVent_7, 120, 1590, 1620, 225},
    {C::OptVent_8, 120, 1815, 1620, 225},
    {C::LblVentP, 2100, 120, 2460, 255},
    {C::List1, 2100, 420, 1020, 1680},
    {C::TxtVPrice, 3240, 420, 1320, 315},
    {C::CmdCalc_9, 3240, 1740, 1320, 360},
    {C::CmdCalc_10, 3240, 1380, 300, 300},
    {C::CmdCalc_11, 3600, 1380, 300, 300},
    {C::Label1_17, 3960, 1380, 600, 300},
    // FrmTool(6): the chosen price list. Left, a row per block size and one for the vent
    // under their captions; right, the list chooser, tax and labor.
    {C::LblHead_0, 660, 60, 1020, 225},
    {C::LblHead_1, 1920, 60, 960, 225},
    {C::Label1_0, 120, 285, 540, 255},
    {C::LblBlk_0, 660, 285, 1020, 255},
    {C::LblAt_0, 1680, 285, 240, 255},
    {C::TxtPrice_0, 1920, 285, 960, 255},
    {C::Label1_1, 120, 555, 540, 255},
    {C::LblBlk_1, 660, 555, 1020, 255},
    {C::LblAt_1, 1680, 555, 240, 255},
    {C::TxtPrice_1, 1920, 555, 960, 255},
    {C::Label1_2, 120, 825, 540, 255},
    {C::LblBlk_2, 660, 825, 1020, 255},
    {C::LblAt_2, 1680, 825, 240, 255},
    {C::TxtPrice_2, 1920, 825, 960, 255},
    {C::Label1_3, 120, 1095, 540, 255},
    {C::LblBlk_3, 660, 1095, 1020, 255},
    {C::LblAt_3, 1680, 1095, 240, 255},
    {C::TxtPrice_3, 1920, 1095, 960, 255},
    {C::Label1_4, 120, 1365, 540, 255},
    {C::LblBlk_4, 660, 1365, 1020, 255},
    {C::TxtPrice_4, 1920, 1365, 960, 255},
    {C::ChkVentInc, 120, 1665, 2460, 255},
    {C::ShpIcon, 2610, 1635, 300, 300},
    {C::ImgVent_0, 2640, 1665, 240, 240},
    {C::LblHead_2, 3060, 60, 1560, 225},
    {C::CmbPrice, 3060, 285, 1290, 300},
    // The chooser's drop-down button right beside it, as beside the other choosers.
    {C::CmdCmb_2, 4350, 285, 270, 300},
    {C::LblHead_3, 3060, 690, 1560, 225},
    {C::TxtTax, 3060, 915, 1560, 285},
    {C::LblHead_4, 3060, 1260, 1560, 225},
    {C::LblHead_5, 3060, 1440, 1560, 225},
    {C::TxtLabor, 3060, 1650, 1560, 285},
};
// Checked while compiling, so a control entered twice in the table stops the build. OptVent_0 and
// OptVent_1 may share a position because the rule is about controls, not places, and the former is
// hidden.
static_assert(placesEachControlOnce(kLayout), "a control has two places in the layout");

// Besides being the first text of the price fields, this stands for a price the table does not
// hold and is what the vent editor returns to after an edit.
constexpr const char* kZero = "$0.00";
// The order is shared with TxtPrice_0 to TxtPrice_3 and with QuantityBlocks, so reordering it
// would put prices on the wrong rows. The text with "B" added is the item's name in the price
// table: "6x8" is looked up as "6x8B".
const std::array<std::string, 4> kBlockSizes{"8x8", "6x8", "6x6", "4x8"};

// A single-precision value of the Accounts row in its shortest plain decimal form, as the
// field holds it: 7.25 -> "7.25", 40 -> "40".
std::string plainDecimal(double value)
{
    // Narrowing to float first drops digits that a single never held, and seven significant digits
    // then print the value without the noise of its binary form. The longest such text is far
    // shorter than 32 characters.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(static_cast<float>(value)));
    return buf;
}

// A count of blocks for the quantity, grouped as "1,200"; none shows "0".
std::string blockCountText(long long blocks)
{
    // The count is turned into whole dollars only to borrow the money formatter's grouping. Zero
    // and negative counts both show "0".
    return blocks > 0
        ? pricing::FormatMoney(pricing::Money{blocks * pricing::Money::kPerDollar}, pricing::MoneyPattern::Count)
        : "0";
}

} // namespace

// The controls are added first, because the length limits and selectOptVent at the end look them
// up by id.
PricesPane::PricesPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, pricing::PriceLists& lists,
                       pricing::ListTerms& terms, invoice::Workbench& work)
    : Pane(controls, window)
    , m_calc(calc)
    , m_lists(lists)
    , m_terms(terms)
    , m_work(work)
{
    // ---- vent-price editor (FrmTool(5)) ----
    const C f5 = C::FrmTool_5;
    add(makeControl(C::FrmTool_4, ControlKind::Frame, f5, kLayout, " Vent Size "));
    // The hidden option is the starting choice; its caption remembers the class chosen last.
    add(makeControl(C::OptVent_0, ControlKind::Option, C::FrmTool_4, kLayout)).visible = false;
    // Option k stands for ventClasses()[k - 1]. Option 0 has no class, so code that reads the
    // class table must rule it out first.
    for (int k = 1; k <= 8; ++k) {
        add(makeControl(indexed(C::OptVent_0, k), ControlKind::Option, C::FrmTool_4, kLayout,
                        pricing::ventClasses()[k - 1].optionCaption));
    }
    auto& title = add(makeControl(C::LblVentP, ControlKind::Label, f5, kLayout));
    title.align = Align::Center, title.bold = true;
    auto& list = add(makeControl(C::List1, ControlKind::ListBox, f5, kLayout));
    // With several choices allowed, the chosen rows are kept in list.marked, one flag per item,
    // while list.selected is only the row last touched.
    list.multiSelect = true, list.align = Align::Right, list.backColor = kButtonColor;
    add(makeControl(C::TxtVPrice, ControlKind::TextBox, f5, kLayout, kZero)).align = Align::Center;
    auto& saveVents = add(makeControl(C::CmdCalc_9, ControlKind::Button, f5, kLayout, "S&ave"));
    // Starts disabled because no vent is marked yet. leaveVentEditorPrice, enterKey and
    // cancelVentPriceEdit read this flag to learn whether a vent price is being edited.
    saveVents.enabled = false, saveVents.backColor = kWindowColor;
    add(makeControl(C::CmdCalc_10, ControlKind::Button, f5, kLayout)).tooltip = " Select All ";
    add(makeControl(C::CmdCalc_11, ControlKind::Button, f5, kLayout)).tooltip = " Unselect All ";
    // Never visible: it carries the number of marked vents as text, which present copies from
    // m_selectedVents.
    add(makeControl(C::Label1_17, ControlKind::Label, f5, kLayout, "0")).visible = false;

    // ---- the chosen price list (FrmTool(6)) ----
    // Left: one row per block size and one for the vent (caption, count, price) above the
    // pricing option; right: the list chooser, tax and labor under their captions.
    const C f6 = C::FrmTool_6;
    auto caption = [&](int i, const char* text) {
        add(makeControl(indexed(C::LblHead_0, i), ControlKind::Label, f6, kLayout, text)).align = Align::Center;
    };
    caption(0, "Block");
    caption(1, "Price");
    for (int i = 0; i < 5; ++i) {
        add(makeControl(indexed(C::Label1_0, i), ControlKind::Label, f6, kLayout, i < 4 ? kBlockSizes[i] : "Vent"));
        add(makeControl(indexed(C::LblBlk_0, i), ControlKind::Label, f6, kLayout)).align = Align::Center;
        // The vent row has no "@" because its middle label shows the vent's size and not a count
        // to be multiplied.
        if (i < 4)
            add(makeControl(indexed(C::LblAt_0, i), ControlKind::Label, f6, kLayout, "@")).align = Align::Center;
        add(makeControl(indexed(C::TxtPrice_0, i), ControlKind::TextBox, f6, kLayout, kZero)).align = Align::Right;
    }
    add(makeControl(C::ChkVentInc, ControlKind::CheckBox, f6, kLayout, "Incl&ude Block for Vent to Price"));
    add(makeControl(C::ShpIcon, ControlKind::Shape, f6, kLayout)).borderOnly = true;
    add(makeControl(C::ImgVent_0, ControlKind::Image, f6, kLayout));

    caption(2, "Price List");
    // The price-list chooser and the menu hold the same twenty names.
    auto& chooser = add(makeControl(C::CmbPrice, ControlKind::ComboBox, f6, kLayout));
    // An item's position is the price list's index, here and in the menu below, so both choosers
    // can hand their index straight to selectPriceList.
    chooser.items = pricing::PriceLists::names();
    add(makeControl(C::CmdCmb_2, ControlKind::Button, f6, kLayout, "v")).fontPoints = 6;
    addMenu(makeMenu(MenuId::MnuCalc_2, pricing::PriceLists::names()));
    caption(3, "Tax %");
    add(makeControl(C::TxtTax, ControlKind::TextBox, f6, kLayout, "0%")).align = Align::Center;
    caption(4, "Labor");
    caption(5, "Per Panel");
    add(makeControl(C::TxtLabor, ControlKind::TextBox, f6, kLayout, kZero)).align = Align::Center;

    // Each price field takes as many characters as its highest value has when formatted.
    using pricing::PriceEntryField;
    for (int i = 0; i < 5; ++i)
        ctl(indexed(C::TxtPrice_0, i)).maxLength =
            pricing::maxEntryLength(i < 4 ? PriceEntryField::BlockPrice : PriceEntryField::VentPrice);
    ctl(C::TxtVPrice).maxLength = pricing::maxEntryLength(PriceEntryField::VentPrice);
    ctl(C::TxtTax).maxLength = pricing::maxEntryLength(PriceEntryField::TaxPercent);
    ctl(C::TxtLabor).maxLength = pricing::maxEntryLength(PriceEntryField::LaborPrice);

    // The list last used is chosen when the data file is attached; until then the first is
    // current and nothing is loaded. The editor starts on the two-block class.
    selectOptVent(2);
}

// Writes the controls from the state and changes no state itself. The tax and labor texts are left
// out because setTaxText, showTaxRate and setLaborText write them directly.
void PricesPane::present()
{
    const auto& s = m_calc.state();
    ctl(C::CmbPrice).selected = m_lists.current();
    std::array<std::string, 5> counts;
    for (int i = 0; i < 4; ++i)
        counts[i] = blockCountText(s.QuantityBlocks[i]);
    // The fifth place holds the size of the priced vent and not a number, which is why the
    // alignment test below exempts index 4.
    counts[4] = s.PricedVent;
    for (int i = 0; i < 5; ++i) {
        ctl(indexed(C::TxtPrice_0, i)).text = priceText(i);
        auto& count = ctl(indexed(C::LblBlk_0, i));
        // By length, "100,000" has 7 characters and stays centred, while "1,000,000" has 9 and
        // moves to the left edge; in the first row it also gets the tooltip.
        count.text = counts[i];
        // A count too long to stand centred starts at the left edge.
        count.align = i == 4 || counts[i].size() < 8 ? Align::Center : Align::Left;
    }
    // The first count may be too long for its place: pointing at it shows it whole.
    ctl(C::LblBlk_0).tooltip = counts[0].size() >= 9 ? " " + counts[0] + " " : "";
    ctl(C::ChkVentInc).checked = m_terms.ventIncluded == 1;
    // The picture beside the box shows that blocks behind the vent are left out.
    ctl(C::ImgVent_0).visible = m_terms.ventIncluded == 0;
    ctl(C::ShpIcon).visible = m_terms.ventIncluded == 0;
    // The check marks are worked out from m_optVent alone, so choosing one option clears the
    // others without further code.
    for (int k = 0; k <= 8; ++k)
        ctl(indexed(C::OptVent_0, k)).checked = k == m_optVent;
    ctl(C::OptVent_0).text = m_optVent0Caption;
    ctl(C::LblVentP).text = m_optVent >= 1 ? pricing::ventClasses()[m_optVent - 1].title : "";
    ctl(C::TxtVPrice).text = m_ventPrice;
    ctl(C::Label1_17).text = m_selectedVents;
}

// ---- events ---------------------------------------------------------------------------

void PricesPane::click(ControlId id)
{
    // The focus goes to the chooser before its list opens. The return comes ahead of the guard
    // below, which covers the three vent-editor buttons only.
    if (id == C::CmdCmb_2) {
        window().setFocus(C::CmbPrice);
        window().openDropDown(C::CmbPrice);
        return;
    }
    // The box does not flip itself: the opposite of the current term is passed on, and present
    // draws the mark from the term.
    if (id == C::ChkVentInc) {
        setChkVentInc(m_terms.ventIncluded == 1 ? 0 : 1);
        return;
    }
    if (id >= C::OptVent_1 && id <= C::OptVent_8) {
        selectOptVent(indexOf(id));
        return;
    }
    if (id != C::CmdCalc_9 && id != C::CmdCalc_10 && id != C::CmdCalc_11)
        return;
    // A refused entry sets an error flag so that the click which took the focus away has no
    // effect. Asking the guard before anything else keeps such a click from moving the focus or
    // saving prices.
    if (!m_calc.guard())
        return;
    // The vent-price save keeps the focus in the editor.
    if (window().windowVisible() && id != C::CmdCalc_9)
        window().parkFocus();
    if (id == C::CmdCalc_9)
        SaveVentPrices();
    else if (id == C::CmdCalc_10)
        selectAllVents();
    else
        unselectAllVents();
}

void PricesPane::mouseDown(ControlId id, const MouseEvent&)
{
    // The vent picture toggles the box beside it.
    if (id == C::ImgVent_0)
        setChkVentInc(m_terms.ventIncluded == 1 ? 0 : 1);
}

void PricesPane::comboSelect(ControlId id, int index)
{
    // For the vent list a selection event means a click on a row, so it turns that row's mark on
    // or off and does not replace the earlier choice.
    if (id == C::CmbPrice)
        selectPriceList(index);
    else if (id == C::List1)
        toggleVentEntry(index);
}

void PricesPane::gotFocus(ControlId id)
{
    // Buttons and the vent list send keys to the keypad, price fields take them for themselves.
    // The tax field does not keep its text on entry, since leaveTax sets that text itself without
    // the percent sign.
    if (id == C::CmdCalc_9 || id == C::CmdCalc_10 || id == C::CmdCalc_11 || id == C::List1)
        m_calc.setKeyRouting(calc::KeyRouting::Keypad);
    else if (isPriceField(id))
        enterPriceField(window(), m_calc, id, fieldText(id), id != C::TxtTax);
}

bool PricesPane::keyOnControl(ControlId id, const KeyEvent& k)
{
    // Only Enter is taken over in a price field. Every other key, Backspace included, is reported
    // as not handled here.
    if (isPriceField(id))
        return k.key == Key::Enter && enterKey(id);
    // The editor's buttons, options and the option box leave Backspace to the keypad entry,
    // and on the options and the box Enter moves on to the next size field.
    const bool option = id >= C::OptVent_0 && id <= C::OptVent_8;
    if (k.key == Key::Backspace
        && (id == C::CmdCalc_9 || id == C::CmdCalc_10 || id == C::CmdCalc_11 || option || id == C::ChkVentInc)) {
        m_calc.Backspace();
        return true;
    }
    if (k.key == Key::Enter && (option || id == C::ChkVentInc)) {
        m_calc.NextField();
        return true;
    }
    return false;
}

void PricesPane::doubleClick(ControlId id)
{
    // Emptying goes through setFieldText, so the price, tax or labor used for pricing follows the
    // emptied field. While ChkTimeOut is 1 the double click changes nothing.
    if (isPriceField(id) && m_calc.state().ChkTimeOut != 1)
        setFieldText(id, "");
}

void PricesPane::textEdited(ControlId id, const std::string& text)
{
    // Runs for text that may be half typed, so it neither checks nor stores. That waits until the
    // field is left.
    if (isPriceField(id))
        setFieldText(id, text);
}

bool PricesPane::refusesChar(ControlId id, char ch)
{
    return isPriceField(id) && !pricing::typableInPriceField(ch);
}

// Each field has its own routine because prices, labor and tax are stored and repriced in
// different ways, and the vent editor's price is not stored on leaving at all.
void PricesPane::lostFocus(ControlId id)
{
    if (id >= C::TxtPrice_0 && id <= C::TxtPrice_4)
        leavePrice(indexOf(id));
    else if (id == C::TxtLabor)
        leaveLabor();
    else if (id == C::TxtTax)
        leaveTax();
    else if (id == C::TxtVPrice)
        leaveVentEditorPrice();
}

void PricesPane::menuClick(MenuItemId item)
{
    // The second argument keeps the focus where it is, unlike a choice made in the chooser, which
    // moves on to the first price.
    if (item.menu == MenuId::MnuCalc_2)
        selectPriceList(item.index, false);
}

void PricesPane::afterPaneCommand(PaneCommand command, PaneGroup shown)
{
    // Showing the pane turns the editor to the class that fits the current panel's vent.
    if (command == PaneCommand::Prices && shown == PaneGroup::Prices)
        selectVentClassOfPanel();
    else if (command == PaneCommand::CloseAbout) {
        // An open edit is dropped whichever pane is shown, but the focus moves only when the vent
        // price field can be seen.
        cancelVentPriceEdit();
        if (shown == PaneGroup::Prices)
            focusIfVisible(C::TxtVPrice);
    }
}

// ---- price fields ---------------------------------------------------------------------

bool PricesPane::isPriceField(ControlId id)
{
    // The range test relies on the five TxtPrice ids following each other in the enumeration, as
    // do indexed and indexOf wherever they are used.
    return (id >= C::TxtPrice_0 && id <= C::TxtPrice_4) || id == C::TxtTax || id == C::TxtLabor || id == C::TxtVPrice;
}

// The text comes from where it is really kept: list prices from priceText, tax and labor from
// their controls, the vent editor's price from m_ventPrice. The controls of the others are only
// copies and may lag until the next present.
std::string PricesPane::fieldText(ControlId id) const
{
    if (id >= C::TxtPrice_0 && id <= C::TxtPrice_4)
        return priceText(indexOf(id));
    if (id == C::TxtTax || id == C::TxtLabor)
        return controls().at(id).text;
    return m_ventPrice;
}

// Not a plain text setter: the first three cases also change what a pricing step would use. The
// vent editor's text has no such effect until it is saved.
void PricesPane::setFieldText(ControlId id, const std::string& text)
{
    if (id >= C::TxtPrice_0 && id <= C::TxtPrice_4)
        setPriceText(indexOf(id), text);
    else if (id == C::TxtTax)
        setTaxText(text);
    else if (id == C::TxtLabor)
        setLaborText(text);
    else if (id == C::TxtVPrice)
        m_ventPrice = text;
}

// Enter walks down the four block prices, the vent price, labor and tax, and then leaves the
// fields. The result is true on every path, so Enter goes no further.
bool PricesPane::enterKey(ControlId id)
{
    if (id >= C::TxtPrice_0 && id <= C::TxtPrice_2) {
        window().setFocus(indexed(C::TxtPrice_0, indexOf(id) + 1));
    } else if (id == C::TxtPrice_3) {
        // The vent row is passed over when no vent is priced: from the 4x8 price Enter then goes
        // directly to labor.
        window().setFocus(m_calc.state().PricedVent.empty() ? C::TxtLabor : C::TxtPrice_4);
    } else if (id == C::TxtPrice_4) {
        window().setFocus(C::TxtLabor);
    } else if (id == C::TxtLabor) {
        window().setFocus(C::TxtTax);
    } else if (id == C::TxtTax) {
        window().parkFocus();
    } else if (id == C::TxtVPrice) {
        // With Save disabled no vent is marked, so Enter has nothing to write and only leaves the
        // field.
        if (!controls().at(C::CmdCalc_9).enabled) {
            window().parkFocus();
            return true;
        }
        // The editor saves what Enter accepts and stays ready for the next price.
        if (leaveVentEditorPrice())
            SaveVentPrices();
        // After a save the text is "$0.00", so its five characters are selected and the next key
        // typed replaces them.
        window().selectText(C::TxtVPrice, 0, static_cast<int>(m_ventPrice.size()));
    }
    return true;
}

// Three texts play a part: the one typed, the one the table gives and the one on entry. The
// table's text decides whether to write and is what a refusal restores; the text on entry decides
// whether to reprice.
void PricesPane::leavePrice(int index)
{
    const ControlId field = indexed(C::TxtPrice_0, index);
    const auto& s = m_calc.state();
    const bool vent = index == 4;
    // This case ends before the table is read, so it hands the keys back to the keypad itself and
    // does not pass through acceptEntry.
    if (vent && (s.Style == calc::PanelStyle::Solid || s.PricedVent.empty())) {
        // A panel without a vent has no vent price.
        setPriceText(4, kZero);
        m_calc.setKeyRouting(calc::KeyRouting::Keypad);
        return;
    }
    const auto check = pricing::checkEntry(
        vent ? pricing::PriceEntryField::VentPrice : pricing::PriceEntryField::BlockPrice, priceText(index));
    // The last letter keeps vents and blocks apart in the price table, where a vent and a block
    // could otherwise share a name.
    const std::string item = vent ? s.PricedVent + "V" : kBlockSizes[index] + "B";
    // The result can be an error, a missing item or an item without a price. Only the first ends
    // the routine; a missing vent is added and read again.
    auto cell = m_lists.cell(item);
    if (cell && !cell->found && vent) {
        // A vent size the table does not list yet is priced 0 in every list.
        if (auto added = m_lists.addItem(item); !added)
            cell = added.error();
        else
            cell = m_lists.cell(item);
    }
    if (!cell) {
        databaseFailure(cell.error());
        return;
    }
    // Read before the entry is judged, because a refused entry goes back to the table's price and
    // not to what the field showed earlier.
    const std::string stored = cellText(*cell);
    if (!check.accepted()) {
        refuseEntry(
            window(), m_calc, field, check, [&](const std::string& t) { setPriceText(index, t); }, stored);
        return;
    }

    // An item without a price counts as zero here. A vent price that really changes closes an open
    // vent edit, whose text may have come from the price being replaced.
    const pricing::Money before = cell->price.value_or(pricing::Money{});
    if (vent && before != check.value)
        cancelVentPriceEdit();
    setPriceText(index, check.text);
    bool changed = false;
    // Both sides are formatted texts, so typing the same amount in another form causes no write
    // and no refresh of the totals.
    if (!base::equalsNoCase(stored, check.text)) {
        if (auto r = m_lists.storePrices({item}, check.value); !r) {
            storeFailure(
                field, r.error(), [&](const std::string& t) { setPriceText(index, t); }, stored);
            return;
        }
        changed = true;
    }
    // Reached only when the value is stored or needed no storing, so a failed write leaves the
    // keyboard and the error flag to storeFailure.
    acceptEntry(m_calc);
    repriceAfterEntry(calc::PriceMode::Recompute, check.text != window().preEditText());
    // Follows the repricing of the current panel, and runs only if the file was really changed.
    if (changed)
        report(m_work.applyStaleTotalsRule());
}

void PricesPane::leaveLabor()
{
    const auto check = pricing::checkEntry(pricing::PriceEntryField::LaborPrice, fieldText(C::TxtLabor));
    auto terms = m_lists.terms();
    if (!terms) {
        databaseFailure(terms.error());
        return;
    }
    // Formatted so that it can be compared with the accepted text as it stands. A list without a
    // labor price counts as zero.
    const std::string stored =
        pricing::FormatMoney(pricing::MoneyFromReal(terms->labor.value_or(0.0)), pricing::MoneyPattern::LaborPrice);
    auto setText = [&](const std::string& t) { setLaborText(t); };
    if (!check.accepted()) {
        refuseEntry(window(), m_calc, C::TxtLabor, check, setText, stored);
        return;
    }
    // Replaces the text on entry by the stored price, so the test for repricing below asks the
    // same question as the test for storing.
    window().setPreEditText(stored);
    setLaborText(check.text);
    bool changed = false;
    if (stored != check.text) {
        if (auto r = m_lists.storeTerm(pricing::PriceLists::Term::Labor, check.value); !r) {
            storeFailure(C::TxtLabor, r.error(), setText, stored);
            return;
        }
        changed = true;
    }
    acceptEntry(m_calc);
    repriceAfterEntry(calc::PriceMode::Keep, check.text != window().preEditText());
    if (changed)
        report(m_work.applyStaleTotalsRule());
}

void PricesPane::leaveTax()
{
    const auto check = pricing::checkEntry(pricing::PriceEntryField::TaxPercent, fieldText(C::TxtTax));
    auto terms = m_lists.terms();
    if (!terms) {
        databaseFailure(terms.error());
        return;
    }
    // The stored rate is held in two forms: as money to compare with the accepted value, and as a
    // float to show it and put it back.
    const pricing::Money stored = pricing::MoneyFromReal(terms->tax.value_or(0.0));
    const float storedRate = terms->tax ? static_cast<float>(*terms->tax) : 0.0f;
    const std::string storedText = pricing::shownRateText(storedRate);
    auto setText = [&](const std::string& t) { setTaxText(t); };
    // refuseEntry restores the text through setTaxText, which updates just the percent.
    // showTaxRate afterwards resets the whole rate to its state at rest.
    if (!check.accepted()) {
        refuseEntry(window(), m_calc, C::TxtTax, check, setText, storedText);
        showTaxRate(storedRate);
        return;
    }
    setTaxText(check.text);
    m_terms.tax.shown = pricing::listedRate(check.value);
    // Drops the last character, the percent sign: "7.25%" is kept as "7.25". The tax field needs
    // this because entering it keeps no text.
    window().setPreEditText(check.text.substr(0, check.text.size() - 1));
    bool changed = false;
    if (stored != check.value) {
        if (auto r = m_lists.storeTerm(pricing::PriceLists::Term::Tax, check.value); !r) {
            storeFailure(C::TxtTax, r.error(), setText, storedText);
            showTaxRate(storedRate);
            return;
        }
        changed = true;
    }
    acceptEntry(m_calc);
    if (sizesAbove5()) {
        // A saved current panel's refresh re-taxes every saved panel; otherwise taxChanged
        // below does.
        if (m_calc.state().genericVentList())
            m_calc.setChkFocus(2);
        else if (changed)
            report(m_work.pricePanel(calc::PriceMode::Keep, calc::TotalsStep::Retax));
    }
    // Stands outside the size test, so the other panels follow a changed rate even when the
    // current panel has no usable sizes.
    if (changed)
        report(m_work.taxChanged());
}

// Checks and tidies the text but writes nothing. The result tells enterKey whether it may go on to
// SaveVentPrices.
bool PricesPane::leaveVentEditorPrice()
{
    const auto check = pricing::checkEntry(pricing::PriceEntryField::VentPrice, m_ventPrice);
    if (check.accepted()) {
        m_ventPrice = check.text;
        acceptEntry(m_calc);
        return true;
    }
    // With Save enabled the price is meant for marked vents, so a bad one is reported and the
    // focus held. Otherwise the text is put back and the error flag cleared, which lets the next
    // click work.
    if (controls().at(C::CmdCalc_9).enabled) {
        refuseEntry(
            window(), m_calc, C::TxtVPrice, check, [&](const std::string& t) { m_ventPrice = t; },
            window().preEditText());
    } else {
        // Nothing is chosen to be priced: the text goes back without a word.
        m_ventPrice = window().preEditText();
        m_calc.clearBlockError();
    }
    return false;
}

// An unsolved panel is handed to the quantity even when nothing changed, while a solved one is
// priced again only after a change. When the size test fails, nothing is priced.
void PricesPane::repriceAfterEntry(calc::PriceMode mode, bool changed)
{
    if (sizesAbove5()) {
        // An unsolved panel is solved, and so priced, by making the quantity active.
        if (m_calc.state().genericVentList())
            m_calc.setChkFocus(2);
        else if (changed)
            report(m_work.pricePanel(mode, calc::TotalsStep::ByLaborLine));
    }
}

void PricesPane::storeFailure(ControlId field, const base::Error& error,
                              const std::function<void(const std::string&)>& setText, const std::string& stored)
{
    // The value could not be written: the user is told, and the field shows what the file
    // still holds.
    m_calc.blockNextClick();
    // The old text goes back before the message opens, so it is already in place behind it. For
    // prices, tax and labor this also takes the refused value out of the pricing state.
    setText(stored);
    ports::Message msg;
    msg.icon = ports::MsgIcon::Warning;
    msg.text = std::to_string(error.number) + " " + error.message;
    window().showMessage(msg);
    window().setFocus(field);
}

// ---- the chosen price list ------------------------------------------------------------

void PricesPane::selectPriceList(int index, bool moveFocus)
{
    // An index outside the lists, such as -1 for no choice, changes nothing.
    if (index < 0 || index >= pricing::PriceLists::kCount)
        return;
    // The list already shown is not loaded again.
    if (index != m_loaded) {
        // The list must be chosen before LoadPriceList, since terms and cell take no list and read
        // from the current one. An open vent edit is closed because its price came from the list
        // being left.
        m_lists.choose(index);
        m_loaded = index;
        cancelVentPriceEdit();
        if (!LoadPriceList())
            return;
        // While the window is not yet visible, the fields are filled but no panel is priced and
        // the focus stays put.
        if (!window().windowVisible())
            return;
        // The current panel and then every saved panel are priced from the new list; the
        // re-pricing of them all sums the totals once.
        if (sizesAbove5() && !m_calc.state().genericVentList())
            report(m_work.pricePanel(calc::PriceMode::Recompute, calc::TotalsStep::Idle));
        report(m_work.updateTotals());
    }
    // Outside the loading block, so choosing the same list again still brings the user to its
    // first price.
    if (moveFocus && window().groupShown(PaneGroup::Prices))
        window().setFocus(C::TxtPrice_0);
}

// Stops at the first read that fails and leaves the remaining fields as they were, which is
// harmless to the user only because databaseFailure ends the program. The caller must not price
// anything after a false result.
bool PricesPane::LoadPriceList()
{
    auto terms = m_lists.terms();
    if (!terms) {
        databaseFailure(terms.error());
        return false;
    }
    // In a visible window a different option runs the whole reaction of setChkVentInc, before the
    // new prices are read. selectPriceList prices a solved panel again once the load is done.
    setChkVentInc(terms->include);

    for (int i = 0; i < 4; ++i) {
        auto cell = m_lists.cell(kBlockSizes[i] + "B");
        if (!cell) {
            databaseFailure(cell.error());
            return false;
        }
        setPriceText(i, cellText(*cell));
    }

    const auto& s = m_calc.state();
    // Starting from zero keeps the previous list's vent price from staying on a panel that has no
    // vent.
    std::string vent = kZero;
    if (s.Style == calc::PanelStyle::Vent && !s.PricedVent.empty()) {
        const std::string item = s.PricedVent + "V";
        auto cell = m_lists.cell(item);
        if (cell && !cell->found) {
            // A vent size the table does not list yet is priced 0 in every list.
            if (auto added = m_lists.addItem(item); !added)
                cell = added.error();
        }
        if (!cell) {
            databaseFailure(cell.error());
            return false;
        }
        vent = cellText(*cell);
    }
    setPriceText(4, vent);

    // showTaxRate is used and not setTaxText, because a loaded rate is at rest and not in the
    // middle of being typed.
    showTaxRate(terms->tax ? static_cast<float>(*terms->tax) : 0.0f);
    setLaborText(terms->labor ? pricing::formatDollars(plainDecimal(*terms->labor)) : kZero);
    return true;
}

// The flag is kept per price. While it is set, the text stays exactly as typed; otherwise the
// calculator's own amount is formatted, so a price set elsewhere is not hidden by old text.
std::string PricesPane::priceText(int index) const
{
    const auto& s = m_calc.state();
    return s.PriceTextFromPane.at(index) ? m_priceTexts.at(index) : pricing::formatPrice(s.Prices.at(index));
}

void PricesPane::setPriceText(int index, const std::string& text)
{
    // The text is kept unformatted, so a half-typed price is not rewritten under the user's hands.
    // Text that does not read as money prices as zero.
    m_priceTexts.at(index) = text;
    // What the text reads as is what the panel is priced at, also while it is being typed.
    m_calc.setPrice(index, pricing::ParseMoney(text).value_or(pricing::Money{}));
}

void PricesPane::setTaxText(const std::string& text)
{
    ctl(C::TxtTax).text = text;
    // A pricing step may run while the rate is typed: it counts what the text reads as.
    m_terms.tax.percent = pricing::taxPercentOf(text);
}

// Sets the entire rate and not just its percent, which also ends whatever state typing left
// behind. It serves loaded and restored rates; typed ones go through setTaxText.
void PricesPane::showTaxRate(float percent)
{
    ctl(C::TxtTax).text = pricing::shownRateText(percent);
    m_terms.tax = pricing::rateAtRest(percent);
}

// Text and term change together, so a pricing step that runs during typing uses the labor shown.
void PricesPane::setLaborText(const std::string& text)
{
    ctl(C::TxtLabor).text = text;
    m_terms.labor = pricing::laborOf(text);
}

std::string PricesPane::cellText(const pricing::PriceLists::Cell& cell) const
{
    return cell.price ? pricing::formatPrice(*cell.price) : kZero;
}

// The message is shown first, then the program is ended. Callers still have to return at once, as
// the value they asked for does not exist.
void PricesPane::databaseFailure(const base::Error& error)
{
    ports::Message msg;
    msg.icon = ports::MsgIcon::Warning;
    msg.text = std::to_string(error.number) + " " + error.message
        + "\n\nAn Unexpected Error has occured.  Restart the program to correct this problem.";
    window().showMessage(msg);
    window().endProgram();
}

void PricesPane::setChkVentInc(int value)
{
    // An unchanged value costs no repricing and no write, which matters because LoadPriceList
    // comes through here for every list it loads.
    if (value == m_terms.ventIncluded)
        return;
    // Set ahead of the visibility test, so loading a list before the window shows takes over the
    // option without pricing or storing anything.
    m_terms.ventIncluded = value;
    if (!window().windowVisible())
        return;
    const auto& s = m_calc.state();
    // A solid panel has no vent, so the option cannot change its blocks and it is not priced
    // again. The totals rule and the storing below still run for it.
    if (sizesAbove5() && s.Style != calc::PanelStyle::Solid) {
        // An unsolved panel is solved (and so priced) by making the quantity active.
        if (s.genericVentList())
            m_calc.setChkFocus(2);
        else
            report(m_work.pricePanel(calc::PriceMode::Recompute, calc::TotalsStep::ByLaborLine));
    }
    report(m_work.applyStaleTotalsRule());
    // The option belongs to the list; a failure to store it is shown.
    if (auto r = m_lists.storeInclude(value); !r)
        window().reportFailure(r.error());
}

bool PricesPane::sizesAbove5() const
{
    const auto& s = m_calc.state();
    return s.sizesAbove(5);
}

// ---- vent-price editor ----------------------------------------------------------------

void PricesPane::selectVentClassOfPanel()
{
    // Passing through the hidden option makes the class's own reaction run even when it is
    // chosen already.
    selectOptVent(0);
    const auto& s = m_calc.state();
    // The choice falls back in steps: the class of the panel's vent, then the class remembered in
    // the hidden option's caption, then 2. With no usable vent and the caption "5", option 5 is
    // chosen. Passing through option 0 above does not overwrite that caption.
    int option = 2;
    if (!s.genericVentList() && s.Style == calc::PanelStyle::Vent && s.CmbVentIndex >= 0
        && s.CmbVentIndex < static_cast<int>(s.CmbVentItems.size()))
        option = calc::VentOption(base::trim(s.CmbVentItems[s.CmbVentIndex]));
    else if (base::isDigits(m_optVent0Caption, 1))
        option = std::stoi(m_optVent0Caption);
    // Guards the class table against a number outside 1 to 8 from either source: a remembered "9"
    // becomes 2.
    if (option < 1 || option > 8)
        option = 2;
    selectOptVent(option);
}

void PricesPane::selectOptVent(int option)
{
    // Choosing the current option again does nothing, so marks already set in the list survive a
    // repeated click.
    if (option < 0 || option > 8 || option == m_optVent)
        return;
    m_optVent = option;
    auto& list = ctl(C::List1);
    // Items, marks and current row are emptied together, because other methods index marked by an
    // item's position.
    list.items.clear();
    list.marked.clear();
    list.selected = -1;
    // The hidden option only empties the list.
    if (option == 0)
        return;
    // The entries are texts made from the sizes. ventItemOfEntry later turns an entry into the
    // item name that the price table uses.
    for (const auto& size : pricing::ventClasses()[option - 1].sizes)
        list.items.push_back(pricing::ventListEntry(size));
    list.marked.assign(list.items.size(), false);
    m_optVent0Caption = std::to_string(option);
    setSaveEnabled(false);
    m_selectedVents = "0";
    // The price is reset and the field focused only in a visible window, so the constructor's call
    // can fill the list without asking for the focus.
    if (window().windowVisible()) {
        m_ventPrice = kZero;
        window().setFocus(C::TxtVPrice);
    }
}

void PricesPane::toggleVentEntry(int index)
{
    auto& list = ctl(C::List1);
    if (index < 0 || index >= static_cast<int>(list.items.size()))
        return;
    list.marked[index] = !list.marked[index];
    list.selected = index;
    const std::string price = m_lists.ventPriceText(pricing::ventItemOfEntry(list.items[index]));
    // std::stoi throws on text without digits, so anything but a short number is first replaced by
    // "0".
    if (!base::isDigits(m_selectedVents, 3))
        m_selectedVents = "0";
    int count = std::stoi(m_selectedVents);
    // Marking a vent shows its price, and unmarking leaves the price alone until no mark is left.
    // Mark one at $5.00 and one at $6.00: the text is $6.00 with count 2. Unmark both: the count
    // passes 1 with $6.00 still shown, then reaches 0, the text returns to $0.00 and Save is
    // disabled.
    if (list.marked[index]) {
        m_ventPrice = price;
        setSaveEnabled(true);
        ++count;
    } else if (--count <= 0) {
        count = 0;
        m_ventPrice = kZero;
        setSaveEnabled(false);
    }
    m_selectedVents = std::to_string(count);
    focusIfVisible(C::TxtVPrice);
}

void PricesPane::selectAllVents()
{
    auto& list = ctl(C::List1);
    list.marked.assign(list.items.size(), true);
    // One price for the class when its sizes already agree on one.
    std::optional<std::string> common;
    // Prices are compared as text and the search ends at the first difference: $5.00, $5.00, $6.00
    // gives $0.00, while three times $5.00 gives $5.00.
    for (const auto& entry : list.items) {
        const std::string price = m_lists.ventPriceText(pricing::ventItemOfEntry(entry));
        if (!common) {
            common = price;
        } else if (*common != price) {
            common = kZero;
            break;
        }
    }
    m_ventPrice = common.value_or(kZero);
    setSaveEnabled(true);
    m_selectedVents = std::to_string(list.items.size());
    focusIfVisible(C::TxtVPrice);
}

void PricesPane::unselectAllVents()
{
    clearVentEdit();
    focusIfVisible(C::TxtVPrice);
}

// Takes back marks, price, count and Save in one go, so none of them can claim an edit the others
// have lost. It leaves the focus to its callers, because cancelVentPriceEdit also runs while the
// user is in another field.
void PricesPane::clearVentEdit()
{
    auto& list = ctl(C::List1);
    list.marked.assign(list.items.size(), false);
    list.selected = list.items.empty() ? -1 : 0;
    m_ventPrice = kZero;
    setSaveEnabled(false);
    m_selectedVents = "0";
}

void PricesPane::SaveVentPrices()
{
    // A blank price is saved as zero, not refused.
    if (base::trim(m_ventPrice).empty())
        m_ventPrice = kZero;
    const auto& s = m_calc.state();
    auto& list = ctl(C::List1);
    std::vector<std::string> changed;
    bool currentVentSaved = false;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (!list.marked[i])
            continue;
        const std::string item = pricing::ventItemOfEntry(list.items[i]);
        // Only vents whose price differs are collected for writing, but all marked ones lose their
        // mark, even if the write fails afterwards.
        if (!base::equalsNoCase(m_lists.ventPriceText(item), m_ventPrice))
            changed.push_back(item);
        list.marked[i] = false;
        // Noted even when this vent's price was already the same, so marking the current panel's
        // vent and saving prices the panel again.
        if (!s.PricedVent.empty() && base::trim(list.items[i]) == s.PricedVent)
            currentVentSaved = true;
    }
    // All the class's new prices are written together or not at all.
    bool stored = false;
    if (!changed.empty()) {
        // Text that does not read as money becomes an error of the same kind as a failed write, so
        // both end in the one message below and nothing is stored.
        const auto amount = pricing::ParseMoney(m_ventPrice);
        auto r = amount ? m_lists.storePrices(changed, *amount)
                        : base::Result<void>(base::Error{base::errc::kTypeConversion, "Type mismatch"});
        if (r) {
            stored = true;
        } else {
            ports::Message msg;
            msg.icon = ports::MsgIcon::Warning;
            msg.text = std::to_string(r.error().number) + " " + r.error().message;
            window().showMessage(msg);
            // Without a stored price there is nothing new to price the panel from.
            currentVentSaved = false;
        }
    }
    // Takes the panel's vent price from the table again, so the field shows what is stored whether
    // the save worked or not. It has to precede pricePanel, which would otherwise use the old
    // price.
    if (!s.PricedVent.empty())
        setPriceText(4, m_lists.ventPriceText(s.PricedVent + "V"));
    list.selected = list.items.empty() ? -1 : 0;
    setSaveEnabled(false);
    m_selectedVents = "0";
    focusIfVisible(C::TxtVPrice);
    if (currentVentSaved)
        report(m_work.pricePanel(calc::PriceMode::Recompute, calc::TotalsStep::ByLaborLine));
    if (stored)
        report(m_work.applyStaleTotalsRule());
    // Reset last, since the comparison and the parsing above still need the typed price.
    m_ventPrice = kZero;
}

// Does nothing when Save is disabled, so callers may use it without asking whether an edit is
// open.
void PricesPane::cancelVentPriceEdit()
{
    if (!controls().at(C::CmdCalc_9).enabled)
        return;
    clearVentEdit();
}

// The flag and the colour change only here after construction, which keeps the button's look in
// step with its state.
void PricesPane::setSaveEnabled(bool enabled)
{
    auto& save = ctl(C::CmdCalc_9);
    save.enabled = enabled;
    save.backColor = enabled ? kButtonColor : kWindowColor;
}

void PricesPane::focusIfVisible(ControlId id)
{
    if (window().windowVisible())
        window().setFocus(id);
}

} // namespace lumenar::ui
