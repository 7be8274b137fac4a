/*
 * Paints a panel drawing into an image in memory and returns it as PNG bytes. One scale, worked
 * out from the outline and its margins, sets both the picture's size and the rectangle painted
 * into, so the two agree. A flat outline, a failed allocation and a failed encoding come back as
 * errors.
 */
#include "app/QtDrawingRaster.h"

#include "app/DrawingPainter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lumenar::app {

namespace {

double scaleOf(const drawing::PanelDrawing& d)
{
    const int longest = std::max(d.outline.width, d.outline.height) + 2 * QtDrawingRaster::kMarginInches;
    // For a 96 by 48 inch outline the longest side is 100 and 4000 / 100 is 40, so 8 holds: 800 by
    // 416 pixels.
    return std::min(QtDrawingRaster::kPixelsPerInch, double(QtDrawingRaster::kLongestSide) / longest);
}

int pixels(int inches, double scale)
{
    return std::max(1, int(std::lround((inches + 2 * QtDrawingRaster::kMarginInches) * scale)));
}

} // namespace

QSize QtDrawingRaster::pictureSize(const drawing::PanelDrawing& d)
{
    const double scale = scaleOf(d);
    return {pixels(d.outline.width, scale), pixels(d.outline.height, scale)};
}

base::Result<std::string> QtDrawingRaster::png(const drawing::PanelDrawing& d) const
{
    if (d.outline.width <= 0 || d.outline.height <= 0)
        return base::Error{base::errc::kFileAccess, "the panel has no drawing"};
    QImage image(pictureSize(d), QImage::Format_RGB32);
    if (image.isNull())
        return base::Error{base::errc::kOutOfMemory, "not enough memory for the picture"};
    image.fill(Qt::white);
    {
        // This block ends the painter before the image is saved.
        QPainter painter(&image);
        const double scale = scaleOf(d);
        const double margin = kMarginInches * scale;
        paintPanelDrawing(painter, d, QRectF(margin, margin, image.width() - 2 * margin, image.height() - 2 * margin));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return base::Error{base::errc::kFileAccess, "the picture could not be made"};
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace lumenar::app
