/*
 * Builds a pane's parts as plain values: a control takes its place from its row in the layout
 * table, a menu its lines from a caption list. Nothing is registered until the pane passes the
 * result to add or addMenu.
 */
#include "ui/Pane.h"

#include <algorithm>
#include <stdexcept>

namespace lumenar::ui {

const Box& boxOf(std::span<const Box> layout, ControlId id)
{
    const auto line = std::find_if(layout.begin(), layout.end(), [id](const Box& b) { return b.id == id; });
    if (line == layout.end())
        throw std::logic_error("no place in the layout for " + std::string(name(id)));
    // Refers into the caller's table, so it must not outlive that table.
    return *line;
}

Control makeControl(ControlId id, ControlKind kind, std::optional<ControlId> parent, std::span<const Box> layout,
                    std::string text)
{
    const Box& b = boxOf(layout, id);
    Control c;
    c.id = id;
    c.kind = kind;
    c.parent = parent;
    c.left = b.left, c.top = b.top, c.width = b.width, c.height = b.height;
    c.text = std::move(text);
    if (kind == ControlKind::Button || kind == ControlKind::TextBox || kind == ControlKind::ComboBox)
        c.backColor = kButtonColor;
    return c;
}

Menu makeMenu(MenuId id, const std::vector<std::string>& captions)
{
    Menu m;
    m.id = id;
    // Separators use up an index too: with "A", "-", "B", the line B gets 2.
    for (std::size_t i = 0; i < captions.size(); ++i)
        m.items.push_back({{id, static_cast<int>(i)}, captions[i]});
    return m;
}

} // namespace lumenar::ui
