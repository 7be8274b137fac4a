// The window's controls and pop-up menus in the order they are built, each with the one
// owner that may write it. Everyone may read any control (a pane places a pop-up menu
// beside another pane's frame); writing another owner's control is a programming error.
#pragma once

#include "ui/Control.h"
#include "ui/Menu.h"

#include <array>
#include <vector>

namespace lumenar::ui {

class ControlSet {
public:
    ControlSet();

    // Adds a control owned by `owner` (a pane or the window layout).
    Control& add(const void* owner, Control c);
    Menu& addMenu(const void* owner, Menu m);

    bool has(ControlId id) const { return m_slot[slot(id)] >= 0; }
    // Throws std::out_of_range for a control that is not built.
    const Control& at(ControlId id) const;
    const Menu& menu(MenuId id) const;
    // Writable only for the owner; throws std::logic_error for anyone else.
    Control& write(const void* owner, ControlId id);
    Menu& writeMenu(const void* owner, MenuId id);

    const void* owner(ControlId id) const { return m_owner[slot(id)]; }
    const void* owner(MenuId id) const { return m_menuOwner[slot(id)]; }

    const std::vector<Control>& all() const { return m_controls; }
    const std::vector<Menu>& menus() const { return m_menus; }
    // The line of a pop-up menu, nullptr when there is none.
    const MenuItem* findItem(MenuItemId item) const;

private:
    std::vector<Control> m_controls;
    std::array<int, kControlCount> m_slot;
    std::array<const void*, kControlCount> m_owner{};
    std::vector<Menu> m_menus;
    std::array<int, kMenuCount> m_menuSlot;
    std::array<const void*, kMenuCount> m_menuOwner{};
};

} // namespace lumenar::ui
