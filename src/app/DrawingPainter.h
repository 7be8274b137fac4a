// Paints a panel drawing with QPainter: the window, the PNG file and the printed pages all
// show the same face. Glass blocks on mortar, half blocks and the vent each in a look of
// their own.
#pragma once

#include "drawing/PanelDrawing.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace lumenar::app {

// The colours of the face, for the painting and its legend.
struct DrawingLook {
    QColor mortar{0x9a, 0x96, 0x8e};
    QColor glass{0xcf, 0xe6, 0xf2};
    QColor glassEdge{0x8c, 0xb4, 0xcc};
    QColor halfBlock{0xe9, 0xdc, 0xb0};
    QColor halfBlockEdge{0xb8, 0xa4, 0x62};
    QColor vent{0x5a, 0x60, 0x66};
    QColor ventSlat{0xc8, 0xcc, 0xd0};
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
