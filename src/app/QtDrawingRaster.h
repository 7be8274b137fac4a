// The drawing file's PNG: the drawing painted as the window paints it, on a white picture
// large enough to show every joint.
#pragma once

#include "documents/DrawingFile.h"

#include <QSize>

namespace lumenar::app {

class QtDrawingRaster final : public documents::DrawingRaster {
public:
    // 8 pixels an inch, where a quarter-inch joint is two pixels; a panel whose picture would
    // pass 4000 pixels on its longest side gets fewer, so the file stays a few megabytes.
    static constexpr double kPixelsPerInch = 8;
    static constexpr int kLongestSide = 4000;
    // White around the panel, in inches, so its outer joints show against the page.
    static constexpr int kMarginInches = 2;

    // The picture's size for `drawing`: its outline and margins at the scale above.
    static QSize pictureSize(const drawing::PanelDrawing& drawing);

    base::Result<std::string> png(const drawing::PanelDrawing& drawing) const override;
};

} // namespace lumenar::app
