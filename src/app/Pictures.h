// The pictures of picture buttons and images, by control name; drawn as SVG and compiled
// into the program, so they stay sharp at any screen scale.
#pragma once

#include <QIcon>
#include <QString>

namespace lumenar::app {

// The picture of the control named `objectName` ("CmdCmb(0)", "ImgRfresh", "CmdOpt(7)"),
// or a null icon when that control shows none.
QIcon pictureFor(const QString& objectName);

bool hasPicture(const QString& objectName);

} // namespace lumenar::app
