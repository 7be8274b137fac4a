// The window's pop-up menus as the window model holds them: one Menu per pop-up, one
// MenuItem per line. The Qt adapter builds a real menu from each and pops it up when the
// model asks for it. No toolkit types.
#pragma once

#include "ui/ControlId.h"

#include <string>
#include <vector>

namespace lumenar::ui {

struct MenuItem {
    MenuItemId id;
    std::string caption; // '&' marks the access key; "-" is a separator line
    bool visible = true;
    bool enabled = true;
    bool checked = false;

    std::string name() const { return ui::name(id); }
    bool separator() const { return caption == "-"; }
    bool operator==(const MenuItem&) const = default;
};

struct Menu {
    MenuId id = MenuId::MnuCalc_0;
    std::vector<MenuItem> items;

    std::string name() const { return ui::name(id); }
    bool operator==(const Menu&) const = default;
};

// A pop-up the model wants shown: its top left corner in twips, relative to the window's
// client area (the same origin as the frames).
struct MenuRequest {
    MenuId menu = MenuId::MnuCalc_0;
    int x = 0;
    int y = 0;

    bool operator==(const MenuRequest&) const = default;
};

} // namespace lumenar::ui
