// The window's size and place and its frames FrmTool(i): which pane group the right half
// shows, the tool bar, and the widening of a narrow window. Owns the frames; the panes own
// what lies inside them.
#pragma once

#include "ports/Screen.h"
#include "ui/ControlSet.h"
#include "ui/WindowServices.h"

#include <initializer_list>
#include <optional>

namespace lumenar::ui {

struct WindowGeometry {
    int left = 0, top = 0, width = 4700, height = 4635; // twips, outer size of the window
};

// The pane group its command opened last; Close About returns to it. The values are the
// left positions of the About pane's close button that remember the choice.
enum class LastPane { Prices = 4410, Invoice = 4420 };

// The window's sizes in percent, the steps the zoom commands move through.
inline constexpr std::array<int, 7> kZoomSteps{100, 125, 150, 175, 200, 250, 300};

class WindowLayout {
public:
    // Builds the frames.
    WindowLayout(ControlSet& controls, ports::Screen& screen);

    // A narrow window without tool bar, centred on the screen.
    void centre();
    // Runs a pane command: the group it brought into view (None when it closed a pane or
    // only resized), nullopt when it did nothing at all.
    std::optional<PaneGroup> run(PaneCommand command);
    // Widens a narrow window to 9420 twips for a right-hand pane: a centred window stays
    // centred, one that would cross the right screen edge ends at it.
    void WidenWindow();

    bool groupShown(PaneGroup group) const;
    void moved(int left, int top);
    const WindowGeometry& geometry() const { return m_geometry; }

    // The window's size in percent. Every twip of the window, its position too, is drawn
    // that much larger, so the screen counts that much smaller in twips.
    int zoomPercent() const { return m_zoom; }
    // The largest step at which the widest and tallest window still fits on the screen.
    int largestZoom() const;
    // The window drawn at `percent` (the nearest step not above it, at most largestZoom()):
    // its top left corner stays where it is on the screen, pulled back so that the window
    // stays on it. False when the size does not change.
    bool setZoom(int percent);
    LastPane lastPane() const { return m_lastPane; }

private:
    bool shown(int frame) const;
    void show(std::initializer_list<int> frames, bool visible);
    bool narrow() const;
    PaneGroup PricesCommand();
    PaneGroup InvoiceCommand();
    void ToolBarCommand();
    PaneGroup AboutCommand();
    std::optional<PaneGroup> CloseAbout();
    void CloseTools();

    ControlSet& m_controls;
    // The screen in the window's twips at the present size.
    ports::ScreenSize screen() const;

    ports::Screen& m_screen;
    WindowGeometry m_geometry;
    int m_zoom = 100;
    LastPane m_lastPane = LastPane::Prices;
};

} // namespace lumenar::ui
