// The pictures of picture buttons and images, by control; drawn as SVG and compiled into
// the program, so they stay sharp at any screen scale.
#pragma once

#include "ui/ControlId.h"

#include <QIcon>

namespace lumenar::app {

// The picture of control `id` (CmdCmb(0), ImgRfresh, CmdInv(13)), or a null icon when that
// control shows none.
QIcon pictureFor(ui::ControlId id);

bool hasPicture(ui::ControlId id);

} // namespace lumenar::app
