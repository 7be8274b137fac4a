// The current panel: everything the calculator knows about the panel being estimated.
// Fields carry the names of the window elements that show or hold them. Plain domain
// data, no behaviour and no looks: counts are numbers and amounts Money, and the panes
// write the captions; the operations live in Calculator.
#pragma once

#include "base/Money.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar::calc {

// LblStyle: a panel of blocks only, or one with a vent in it.
enum class PanelStyle { Solid, Vent };

// "Solid" or "Vent": the word in the panel key, kept in the data file with each saved panel.
constexpr const char* styleText(PanelStyle style)
{
    return style == PanelStyle::Vent ? "Vent" : "Solid";
}

// LblVentLoc: where the vent sits in a panel one 8-inch row taller than it. At the centre
// the spare row becomes a course of half blocks above the vent and one below.
enum class VentLocation { Center, Top };

// "Center" or "Top": the location label's caption, kept in the data file (VLoc) with each
// saved panel.
constexpr const char* ventLocationText(VentLocation at)
{
    return at == VentLocation::Top ? "Top" : "Center";
}

// A saved panel's VLoc: "Top" is the top; any other text has always laid the vent centred.
VentLocation storedVentLocation(std::string_view vloc);

// CmdCalc6Caption: the longest size typed in inches, two digits (up to 99) or three.
enum class InchDigits { Two, Three };

// The digit-count button's caption: "> 100\"" while sizes take two digits, "< 100\"" while
// they take three.
constexpr const char* inchDigitsCaption(InchDigits digits)
{
    return digits == InchDigits::Three ? "< 100\"" : "> 100\"";
}

// ChkList: where the current panel stands against the saved panels while the window
// looks it up; the values are the flag's old numbers.
enum class ListCheck {
    Idle = 0,      // no lookup under way
    LookingUp = 1, // the panel's key is being looked up
    Matched = 2,   // it matched a saved panel, or a saved panel is being opened
};

// LblFocus: where a typed key goes, set by the kind of control that takes the focus. The
// old routing texts are "" (Keypad), "Ent_Prices", "Ent_Text" and "SList_Focus".
enum class KeyRouting {
    Keypad,     // the keypad: digits and the size-entry letters
    PriceField, // a price or amount field: the field edits the key, the reset keys still work
    TextField,  // a text line such as a company line: no shortcut at all
    SavedList,  // the invoice list: Up, Down and Space are the list's, other keys the keypad's
};

// Blocks of one panel or of a quantity, by size, in the order the price fields list them:
// the 8x8, 6x8 and 6x6 blocks and the 4x8 half blocks.
template <typename N>
struct BlockCounts {
    N b8x8 = 0;
    N b6x8 = 0;
    N b6x6 = 0;
    N b4x8 = 0;

    N operator[](int size) const { return size == 0 ? b8x8 : size == 1 ? b6x8 : size == 2 ? b6x6 : b4x8; }
    bool operator==(const BlockCounts&) const = default;
};

// A size split into n8 8-inch and n6 6-inch blocks: size = 8*n8 + 6*n6.
struct BlockSplit {
    int n8 = 0;
    int n6 = 0;
    bool operator==(const BlockSplit&) const = default;
};

// A vent width that fits the panel's width: w inches, centred by k half blocks per vent row.
struct VentWidth {
    int w = 0;
    int k = 0;
    bool operator==(const VentWidth&) const = default;
};

// A vent's size in inches; 0 x 0 for none, or for a name that does not read as a size.
struct VentSize {
    int width = 0;
    int height = 0;
    bool operator==(const VentSize&) const = default;
};

// The size a vent's name gives, "16x8" -> 16 x 8: digits, an "x", digits, blanks around
// trimmed; 0 x 0 otherwise. Read once where a name comes in from the data file.
VentSize ventSizeOfName(std::string_view name);

// A vent that fits the panel, as the chooser offers it: width x height in inches and the
// half blocks laid around it.
struct VentFit {
    int width = 0;
    int height = 0;
    int halfBlocks = 0;

    VentSize size() const { return {width, height}; }

