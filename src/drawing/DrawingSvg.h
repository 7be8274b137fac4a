// The drawing as an SVG document, for drawing programs to reuse and measure: each block,
// half block and the vent is one rectangle whose class names its priced item, in inches
// through the view box. No toolkit.
#pragma once

#include "drawing/PanelDrawing.h"

#include <string>
#include <string_view>

namespace lumenar::drawing {

// The drawing as an SVG document: one <rect> per block and for the vent, class block-8x8,
// block-6x8, block-6x6, block-4x8 or vent; sizes in inches through the viewBox; `title` in
// <title>.
std::string drawingSvg(const PanelDrawing& drawing, std::string_view title);

} // namespace lumenar::drawing
