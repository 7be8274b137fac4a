// What a pane may ask of the window around it: the services that cross panes. Panes call
// these and never each other; MainForm implements them.
#pragma once

#include "invoice/InvoiceWindow.h"
#include "ui/ControlId.h"

#include <optional>
#include <string>

namespace lumenar::ui {

// The right-hand pane groups (and None: the narrow window).
enum class PaneGroup { None, Prices, Invoice, About };

// The window's size one step larger, one step smaller, or back to its usual size.
enum class ZoomStep { Larger, Smaller, Usual };

// Commands that switch panes or change the window's size.
enum class PaneCommand { Prices, Invoice, ToolBar, About, CloseAbout, CloseTools };

// A document or file that could not be made: "Error: 70     Permission denied", a blank
// line, then what could not be done ("Cannot save the drawing.").
inline ports::Message documentFailure(int number, const std::string& reason, const std::string& what)
{
    ports::Message msg;
    msg.icon = ports::MsgIcon::Warning;
    msg.text = "Error: " + std::to_string(number) + "     " + reason + "\n\n" + what;
    return msg;
}

class WindowServices : public invoice::InvoiceWindow {
public:
    // Moves the keyboard focus: the old control's lost-focus step, then the new one's
    // got-focus step.
    virtual void setFocus(ControlId id) = 0;
    virtual ControlId focus() const = 0;
    // Selects `length` characters of an entry field from `start` (0, 0: the cursor at the
    // start).
    virtual void selectText(ControlId field, int start, int length) = 0;
    // The text the focused entry field held when it received the focus: put back after a
    // refused entry, and compared with to tell a changed value.
    virtual const std::string& preEditText() const = 0;
    virtual void setPreEditText(const std::string& text) = 0;
    // Shows a modal input box; nullopt when the user cancelled it.
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) = 0;
    // Asks for a pop-up menu at a point of the window's client area, in twips.
    virtual void popUpMenu(MenuId menu, int x, int y) = 0;
    // Asks for a combo box's drop-down list to open.
    virtual void openDropDown(ControlId combo) = 0;
    // Runs a pane command; every pane hears of it afterwards.
    virtual void runPaneCommand(PaneCommand command) = 0;
    virtual bool groupShown(PaneGroup group) const = 0;
    // Width of a text in twips in the font of `control`.
    virtual int textWidth(ControlId control, std::string_view text) const = 0;
    // Draws the window a step larger or smaller, or at its usual size; the size is kept in
    // the user's settings.
    virtual void zoomWindow(ZoomStep step) = 0;
    // Asks for the panel drawing window to open, or to come forward when it is open.
    virtual void openPanelDrawing() = 0;
    // Opens the vendor's web site, as the tool menu's "Web" does.
    virtual void openWebSite() = 0;
    // Asks for the program to end after the current event, as after a failure it cannot
    // go on from; the window's own shut-down then runs.
    virtual void endProgram() = 0;
};

} // namespace lumenar::ui
