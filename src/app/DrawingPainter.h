// Paints a panel drawing with QPainter: the window, the PNG file and the printed pages all
// show the same face. Glass blocks on mortar, half blocks and the vent each in a look of
// their own.
#pragma once

#include "drawing/DrawingColours.h"
#include "drawing/PanelDrawing.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace lumenar::app {

// The colours of the face, for the painting and its legend.
struct DrawingLook {
    QColor mortar{QRgb(drawing::colours::kMortar)};
    QColor glass{QRgb(drawing::colours::kGlass)};
    QColor glassEdge{QRgb(drawing::colours::kGlassEdge)};
    QColor halfBlock{QRgb(drawing::colours::kHalfBlock)};
    QColor halfBlockEdge{QRgb(drawing::colours::kHalfBlockEdge)};
    QColor vent{QRgb(drawing::colours::kVent)};
    QColor ventSlat{QRgb(drawing::colours::kVentSlat)};
};

// The colour a kind of piece is filled with.
QColor fillOf(drawing::PieceKind kind, const DrawingLook& look = {});

// The drawing to scale, as large as fits in `target` and centred in it. Returns the scale
// in device units per inch (0 when nothing fits).
double paintPanelDrawing(QPainter& painter, const drawing::PanelDrawing& drawing, const QRectF& target,
                         const DrawingLook& look = {});

// A piece of the legend: a small face of `kind` in `box`.
void paintLegendPiece(QPainter& painter, drawing::PieceKind kind, const QRectF& box, const DrawingLook& look = {});

} // namespace lumenar::app
