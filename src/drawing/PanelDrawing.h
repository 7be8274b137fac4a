// The drawing of a panel's face: every block, half block and the vent as a rectangle in
// inches, laid as a mason builds the panel and as its counts imply. A value for the window,
// the drawing file and the printed pages to paint; no toolkit, no looks.
//
// How the panel is laid:
// - Columns are symmetric about the vertical centre line. The vent's columns (with the
//   column its side half blocks split) sit in the middle; an odd count of 6-inch columns
//   keeps one 6-inch column there. The other columns go half to each side, the 6-inch ones
//   at the outer edges.
// - The 6-inch courses run at the top of the panel, the 8-inch courses below them.
// - The vent sits as high as its courses allow: an 8-inch-high vent in the 8-inch course
//   just under the 6-inch courses, a 6-inch-high one in the top course, a 14-inch-high one
//   across the lowest 6-inch course and the top 8-inch course. A vent that does not take
//   the whole of its columns' width has a 4x8 half block standing on each side in each
//   8-inch course.
// - A vent centred in a panel one 8-inch course taller than itself has 4-inch courses of
//   half blocks lying above and below it over the width of the vent and its side half
//   blocks.
// - An 8-inch-high vent in a panel of 6-inch courses only takes the top two courses, with a
//   half block lying under each of its 8-inch columns.
#pragma once

#include "calc/PanelState.h"

#include <optional>
#include <string>
#include <vector>

namespace lumenar::drawing {

// What a rectangle of the face is. 6x8 blocks and half blocks stand (long side up) or lie;
// either way they are the one priced item of their size.
enum class PieceKind {
    Block8x8,
    Block6x8Standing,  // 6 wide, 8 high: a 6-inch column in an 8-inch course
    Block6x8Lying,     // 8 wide, 6 high: an 8-inch column in a 6-inch course
    Block6x6,          // a 6-inch column in a 6-inch course
    HalfBlockStanding, // 4 wide, 8 high: beside a vent
    HalfBlockLying,    // 8 wide, 4 high: above or below a vent
    Vent,
};

// The priced item a piece is, as BlockCounts indexes it (0 8x8, 1 6x8, 2 6x6, 3 4x8);
// -1 for the vent.
int pricedItem(PieceKind kind);

// "8x8", "6x8", "6x6", "4x8" or "vent": the item's name, standing and lying alike.
const char* itemName(PieceKind kind);

// Inches from the panel's top-left corner, x to the right and y down, as screens and SVG
// paint.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Piece {
    PieceKind kind = PieceKind::Block8x8;
    Rect at;
    bool operator==(const Piece&) const = default;
};

struct PanelDrawing {
    // The panel's face: 0, 0 and the layout width and height, its overall size.
    Rect outline;
    // Every block and half block once, and the vent once; none overlap and together they
    // cover the outline.
    std::vector<Piece> pieces;
    // The blocks drawn, by priced item, and the counts the panel is priced with.
    calc::BlockCounts<int> drawn;
    calc::BlockCounts<int> priced;
    // The priced counts are not what any arrangement of whole blocks shows: the drawing is
    // the nearest arrangement and the counts stand as priced. `reason` says why, in words a
    // user reads.
    bool countsAsPriced = false;
    std::string reason;

    bool operator==(const PanelDrawing&) const = default;
};

// The few values a drawing is made from.
struct PanelPlan {
    int width = 0; // layout sizes in inches
    int height = 0;
    calc::BlockSplit across; // 8-inch and 6-inch columns
    calc::BlockSplit up;     // 8-inch and 6-inch courses
    calc::VentSize vent;     // 0 x 0 for a solid panel
    int halfBlocks = 0;      // the vent's 4x8 half blocks as the vent list gives them
    bool centred = false;    // at "Center" with the spare course split above and below
    calc::BlockCounts<int> priced;
};

PanelDrawing drawPanel(const PanelPlan& plan);

// The current panel's drawing, from its solved layout, style, vent and place; none while
// the panel is not solved.
std::optional<PanelDrawing> drawPanel(const calc::PanelState& panel);

// The plan drawPanel(panel) draws from; none while the panel is not solved.
std::optional<PanelPlan> planOf(const calc::PanelState& panel);

} // namespace lumenar::drawing
