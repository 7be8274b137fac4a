// The quantity as its field shows it, for tests that speak of the digits typed.
#pragma once

#include "calc/PanelState.h"

#include <string>
#include <string_view>

namespace lumenar::test {

inline calc::Quantity qty(std::string_view digits)
{
    return calc::Quantity::ofDigits(digits);
}

inline std::string digitsOf(const calc::Quantity& q)
{
    if (q.empty())
        return {};
    std::string digits = std::to_string(q.value());
    return std::string(q.digits() - digits.size(), '0') + digits;
}

} // namespace lumenar::test
