#include "ui/panes/AboutPane.h"

namespace lumenar::ui {

AboutPane::AboutPane(ControlSet& controls, WindowServices& window)
    : Pane(controls, window)
{
}

bool AboutPane::interceptKey(const KeyEvent& k)
{
    // While the credits run, keys only steer them; Shift alone is let through.
    if (!m_creditsRunning || (k.shift && !k.ctrl && !k.alt))
        return false;
    if (k.key != Key::F12)
        m_creditsRunning = false;
    return true;
}

void AboutPane::afterPaneCommand(PaneCommand command, PaneGroup shown)
{
    if (command != PaneCommand::About || shown != PaneGroup::About)
        return;
    // The first empty company line takes the focus once the lines exist; until then the
    // keypad does.
    window().parkFocus();
}

} // namespace lumenar::ui
