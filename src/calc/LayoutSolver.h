// Block layout: how a layout size splits into 8-inch and 6-inch blocks, and which vent
// widths, heights and sizes fit. Pure functions over PanelState; no messages, no window.
#pragma once

#include "calc/PanelState.h"

#include <vector>

namespace lumenar::calc {

// Width split with the symmetry rule (an odd count of 6-inch blocks never sits beside an
// odd count of three or more 8-inch blocks): 30 -> {0, 5}, 46 -> {2, 5}, 26 -> {1, 3}.
BlockSplit splitWidth(int layoutWidth);
// Height split, fewest 6-inch rows: 30 -> {3, 1}, 64 -> {8, 0}.
BlockSplit splitHeight(int layoutHeight);

// Candidate vent widths in chooser order, from the width split.
std::vector<VentWidth> ventWidths(const BlockSplit& width);
// Candidate vent heights in inches, in chooser order, from the height split.
std::vector<int> ventHeights(const BlockSplit& height);

// Fills the solved layout of p (block splits, solid and vent counts, vent heights, widths
// and the vents that fit with the 8-inch-high insertions) and the CmbVent items with no
// selection from LblSz(0), LblSz(1) and the inches of the typed width LblSize(0). The
// caller has checked that both sizes are numbers above 4 and neither layout size is 4 or 10.
void solveBlocks(PanelState& p);

// Where a width in inches falls when divided by 16: 'A' when whole or .75 (16k, 16k+12),
// 'B' when .25 or .5 (16k+4, 16k+8), 0 otherwise. Decides the extra 8-inch-high vents and
// the half-block courses of a centred vent.
char sixteenthsGroup(int inches);

} // namespace lumenar::calc
