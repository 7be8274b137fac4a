// The pages of panel drawings a print may add after the invoice: the drawing of each
// checked panel to scale in a cell of its own, its line number, key and quantity under it,
// as page operations for the Printer port. No toolkit types.
#pragma once

#include "documents/Invoice.h"
#include "drawing/PanelDrawing.h"
#include "ports/Printer.h"
#include "ports/TextMetrics.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumenar::documents {

// One checked panel as its drawing is printed.
struct DrawnPanel {
    int line = 0;                                 // its row on the invoice, from 1
    std::string key;                              // Size, the panel key
    std::int64_t quantity = 0;                    // Qty
    std::optional<drawing::PanelDrawing> drawing; // none when its size gives no layout
};

// The checked panels of `invoice`, in row order, each drawn from its saved record.
std::vector<DrawnPanel> drawnPanels(const Invoice& invoice);

// Where the drawings go, in the invoice page's twips: across the invoice's own frame, and
// down no further than the longest invoice page reaches, so they print wherever it does.
inline constexpr int kDrawingsLeft = 500;
inline constexpr int kDrawingsRight = 11000;
inline constexpr int kDrawingsTop = 500;
inline constexpr int kDrawingsBottom = 14000;

// An 8-inch block is drawn at least this large, in twips per inch of the panel (0.15 inch
// a block): a panel that would be drawn smaller in a cell gets a larger one.
inline constexpr double kLeastDrawingScale = 27;
// And at most half an inch to the foot, so small panels look small beside large ones.
inline constexpr double kMostDrawingScale = 60;

// The drawing pages of `panels`, in order. A page holds three rows under the heading
// `title`; a row holds two panels side by side, or one panel across when it is too wide for
// half a row at the least scale; a panel too large even for that has a page of its own.
// Texts are measured with `metrics` (the printer's) and shortened to fit their cell.
std::vector<ports::Page> drawingPages(const std::vector<DrawnPanel>& panels, const std::string& title,
                                      const ports::TextMetrics& metrics);

} // namespace lumenar::documents
