// What the window shows for each control, in twips and texts. The window model keeps one
// Control per widget; the Qt adapter creates widgets from it and refreshes them after
// every event. No toolkit types.
#pragma once

#include "ui/ControlId.h"

#include <optional>
#include <string>
#include <vector>

namespace lumenar::ui {

enum class ControlKind { Frame, Label, Button, TextBox, ComboBox, Shape, Image, ListBox, CheckBox, Option };
enum class Align { Left, Right, Center };

inline constexpr unsigned kWindowColor = 0x00B0B092;
// Buttons and entry fields, one flat colour.
inline constexpr unsigned kButtonColor = 0x00CFCFBE;
inline constexpr unsigned kBlack = 0x00000000;

struct Control {
    ControlId id = ControlId::FrmTool_0;
    ControlKind kind = ControlKind::Label;
    std::optional<ControlId> parent;              // the frame that holds it; none = the window
    int left = 0, top = 0, width = 0, height = 0; // twips, relative to the parent
    std::string text;                             // caption or text; '&' marks the access key of buttons
    bool visible = true;
    bool enabled = true;
    unsigned backColor = kWindowColor; // 0x00BBGGRR
    unsigned foreColor = kBlack;
    Align align = Align::Left;
    double fontPoints = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string fontName = "Arial";
    std::string tooltip;
    std::vector<std::string> items; // combo and list boxes
    int selected = -1;              // combo boxes: the chosen entry; list boxes: the highlighted one
    // Multi-select list boxes: one mark per entry of `items`; a click on an entry toggles it.
    bool multiSelect = false;
    std::vector<bool> marked;
    bool checked = false; // check boxes and option buttons
    // List boxes with a check box on every line: `marked` holds the check marks and
    // `selected` the highlighted line; a check box click is reported on its own.
    bool checkable = false;
    bool borderOnly = false;   // shapes: an outline, not a filled box
    bool transparent = false;  // labels drawn over what lies behind them
    bool tabStop = true;       // reached by the Tab key
    bool raised = false;       // drawn above the controls around it
    bool pointingHand = false; // the pointer over it says it can be pressed
    bool locked = false;       // entry fields: shows its text, takes no typing
    bool pictureShown = true;  // controls with a picture: false shows the bare control
    int maxLength = 0;         // entry fields: the most characters it takes; 0 = no limit

    std::string_view name() const { return ui::name(id); }
    bool operator==(const Control&) const = default;
};

// A selection the model asks for in an entry field: `length` characters from `start`.
struct TextSelection {
    ControlId field = ControlId::FrmTool_0;
    int start = 0;
    int length = 0;

    bool operator==(const TextSelection&) const = default;
};

} // namespace lumenar::ui
