// The order in which Tab visits the window's controls, worked out from where they stand, so
// that it follows the panes as they show and hide. No toolkit types.
#pragma once

#include "ui/ControlSet.h"

#include <vector>

namespace lumenar::ui {

// The shown controls that Tab stops on, in reading order: pane after pane (the left column
// of panes top to bottom, then the right); inside a pane, the controls are parted at the
// widest band of empty space, across (top part first) or down (left part first), again
// and again, as a page with columns is read. Only empty space parts them, so fields
// stacked edge to edge (an address) stay together, and a frame inside a pane is visited
// whole. Shift+Tab is the reverse.
std::vector<ControlId> tabOrder(const ControlSet& controls);

} // namespace lumenar::ui
