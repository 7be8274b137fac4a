// The About pane (FrmTool(10)) with the company information beside it (FrmTool(9)). So far
// only what crosses the window: the hidden credits display, which takes every key while it
// runs and stops when the mouse moves over a frame, and the focus when the pane opens.
#pragma once

#include "ui/Pane.h"

namespace lumenar::ui {

class AboutPane : public Pane {
public:
    AboutPane(ControlSet& controls, WindowServices& window);

    bool interceptKey(const KeyEvent& key) override;
    void frameMouseMove() override { m_creditsRunning = false; }
    void afterPaneCommand(PaneCommand command, PaneGroup shown) override;

private:
    // The credits only ever run once the pane's texts exist.
    bool m_creditsRunning = false;
};

} // namespace lumenar::ui
