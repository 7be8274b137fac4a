#include "ui/WindowLayout.h"

#include "ui/Pane.h"

#include <cmath>

namespace lumenar::ui {

namespace {

// Window sizes in twips.
constexpr int kNarrowWidth = 4700;
constexpr int kWideWidth = 9420;
constexpr int kPaneExtraWidth = 4810; // what widening adds, as far as centring is concerned
constexpr int kWideRightMargin = 9430;
constexpr int kLowHeight = 4635;
constexpr int kToolBarHeight = 5100;
constexpr int kToolBarExtraHeight = 465;
constexpr int kToolBarBottomMargin = 5300;
// A window taller than this shows the tool bar, and one wider than that a right-hand pane.
constexpr int kToolBarShownAbove = 4645;
constexpr int kPaneShownAbove = 4710;

// Left or top edge that centres `size` on `screen`; a half rounds to the even number.
int centred(int screen, int size)
{
    return static_cast<int>(std::nearbyint(screen / 2.0 - size / 2.0));
}

ControlId frame(int i)
{
    return indexed(ControlId::FrmTool_0, i);
}

// Where each frame stands in the window, in twips, in the order they are built. Frames
// overlap at their edges; each is listed below the ones that must cover its edge, so the
// pattern box of FrmTool(0) and the keypad's top row stay uncovered.
constexpr Box kFrames[] = {
    {ControlId::FrmTool_1, 60, 610, 4480, 860},     // panel price, quantity, tax, total
    {ControlId::FrmTool_0, 60, 0, 4480, 720},       // size, vent style, pattern
    {ControlId::FrmTool_2, 60, 1360, 4480, 2800},   // keypad and commands
    {ControlId::FrmTool_3, 60, 4065, 4480, 570},    // tool bar
    {ControlId::FrmTool_5, 4530, 0, 4720, 2240},    // vent-price editor
    {ControlId::FrmTool_6, 4530, 2130, 4720, 2040}, // price list
    {ControlId::FrmTool_8, 4530, 0, 4720, 4170},    // invoice
    {ControlId::FrmTool_10, 4530, 0, 4720, 2640},   // About
    {ControlId::FrmTool_9, 4530, 2535, 4720, 1640}, // company lines
    {ControlId::FrmTool_7, 4530, 4065, 4720, 570},  // banner
};
static_assert(placesEachControlOnce(kFrames), "a control has two places in the layout");

} // namespace

WindowLayout::WindowLayout(ControlSet& controls, ports::Screen& screen)
    : m_controls(controls)
    , m_screen(screen)
{
    for (const Box& b : kFrames) {
        Control c;
        c.id = b.id;
        c.kind = ControlKind::Frame;
        c.left = b.left, c.top = b.top, c.width = b.width, c.height = b.height;
        // The calculator's three frames show from the start, the others when asked for.
        c.visible = b.id == frame(0) || b.id == frame(1) || b.id == frame(2);
        if (b.id == frame(9))
            c.text = " Company Information ";
        m_controls.add(this, c);
    }
}

ports::ScreenSize WindowLayout::screen() const
{
    const auto full = m_screen.size();
    return {full.width * 100 / m_zoom, full.height * 100 / m_zoom};
}

int WindowLayout::largestZoom() const
{
    const auto full = m_screen.size();
    int largest = kZoomSteps.front();
    for (int step : kZoomSteps) {
        if (static_cast<long long>(kWideWidth) * step <= 100LL * full.width
            && static_cast<long long>(kToolBarHeight) * step <= 100LL * full.height)
            largest = step;
    }
    return largest;
}

bool WindowLayout::setZoom(int percent)
{
    int step = kZoomSteps.front();
    for (int s : kZoomSteps) {
        if (s <= percent && s <= largestZoom())
            step = s;
    }
    if (step == m_zoom)
        return false;
    auto& g = m_geometry;
    // A centred window stays centred; one the user placed keeps its corner.
    const auto before = screen();
    const bool centredAcross = g.left == centred(before.width, g.width);
    const bool centredDown = g.top == centred(before.height, g.height);
    g.left = static_cast<int>(std::lround(static_cast<double>(g.left) * m_zoom / step));
    g.top = static_cast<int>(std::lround(static_cast<double>(g.top) * m_zoom / step));
    m_zoom = step;
    const auto scr = screen();
    if (centredAcross)
        g.left = centred(scr.width, g.width);
    if (centredDown)
        g.top = centred(scr.height, g.height);
    g.left = std::max(0, std::min(g.left, scr.width - g.width));
    g.top = std::max(0, std::min(g.top, scr.height - g.height));
    return true;
}

void WindowLayout::centre()
{
    const auto scr = screen();
    m_geometry.width = kNarrowWidth;
    m_geometry.height = kLowHeight;
    m_geometry.left = centred(scr.width, m_geometry.width);
    m_geometry.top = centred(scr.height, m_geometry.height);
}

void WindowLayout::moved(int left, int top)
{
    m_geometry.left = left;
    m_geometry.top = top;
}

bool WindowLayout::shown(int i) const
{
    return m_controls.at(frame(i)).visible;
}

void WindowLayout::show(std::initializer_list<int> frames, bool visible)
{
    for (int i : frames)
        m_controls.write(this, frame(i)).visible = visible;
}

bool WindowLayout::narrow() const
{
    return m_geometry.width <= kNarrowWidth;
}

bool WindowLayout::groupShown(PaneGroup group) const
{
    switch (group) {
    case PaneGroup::Prices:
        return shown(5) && shown(6);
    case PaneGroup::Invoice:
        return shown(8);
    case PaneGroup::About:
        return shown(10);
    // With no group open the window is narrow, so the width answers for None.
    case PaneGroup::None:
        break;
    }
    return narrow();
}

std::optional<PaneGroup> WindowLayout::run(PaneCommand command)
{
    switch (command) {
    case PaneCommand::Prices:
        return PricesCommand();
    case PaneCommand::Invoice:
        return InvoiceCommand();
    case PaneCommand::ToolBar:
        ToolBarCommand();
        return PaneGroup::None;
    case PaneCommand::About:
        return AboutCommand();
    case PaneCommand::CloseAbout:
        return CloseAbout();
    case PaneCommand::CloseTools:
        CloseTools();
        return PaneGroup::None;
    }
    return std::nullopt;
}

void WindowLayout::WidenWindow()
{
    const auto scr = screen();
    auto& g = m_geometry;
    if (g.left == centred(scr.width, g.width))
        g.left = centred(scr.width, g.width + kPaneExtraWidth);
    if (g.left + g.width + kPaneExtraWidth > scr.width)
        g.left = scr.width - kWideRightMargin;
    g.width = kWideWidth;
}

// Opens the group, swaps it in for another one, or closes it when it is already in view. The
// choice is remembered even when the command closes the group.
PaneGroup WindowLayout::PricesCommand()
{
    m_lastPane = LastPane::Prices;
    if (narrow()) {
        show({5, 6}, true);
        show({8, 9, 10}, false);
        // Frame 7 continues the tool bar under the right half, so it appears only if the tool bar
        // is open. The swap below leaves it alone, as the window is already wide.
        if (m_geometry.height > kToolBarShownAbove)
            show({7}, true);
        WidenWindow();
    } else if (shown(5) && shown(6)) {
        m_geometry.width = kNarrowWidth;
        show({5, 6, 7, 8, 9, 10}, false);
        return PaneGroup::None;
    } else {
        show({5, 6}, true);
        show({8, 9, 10}, false);
    }
    return PaneGroup::Prices;
}

PaneGroup WindowLayout::InvoiceCommand()
{
    m_lastPane = LastPane::Invoice;
    if (narrow()) {
        show({8}, true);
        show({5, 6, 9, 10}, false);
        if (m_geometry.height > kToolBarShownAbove)
            show({7}, true);
        WidenWindow();
    } else if (shown(8)) {
        m_geometry.width = kNarrowWidth;
        show({5, 6, 7, 8, 9, 10}, false);
        return PaneGroup::None;
    } else {
        show({8}, true);
        show({5, 6, 9, 10}, false);
    }
    return PaneGroup::Invoice;
}

void WindowLayout::ToolBarCommand()
{
    const auto scr = screen();
    auto& g = m_geometry;
    if (g.height <= kLowHeight) {
        if (g.top + g.height + kToolBarExtraHeight > scr.height)
            g.top = scr.height - kToolBarBottomMargin;
        show({3}, true);
        if (g.width > kPaneShownAbove)
            show({7}, true);
        g.height = kToolBarHeight;
    } else {
        g.height = kLowHeight;
        show({3, 7}, false);
    }
}

// Leaves m_lastPane untouched, so that CloseAbout() can tell which group to bring back.
PaneGroup WindowLayout::AboutCommand()
{
    show({9, 10}, true);
    show({5, 6, 8}, false);
    if (narrow()) {
        show({7}, true);
        WidenWindow();
    }
    return PaneGroup::About;
}

std::optional<PaneGroup> WindowLayout::CloseAbout()
{
    // Its button lives in the About pane, which only a wide window shows.
    if (narrow())
        return std::nullopt;
    // The window stays wide and the last group returns, even if About was opened from a narrow
    // window; before any choice that is prices, which needs frame 6 as well.
    show({m_lastPane == LastPane::Invoice ? 8 : 5}, true);
    if (m_lastPane == LastPane::Prices)
        show({6}, true);
    show({9, 10}, false);
    return m_lastPane == LastPane::Invoice ? PaneGroup::Invoice : PaneGroup::Prices;
}

void WindowLayout::CloseTools()
{
    m_geometry.width = kNarrowWidth;
    m_geometry.height = kLowHeight;
    show({3, 5, 6, 7, 8, 9, 10}, false);
}

} // namespace lumenar::ui