    // "16x8": the vent's name in the chooser, the panel key and the price list.
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
    bool operator==(const VentFit&) const = default;
};

// The block positions a chosen vent takes out of the solid panel: 8x8 positions counted in
// halves (an 8-inch vent in 6-inch rows may leave a half), 6x8 and 6x6 positions.
struct VentTaken {
    int halves8x8 = 0;
    int n6x8 = 0;
    int n6x6 = 0;
    bool operator==(const VentTaken&) const = default;
};

// LblSize(i): a size as the entry holds it: the text as typed, which may still carry
// leading zeros ("048") and is "" while nothing is entered, and the inches it reads as,
// taken when the text is set, so that readers take the number and never parse the text.
class SizeEntry {
public:
    SizeEntry() = default;
    SizeEntry(std::string text);
    SizeEntry(const char* text)
        : SizeEntry(std::string(text))
    {
    }

    const std::string& text() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    // Characters typed, for the entry's digit limit.
    int length() const { return static_cast<int>(m_text.size()); }
    // The inches the text reads as; none for "" or a text that is not a number (a size of
    // a saved panel may be any text).
    std::optional<double> inches() const { return m_inches; }
    // The inches, 0 for none: what every size test compares.
    double inchesOrZero() const { return m_inches.value_or(0); }

    friend bool operator==(const SizeEntry& a, const SizeEntry& b) { return a.m_text == b.m_text; }
    friend bool operator==(const SizeEntry& a, const std::string& b) { return a.m_text == b; }
    friend bool operator==(const SizeEntry& a, const char* b) { return a.m_text == b; }

private:
    std::string m_text;
    std::optional<double> m_inches;
};

// LblQty: how many identical panels, as the quantity field holds it: nothing yet, or a
// whole number with the digits it was entered with, so that "05" and "00" stand as typed
// until the field is left.
class Quantity {
public:
    Quantity() = default;
    // The digits as typed or as a saved panel holds them, "05"; nothing for "" or a text
    // that is not all digits.
    static Quantity ofDigits(std::string_view digits);

    bool empty() const { return m_digits == 0; }
    long long value() const { return m_value; }
    // How many digits the field shows, leading zeros included.
    int digits() const { return m_digits; }

    Quantity withDigit(char digit) const;
    Quantity withoutLastDigit() const;
    // Up to `count` leading zeros gone: "05" -> "5", "00" -> nothing.
    Quantity withoutLeadingZeros(int count) const;

    bool operator==(const Quantity&) const = default;

private:
    long long m_value = 0;
    int m_digits = 0;
};

// The solved layout of the current panel.
struct Layout {
    BlockSplit across;             // LblBlkNum(0) 8-inch and LblBlkNum(2) 6-inch blocks across
    BlockSplit up;                 // LblBlkNum(1) 8-inch and LblBlkNum(3) 6-inch rows up
    BlockCounts<int> solid;        // Lbl8x8, Lbl6x8, Lbl6x6, Lbl4x8
    BlockCounts<int> vented;       // LblVent8x8 ... LblVent4x8: the chosen vent taken out
    std::vector<int> ventHeights;  // LblVentSize: the vent heights that fit, in chooser order
    VentTaken taken;               // LblVentSize(0..2) once a vent is chosen
    std::vector<VentWidth> widths; // VentList(0): the vent widths that fit, in chooser order
    std::vector<VentFit> vents;    // VentList(1): every vent that fits, in chooser order
};

struct PanelState {
    // Entry fields. LblSize is the master value (whole inches), LblFoot the same length as
    // feet "." inches, each as it is being typed.
    std::array<SizeEntry, 2> LblSize;
    std::array<std::string, 2> LblFoot;
    // LblSz: the layout sizes, each size rounded down to an even number of inches; none
    // while its size is "" (or not a number).
    std::array<std::optional<int>, 2> LblSz;
    Quantity LblQty;
    // LblWH: width, height, quantity each false while fresh (just made active: the next digit
    // replaces the field), true once a digit has gone in and the field holds something.
    std::array<bool, 3> LblWH{};
    int ChkFocus = 0;         // assign only through Calculator::setChkFocus
    std::string WhqKey = "W"; // caption of CmdNum(11): "W", "H" or "Q"

