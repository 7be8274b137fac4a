#include "calc/PanelState.h"

#include "calc/Text.h"

namespace lumenar::calc {

bool PanelState::genericVentList() const
{
    return CmbVentItems.size() >= 2 && trim(CmbVentItems[1]) == "Vent";
}

} // namespace lumenar::calc
