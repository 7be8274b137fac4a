// The banner under a right-hand pane (FrmTool(7)) as the hidden credits display moves it:
// the About pane's display moves the logo and colours the title, the tools pane, which owns
// the banner's controls, shows them.
#pragma once

#include "ui/Control.h"

namespace lumenar::ui {

struct Banner {
    static constexpr int kLogoLeft = 120;

    int logoLeft = kLogoLeft;     // ImgLogo(1), in twips
    unsigned titleColor = kBlack; // LblAbout(7)
};

} // namespace lumenar::ui
