#include "drawing/DrawingSvg.h"

namespace lumenar::drawing {

namespace {

// Text for an element's content: the markup characters escaped, and the control characters XML 1.0
// cannot hold at all dropped (a tab, a line break and a return stay).
std::string xmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
    }
    return out;
}

std::string className(PieceKind kind)
{
    const std::string item = itemName(kind);
    return kind == PieceKind::Vent ? item : "block-" + item;
}

} // namespace

std::string drawingSvg(const PanelDrawing& drawing, std::string_view title)
{
    const Rect& o = drawing.outline;
    const std::string w = std::to_string(o.width), h = std::to_string(o.height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The width and height in inches make the document the panel's real size in a drawing
    // program; the view box makes one unit an inch.
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "in\" height=\"" + h + "in\" viewBox=\""
        + std::to_string(o.x) + " " + std::to_string(o.y) + " " + w + " " + h + "\">\n";
    svg += "<title>" + xmlText(title) + "</title>\n";
    if (drawing.countsAsPriced)
        svg += "<desc>Counts as priced: " + xmlText(drawing.reason) + "</desc>\n";
    // The looks of the window's drawing; a quarter-inch stroke on the shared edges shows the
    // mortar joints without moving any block off its measure.
    svg += "<style>\n"
           "rect { stroke: #9a968e; stroke-width: 0.25; }\n"
           ".block-8x8, .block-6x8, .block-6x6 { fill: #cfe6f2; }\n"
           ".block-4x8 { fill: #e9dcb0; }\n"
           ".vent { fill: #5a6066; }\n"
           "</style>\n";
    for (const Piece& p : drawing.pieces) {
        svg += "<rect class=\"" + className(p.kind) + "\" x=\"" + std::to_string(p.at.x) + "\" y=\""
            + std::to_string(p.at.y) + "\" width=\"" + std::to_string(p.at.width) + "\" height=\""
            + std::to_string(p.at.height) + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace lumenar::drawing
