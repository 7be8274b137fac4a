/*
 * Stores the window's controls and menus, and lets only the registered owner change each one.
 * Lookups go from id to slot to a position in a vector, with -1 for what is not built. Reads are
 * open to everyone, while write and writeMenu compare the owner's address before giving out a
 * changeable reference.
 */
#include "ui/ControlSet.h"

#include <algorithm>

#include <stdexcept>
#include <string>

namespace lumenar::ui {

ControlSet::ControlSet()
{
    m_slot.fill(-1);
    m_menuSlot.fill(-1);
}

// The reference points into a vector, so a later add may leave it dangling. The position is taken
// before push_back, when size() is still the new control's place.
Control& ControlSet::add(const void* owner, Control c)
{
    if (has(c.id))
        throw std::logic_error("control built twice: " + std::string(c.name()));
    m_slot[slot(c.id)] = static_cast<int>(m_controls.size());
    m_owner[slot(c.id)] = owner;
    m_controls.push_back(std::move(c));
    return m_controls.back();
}

Menu& ControlSet::addMenu(const void* owner, Menu m)
{
    // Kept in the order of their numbers, whichever pane builds them first.
    m_menuOwner[slot(m.id)] = owner;
    auto at = std::find_if(m_menus.begin(), m_menus.end(), [&](const Menu& other) { return other.id > m.id; });
    at = m_menus.insert(at, std::move(m));
    // An insertion shifts the menus behind it, so the slots are all written again: adding
    // MnuCalc(1) before MnuCalc(3) moves the latter from 0 to 1.
    for (std::size_t i = 0; i < m_menus.size(); ++i)
        m_menuSlot[slot(m_menus[i].id)] = static_cast<int>(i);
    return *at;
}

const Control& ControlSet::at(ControlId id) const
{
    if (!has(id))
        throw std::out_of_range("no control " + std::string(name(id)));
    return m_controls[m_slot[slot(id)]];
}

const Menu& ControlSet::menu(MenuId id) const
{
    const int i = m_menuSlot[slot(id)];
    if (i < 0)
        throw std::out_of_range("no menu " + name(id));
    return m_menus[i];
}

Control& ControlSet::write(const void* owner, ControlId id)
{
    // at() throws first for a control that is not built, so the owner test concerns built ones
    // only.
    const Control& c = at(id);
    if (m_owner[slot(id)] != owner)
        throw std::logic_error("written by a stranger: " + std::string(name(id)));
    return const_cast<Control&>(c);
}

Menu& ControlSet::writeMenu(const void* owner, MenuId id)
{
    const Menu& m = menu(id);
    if (m_menuOwner[slot(id)] != owner)
        throw std::logic_error("written by a stranger: " + name(id));
    return const_cast<Menu&>(m);
}

const MenuItem* ControlSet::findItem(MenuItemId item) const
{
    // A menu not built, a negative index and one past the last line all give nullptr instead of an
    // exception.
    const int i = m_menuSlot[slot(item.menu)];
    if (i < 0 || item.index < 0 || item.index >= static_cast<int>(m_menus[i].items.size()))
        return nullptr;
    return &m_menus[i].items[item.index];
}

} // namespace lumenar::ui
