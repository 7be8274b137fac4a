// The pop-up menus of the window model: one QMenu each, rebuilt when the model's menu
// changes, and the line chosen told to the model.
#pragma once

#include "app/binders/ControlBinder.h"
#include "ui/Menu.h"

#include <array>
#include <optional>

class QMenu;

namespace lumenar::app {

class MenuBinder {
public:
    // One menu for each of the model's, held by `window`, which they pop up over.
    MenuBinder(BinderHost& host, QWidget* window);

    QMenu* menuFor(ui::MenuId id) const { return m_menus[ui::slot(id)]; }
    // Brings every menu in line with the model.
    void refresh();
    // Forgets what the menus were last given, so the next refresh rebuilds them all.
    void invalidate() { m_applied.fill(std::nullopt); }
    // Shows the menu asked for and waits for the user's choice.
    void popUp(const ui::MenuRequest& request);

private:
    BinderHost& m_host;
    QWidget* m_window;
    std::array<QMenu*, ui::kMenuCount> m_menus{};
    std::array<std::optional<ui::Menu>, ui::kMenuCount> m_applied;
};

} // namespace lumenar::app
