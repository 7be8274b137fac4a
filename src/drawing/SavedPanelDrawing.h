// A saved panel's drawing, made from its record without touching the current panel: the
// panel is opened as the calculator opens a saved one (sizes read from "48 x 36", solved,
// the vent chosen by its stored index, the Center or Top counts), in a calculator of its
// own, and drawn. Over calc alone.
#pragma once

#include "calc/PanelState.h"
#include "drawing/PanelDrawing.h"

#include <optional>
#include <string>

namespace lumenar::drawing {

// What a saved record holds of a panel's face, as stored.
struct SavedFace {
    std::string size;         // FSize, "48 x 36"
    std::string ventSize;     // FVent, "16x8" or "None": a vent when it holds an "x"
    std::string vent;         // Vent, the vent's name
    std::string ventLocation; // VLoc, "Top" or anything else for the centre
    int ventIdx = 0;          // VentIdx, the vent's entry in the chooser

    bool operator==(const SavedFace&) const = default;
};

// The panel as opening the record in the calculator makes it current: its sizes, solved
// layout, style, vent and place, and the vented counts. Sizes that do not solve (too small,
// 4 or 10 inches, not numbers) leave the layout empty.
calc::PanelState openedPanel(const SavedFace& face);

// The record's drawing; none when its sizes do not solve. A record whose vent is not the
// one the calculator would open it with (the vent no longer fits the size: data from
// elsewhere) is drawn from its size alone and marked as counts as priced, with the reason.
std::optional<PanelDrawing> drawSavedPanel(const SavedFace& face);

} // namespace lumenar::drawing
