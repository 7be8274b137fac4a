#include "calc/PanelState.h"

#include "base/Text.h"

namespace lumenar::calc {

VentLocation storedVentLocation(std::string_view vloc)
{
    return vloc == "Top" ? VentLocation::Top : VentLocation::Center;
}

VentSize ventSizeOfName(std::string_view name)
{
    const std::string t = base::trim(name);
    const size_t x = t.find('x');
    if (x == std::string::npos)
        return {};
    const std::string w = t.substr(0, x);
    const std::string h = t.substr(x + 1);
    if (!base::isDigits(w) || !base::isDigits(h))
        return {};
    return {std::stoi(w), std::stoi(h)};
}

bool PanelState::genericVentList() const
{
    return CmbVentItems.size() >= 2 && base::trim(CmbVentItems[1]) == "Vent";
}

} // namespace lumenar::calc
