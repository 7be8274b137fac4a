// Vent arithmetic: block positions a vent takes out, half blocks around it, and the
// Center/Top counts. Pure functions over PanelState; the event flow is in Calculator.
#pragma once

#include "calc/PanelState.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumenar::calc {

// Counts of the vented panel for LblVent: the positions it takes out, and the vented
// counts with the 4x8 half blocks from the vent's entry in the list of vents that fit.
void applyVentCounts(PanelState& p);

// True when the panel is exactly one 8-inch row taller than the vent, so the vent may sit
// at the top or in the centre: (layout height, vent) such as (16, 24 x 8).
bool ventLocationChoiceExists(std::optional<int> layoutHeight, VentSize vent);

// True when a location choice applies to the current panel: layout width a multiple of 4,
// layout height 14, 16, 24 or 32, and style "Vent".
bool ventLocationApplies(const PanelState& p);

// Counts for a vent at "Center": the spare 8-inch row split into 4-inch courses of half
// blocks. Vents outside the table change nothing.
void applyCenterCounts(PanelState& p);

// Vent-price option 1 to 8 for a vent text: "8x8" -> 1, "24x24" -> 7, unreadable -> 2.
int VentOption(std::string_view ventText);

} // namespace lumenar::calc
