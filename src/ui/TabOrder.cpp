#include "ui/TabOrder.h"

#include <algorithm>

namespace lumenar::ui {

namespace {

bool takesTab(const Control& c)
{
    switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::CheckBox:
    case ControlKind::Option:
        return c.tabStop;
    case ControlKind::Frame:
    case ControlKind::Label:
    case ControlKind::Shape:
    case ControlKind::Image:
        break;
    }
    return false;
}

// A control to visit, or a frame whose own controls are visited in its place; its box in
// the coordinates of the frame that holds it.
struct Node {
    const Control* control;
    std::vector<ControlId> inside; // a frame's controls, already in order
};

int start(const Node& n, bool rows)
{
    return rows ? n.control->top : n.control->left;
}

int end(const Node& n, bool rows)
{
    return rows ? n.control->top + n.control->height : n.control->left + n.control->width;
}

struct Gap {
    int width = 0; // 0: none
    int at = 0;    // where the controls beyond it start
};

// The widest band of empty space that runs across all the nodes: a horizontal band when
// `rows`, a vertical one otherwise. Touching or overlapping boxes leave none between them.
Gap widestGap(std::vector<Node>& nodes, bool rows)
{
    std::stable_sort(nodes.begin(), nodes.end(),
                     [rows](const Node& a, const Node& b) { return start(a, rows) < start(b, rows); });
    Gap widest;
    int reach = end(nodes.front(), rows);
    for (const auto& n : nodes) {
        if (start(n, rows) > reach && start(n, rows) - reach > widest.width)
            widest = {start(n, rows) - reach, start(n, rows)};
        reach = std::max(reach, end(n, rows));
    }
    return widest;
}

void emit(const Node& n, std::vector<ControlId>& out)
{
    if (n.control->kind == ControlKind::Frame)
        out.insert(out.end(), n.inside.begin(), n.inside.end());
    else
        out.push_back(n.control->id);
}

// Parts the nodes at their widest empty band, across or down (across when the two are as
// wide: a grid reads row by row), and reads each side the same way.
void cut(std::vector<Node> nodes, std::vector<ControlId>& out)
{
    const Gap across = widestGap(nodes, true);
    const Gap down = widestGap(nodes, false);
    if (across.width == 0 && down.width == 0) {
        // Boxes that all overlap: read line by line.
        std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
            return a.control->top != b.control->top ? a.control->top < b.control->top
                                                    : a.control->left < b.control->left;
        });
        for (const auto& n : nodes)
            emit(n, out);
        return;
    }
    const bool rows = across.width >= down.width;
    const int at = rows ? across.at : down.at;
    std::vector<Node> before, beyond;
    for (auto& n : nodes)
        (start(n, rows) < at ? before : beyond).push_back(std::move(n));
    cut(std::move(before), out);
    cut(std::move(beyond), out);
}

class Walk {
public:
    explicit Walk(const ControlSet& controls)
        : m_controls(controls)
    {
    }

    // The shown controls directly in `frame` (none: the window itself) and in its shown
    // frames, as nodes.
    std::vector<Node> nodesIn(std::optional<ControlId> frame) const
    {
        std::vector<Node> nodes;
        for (const auto& c : m_controls.all()) {
            if (c.parent != frame || !c.visible)
                continue;
            if (c.kind == ControlKind::Frame) {
                Node n{&c, ordered(c.id)};
                if (!n.inside.empty())
                    nodes.push_back(std::move(n));
            } else if (takesTab(c)) {
                nodes.push_back({&c, {}});
            }
        }
        return nodes;
    }

    std::vector<ControlId> ordered(ControlId frame) const
    {
        std::vector<ControlId> out;
        auto nodes = nodesIn(frame);
        if (!nodes.empty())
            cut(std::move(nodes), out);
        return out;
    }

private:
    const ControlSet& m_controls;
};

} // namespace

std::vector<ControlId> tabOrder(const ControlSet& controls)
{
    const Walk walk(controls);
    auto panes = walk.nodesIn(std::nullopt);
    std::stable_sort(panes.begin(), panes.end(), [](const Node& a, const Node& b) {
        return a.control->left != b.control->left ? a.control->left < b.control->left : a.control->top < b.control->top;
    });
    std::vector<ControlId> out;
    for (const auto& pane : panes)
        emit(pane, out);
    return out;
}

} // namespace lumenar::ui
