#include "calc/PanelState.h"

#include "store/Text.h"

namespace lumenar::calc {

bool PanelState::genericVentList() const
{
    return CmbVentItems.size() >= 2 && store::trim(CmbVentItems[1]) == "Vent";
}

} // namespace lumenar::calc
