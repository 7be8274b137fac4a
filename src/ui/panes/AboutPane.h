// The About pane (FrmTool(10)). So far only what crosses the window: the hidden credits
// display, which takes every key while it runs and stops when the mouse moves over a
// frame. The company lines beside it are the company pane's.
#pragma once

#include "ui/Pane.h"

namespace lumenar::ui {

class AboutPane : public Pane {
public:
    AboutPane(ControlSet& controls, WindowServices& window);

    bool interceptKey(const KeyEvent& key) override;
    void frameMouseMove() override { m_creditsRunning = false; }

private:
    // The credits only ever run once the pane's texts exist.
    bool m_creditsRunning = false;
};

} // namespace lumenar::ui
