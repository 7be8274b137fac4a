// The current panel: everything the calculator knows about the panel being estimated.
// Fields carry the names of the window elements that show or hold them. Plain domain
// data, no behaviour and no looks: the operations live in Calculator, the looks in the
// calculator pane.
#pragma once

#include <array>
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

struct PanelState {
    // Entry fields. LblSize is the master value (whole inches), LblFoot the same length as
    // feet "." inches, LblSz the layout size (rounded down to even).
    std::array<std::string, 2> LblSize;
    std::array<std::string, 2> LblFoot;
    std::array<std::string, 2> LblSz;
    std::string LblQty;
    std::array<std::string, 3> LblWH; // fresh-entry markers of width, height, quantity
    int ChkFocus = 0;                 // assign only through Calculator::setChkFocus
    std::string WhqKey = "W";         // caption of CmdNum(11): "W", "H" or "Q"

    // Modes. Inches mode is "CmdCalc(6) enabled"; the digit-count mode is its caption.
    bool CmdCalc6Enabled = true;
    InchDigits Digits = InchDigits::Two; // CmdCalc6Caption

    // Solver results (all decimal texts).
    std::array<std::string, 4> LblBlkNum{"0", "0", "0", "0"};
    std::string Lbl8x8 = "0", Lbl6x8 = "0", Lbl6x6 = "0", Lbl4x8 = "0";
    std::string LblVent8x8 = "0", LblVent6x8 = "0", LblVent6x6 = "0", LblVent4x8 = "0";
    std::array<std::string, 7> LblVentSize;
    std::vector<std::string> VentList0; // "w  k"
    std::vector<std::string> VentList1; // "WxH     n"

    // Style and vent chooser.
    std::vector<std::string> CmbVentItems{" Solid", " Vent"};
    int CmbVentIndex = -1;
    PanelStyle Style = PanelStyle::Solid; // LblStyle
    std::string LblVent;
    std::array<std::string, 5> LblBlk{"0", "0", "0", "0", ""};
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
    std::string Label1_18 = "$0.00";
    // A field refused its value: the next keypad or command click is swallowed (the flag
    // Label1(20) = "_BlockError_").
    bool BlockNextClick = false;

    // Price displays owned by pricing, reset by the calculator.
    std::string TxtPanel = "$0.00";
    std::string LblTax = "$0.00";
    std::string LblTotal = "$0.00";
    std::array<std::string, 5> TxtPrice{"$0.00", "$0.00", "$0.00", "$0.00", "$0.00"};
    std::array<std::string, 6> MnuTotal{"- Panels ...... $0.00",  "- Tax ........... $0.00",
                                        "- Material ..... $0.00", "-",
                                        "- Labor ........ $0.00", "- Total ......... $0.00"};

    // The current panel is in the invoice list (the save button then deletes it).
    bool InInvoiceList = false;
    // The panel price was typed over and no longer equals the computed price.
    bool PriceOutOfDate = false;
    // Full resets so far: displays that only last until the next reset watch it.
    unsigned ResetCount = 0;

    bool inchesMode() const { return CmdCalc6Enabled; }
    // True while CmbVent holds the generic list " Solid", " Vent" (no solve result).
    bool genericVentList() const;
};

} // namespace lumenar::calc
