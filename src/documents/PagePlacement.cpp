#include "documents/PagePlacement.h"

#include <algorithm>

namespace lumenar::documents {

PagePlacement placePage(int layoutWidth, const Paper& paper)
{
    const double centred = (paper.width - layoutWidth) / 2;
    const double left = std::max(paper.minLeft, centred);
    const double right = std::max(paper.minRight, centred);
    const double room = paper.width - left - right;
    // A printer that reports nothing printable gets the page as laid out, not one shrunk away.
    const double scale = room > 0 ? std::min(1.0, room / layoutWidth) : 1.0;
    return {left, std::max(paper.minTop, 0.0), scale};
}

} // namespace lumenar::documents
