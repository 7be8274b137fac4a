// What the panel drawing window shows of the current panel: the drawing itself, its title,
// the overall size, the blocks by kind and a word when there is nothing to draw or the
// counts stand as priced. Made from the panel's values each time the window refreshes; no
// toolkit types.
#pragma once

#include "calc/PanelState.h"
#include "drawing/PanelDrawing.h"

#include <optional>
#include <string>
#include <vector>

namespace lumenar::ui {

struct DrawingLine {
    drawing::PieceKind kind = drawing::PieceKind::Block8x8; // the look its legend shows
    std::string caption;                                    // "8x8 blocks"
    std::string count;                                      // "24"
    bool operator==(const DrawingLine&) const = default;
};

struct DrawingView {
    std::string title;                            // the panel key, or "Panel Drawing"
    std::optional<drawing::PanelDrawing> drawing; // none while no panel is solved
    std::string size;                             // "48\" x 64\"" (and "4' 0\" x 5' 4\"" in feet)
    // The opening when it is larger than the panel ("for an opening of 49\" x 64\""), else "".
    std::string opening;
    std::vector<DrawingLine> lines; // the blocks by kind, then the vent
    std::string note;               // why nothing is drawn, or that counts stand as priced
};

// `panelKey` is the key the calculator builds for the panel ("48 x 64 Solid / Clear").
DrawingView drawingView(const calc::PanelState& panel, const std::string& panelKey);

} // namespace lumenar::ui
