// The window's pop-up menus as the window model holds them: one Menu per pop-up, one
// MenuItem per line. The Qt adapter builds a real menu from each and pops it up when the
// model asks for it. No toolkit types.
#pragma once

#include <string>
#include <vector>

namespace lumenar::ui {

struct MenuItem {
    std::string name;    // "MnuTotal(3)", the same spelling as controls
    std::string caption; // '&' marks the access key; "-" is a separator line
    bool visible = true;
    bool enabled = true;
    bool checked = false;

    bool separator() const { return caption == "-"; }
    bool operator==(const MenuItem&) const = default;
};

struct Menu {
    std::string name; // "MnuCalc(3)"
    std::vector<MenuItem> items;

    bool operator==(const Menu&) const = default;
};

// A pop-up the model wants shown: its top left corner in twips, relative to the window's
// client area (the same origin as the frames).
struct MenuRequest {
    std::string menu;
    int x = 0;
    int y = 0;

    bool operator==(const MenuRequest&) const = default;
};

} // namespace lumenar::ui
