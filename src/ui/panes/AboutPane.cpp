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

} // namespace lumenar::ui
