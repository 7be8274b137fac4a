// One pane of the main window: it builds its controls and menus, handles their events and
// is the only code that writes their properties. MainForm routes each event to the pane
// that owns the control; window-wide happenings reach every pane through the hooks below.
#pragma once

#include "ui/ControlSet.h"
#include "ui/Keys.h"
#include "ui/WindowServices.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace lumenar::ui {

class Pane {
public:
    Pane(ControlSet& controls, WindowServices& window)
        : m_controls(controls)
        , m_window(window)
    {
    }
    virtual ~Pane() = default;
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    // Events of the pane's own controls.
    virtual void click(ControlId) {}
    virtual void mouseDown(ControlId, const MouseEvent&) {}
    virtual void mouseUp(ControlId) {}
    // The right mouse button clicked on a control.
    virtual void rightClick(ControlId) {}
    virtual void doubleClick(ControlId) {}
    virtual void mouseMove(ControlId) {}
    virtual void comboSelect(ControlId, int) {}
    // The user checked or unchecked line `index` of a list with check boxes.
    virtual void itemChecked(ControlId, int /*index*/, bool /*checked*/) {}
    virtual void gotFocus(ControlId) {}
    virtual void lostFocus(ControlId) {}
    // The user changed an entry field's text (typing, deleting, pasting).
    virtual void textEdited(ControlId, const std::string&) {}
    // A character typed into the focused entry field: true when the field refuses it.
    virtual bool refusesChar(ControlId, char) { return false; }
    // The character that goes into the focused entry field when `ch` is typed after
    // `beforeCaret` (the field's text up to the caret or the start of the selection):
    // `ch` itself, another one in its place (a capital), or nullopt when the field
    // refuses it.
    virtual std::optional<char> typedChar(ControlId id, char ch, std::string_view /*beforeCaret*/)
    {
        return refusesChar(id, ch) ? std::nullopt : std::optional<char>(ch);
    }
    // A key while one of the pane's controls has the keyboard focus; true when used up.
    virtual bool keyOnControl(ControlId, const KeyEvent&) { return false; }
    // A line of one of the pane's menus.
    virtual void menuClick(MenuItemId) {}
    // A pop-up menu of this pane closed, a line chosen (after menuClick) or not.
    virtual void menuClosed(MenuId) {}

    // Keys reach every pane before the focused control. interceptKey runs first and takes
    // the key for good; shortcut answers nullopt for keys that are not the pane's, else
    // whether the key is used up.
    virtual bool interceptKey(const KeyEvent&) { return false; }
    virtual std::optional<bool> shortcut(const KeyEvent&) { return std::nullopt; }

    // Window-wide happenings.
    virtual void windowActivated() {}
    virtual void frameClicked() {}
    virtual void frameMouseMove() {}
    // A pane command is about to run.
    virtual void beforePaneCommand(PaneCommand) {}
    // A pane command ran; `shown` is the group it brought into view (None when it closed
    // or resized only).
    virtual void afterPaneCommand(PaneCommand, PaneGroup /*shown*/) {}

    // Writes the pane's controls and menus from the domain state. Runs before the window
    // is read.
    virtual void present() {}

protected:
    Control& add(Control c) { return m_controls.add(this, std::move(c)); }
    Menu& addMenu(Menu m) { return m_controls.addMenu(this, std::move(m)); }
    Control& ctl(ControlId id) { return m_controls.write(this, id); }
    Menu& mnu(MenuId id) { return m_controls.writeMenu(this, id); }
    const ControlSet& controls() const { return m_controls; }
    WindowServices& window() { return m_window; }
    // The panes are where a user's action meets a failure the domain returned: it is
    // shown here, once, as number and message.
    void report(const base::Result<void>& r)
    {
        if (!r)
            m_window.reportFailure(r.error());
    }

private:
    ControlSet& m_controls;
    WindowServices& m_window;
};

// Where a control stands inside its frame, in twips: one line of a pane's layout table.
struct Box {
    ControlId id;
    int left, top, width, height;
};

// The line of `id` in `layout`. A pane builds only controls its table places: a missing
// line is a fault of the program, reported at once.
const Box& boxOf(std::span<const Box> layout, ControlId id);

// False when a control has two lines in `layout`: boxOf would take the first and the
// second place would be silently ignored. Each table is checked with it at compile time.
constexpr bool placesEachControlOnce(std::span<const Box> layout)
{
    for (std::size_t i = 0; i < layout.size(); ++i) {
        for (std::size_t j = i + 1; j < layout.size(); ++j) {
            if (layout[i].id == layout[j].id)
                return false;
        }
    }
    return true;
}

// A control of `kind` at its place in `layout`; buttons, entry fields and combo boxes take
// the button colour.
Control makeControl(ControlId id, ControlKind kind, std::optional<ControlId> parent, std::span<const Box> layout,
                    std::string text = {});

// A menu whose lines are captioned in order.
Menu makeMenu(MenuId id, const std::vector<std::string>& captions);

} // namespace lumenar::ui
