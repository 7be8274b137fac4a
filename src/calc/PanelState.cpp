#include "calc/PanelState.h"

#include "store/Text.h"

namespace lumenar::calc {

using store::isDigits;
using store::isNumeric;
using store::matchesDigitsThen;
using store::numericValue;
using store::stripLeadingZeros;
using store::trim;

bool PanelState::genericVentList() const
{
    return CmbVentItems.size() >= 2 && trim(CmbVentItems[1]) == "Vent";
}

} // namespace lumenar::calc