    // Modes. Inches mode is "CmdCalc(6) enabled"; the digit-count mode is its caption.
    bool CmdCalc6Enabled = true;
    InchDigits Digits = InchDigits::Two; // CmdCalc6Caption

    // The solved layout: block splits, counts and the vents that fit.
    Layout layout;

    // Style and vent chooser.
    std::vector<std::string> CmbVentItems{" Solid", " Vent"};
    int CmbVentIndex = -1;
    PanelStyle Style = PanelStyle::Solid; // LblStyle
    std::string LblVent;                  // the vent's name, "16x8", as the panel key and the saved record hold it
    VentSize Vent;                        // and its size
    // LblBlk(0..3): blocks of each size for the whole quantity, as last priced.
    BlockCounts<long long> QuantityBlocks;
    // LblBlk(4): the vent the prices pane prices, "" when the panel has none.
    std::string PricedVent;
    VentLocation VentLoc = VentLocation::Center; // LblVentLoc
    bool LblVentLocVisible = false;              // and its frame ShpBox(4)

    // Pattern.
    std::vector<std::string> CmbPttnItems;
    int CmbPttnIndex = -1;
    std::string TxtPttn;

    std::string PanelKey;

    // Flags and routing values.
    ListCheck ChkList = ListCheck::Idle;
    int ChkTimeOut = 0;
    int ChkLabor = 1;
    KeyRouting Routing = KeyRouting::Keypad; // LblFocus
    base::Money ComputedPrice;               // Label1(18): the panel price as last computed from the list
    // A field refused its value: the next keypad or command click is swallowed (the flag
    // Label1(20) = "_BlockError_").
    bool BlockNextClick = false;

    // Price displays owned by pricing, reset by the calculator.
    // TxtPanel: the panel price as its field stands, the amount its text reads as (0 while
    // it reads as none). The field shows it in its usual form unless the calculator pane's
    // own text stands there, typed, which may or may not be that form.
    base::Money PanelPrice;
    bool PanelPriceTextFromPane = false;
    bool PanelPriceInUsualForm = true;
    base::Money Tax;   // LblTax: the tax of the whole quantity
    base::Money Total; // LblTotal: what the whole quantity costs
    // TxtPrice(0..4): the four block prices and the vent price as their fields stand, each
    // the amount its text reads as (0 while it reads as none): a price is priced as typed.
    std::array<base::Money, 5> Prices{};
    // TxtPrice(i) shows the text the prices pane gave it; false once the calculator set the
    // price itself (the price of a newly chosen vent, a reset), shown then as a price.
    std::array<bool, 5> PriceTextFromPane{};
    // The breakdown menu's amounts: MnuTotal(0) the panels, MnuTotal(2) the material with tax,
    // MnuTotal(4) the labor (its line reads "Not Included" while ChkLabor is 0).
    base::Money BreakdownPanels;
    base::Money BreakdownMaterial;
    base::Money BreakdownLabor;

    // The current panel is in the invoice list (the save button then deletes it).
    bool InInvoiceList = false;
    // The panel price was typed over and no longer equals the computed price.
    bool PriceOutOfDate = false;
    // Full resets so far: displays that only last until the next reset watch it.
    unsigned ResetCount = 0;

    bool inchesMode() const { return CmdCalc6Enabled; }
    // Both sizes entered and each more than `inches`.
    bool sizesAbove(int inches) const
    {
        return LblSize[0].inchesOrZero() > inches && LblSize[1].inchesOrZero() > inches;
    }
    // Both sizes entered, numbers or not.
    bool sizesEntered() const { return !LblSize[0].empty() && !LblSize[1].empty(); }
    // TxtPanel does not show the computed price Label1(18) as it would show it.
    bool panelPriceDiffers() const { return !PanelPriceInUsualForm || PanelPrice != ComputedPrice; }
    // True while CmbVent holds the generic list " Solid", " Vent" (no solve result).
    bool genericVentList() const;
};

} // namespace lumenar::calc
