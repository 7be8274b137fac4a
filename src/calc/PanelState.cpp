#include "calc/PanelState.h"

#include "base/Text.h"

namespace lumenar::calc {

VentLocation storedVentLocation(std::string_view vloc)
{
    return vloc == "Top" ? VentLocation::Top : VentLocation::Center;
}

bool PanelState::genericVentList() const
{
    return CmbVentItems.size() >= 2 && base::trim(CmbVentItems[1]) == "Vent";
}

} // namespace lumenar::calc
