#include "app/DrawingPainter.h"

#include <QPainter>

#include <algorithm>

namespace lumenar::app {

using drawing::PieceKind;

namespace {

// A mortar joint is about a quarter of an inch; it never gets thinner than a device pixel,
// so the blocks stay apart at the smallest size.
constexpr double kJointInches = 0.25;

bool isHalfBlock(PieceKind kind)
{
    return kind == PieceKind::HalfBlockStanding || kind == PieceKind::HalfBlockLying;
}

QColor edgeOf(PieceKind kind, const DrawingLook& look)
{
    if (kind == PieceKind::Vent)
        return look.vent.darker(130);
    return isHalfBlock(kind) ? look.halfBlockEdge : look.glassEdge;
}

void paintFace(QPainter& p, PieceKind kind, const QRectF& face, double joint, const DrawingLook& look)
{
    p.fillRect(face, fillOf(kind, look));
    if (kind == PieceKind::Vent) {
        // Slats across the vent about every two inches (eight joints), three pixels apart at
        // the least.
        const double step = std::max(3.0, joint * 8);
        p.setPen(QPen(look.ventSlat, std::max(1.0, joint / 2)));
        for (double y = face.top() + step; y < face.bottom() - step / 2; y += step)
            p.drawLine(QPointF(face.left() + joint, y), QPointF(face.right() - joint, y));
        return;
    }
    // The pressed edge of a glass block, once the face is large enough to show it.
    if (face.width() >= 6 && face.height() >= 6) {
        const double inset = std::max(1.0, std::min(face.width(), face.height()) / 8);
        p.setPen(QPen(edgeOf(kind, look), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(face.adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace

QColor fillOf(PieceKind kind, const DrawingLook& look)
{
    if (kind == PieceKind::Vent)
        return look.vent;
    return isHalfBlock(kind) ? look.halfBlock : look.glass;
}

double paintPanelDrawing(QPainter& p, const drawing::PanelDrawing& d, const QRectF& target, const DrawingLook& look)
{
    const auto& outline = d.outline;
    if (outline.width <= 0 || outline.height <= 0 || target.width() <= 0 || target.height() <= 0)
        return 0;
    const double scale = std::min(target.width() / outline.width, target.height() / outline.height);
    const QSizeF size(outline.width * scale, outline.height * scale);
    const QPointF origin(target.left() + (target.width() - size.width()) / 2,
                         target.top() + (target.height() - size.height()) / 2);
    const double joint = std::max(1.0, kJointInches * scale);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(origin, size), look.mortar);
    for (const auto& piece : d.pieces) {
        const QRectF cell(origin.x() + piece.at.x * scale, origin.y() + piece.at.y * scale, piece.at.width * scale,
                          piece.at.height * scale);
        const QRectF face = cell.adjusted(joint / 2, joint / 2, -joint / 2, -joint / 2);
        if (face.width() > 0 && face.height() > 0)
            paintFace(p, piece.kind, face, joint, look);
    }
    p.setPen(QPen(look.mortar.darker(160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(origin, size));
    p.restore();
    return scale;
}

void paintLegendPiece(QPainter& p, PieceKind kind, const QRectF& box, const DrawingLook& look)
{
    p.save();
    p.fillRect(box, look.mortar);
    paintFace(p, kind, box.adjusted(1, 1, -1, -1), 1, look);
    p.restore();
}

} // namespace lumenar::app
