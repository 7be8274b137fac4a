/*
 * Turns stored or typed text into the values a panel holds, with unreadable names and quantities
 * giving the empty value. A quantity pairs its number with a digit count, and each edit returns a
 * changed copy.
 */
#include "calc/PanelState.h"

#include "base/Text.h"

#include <algorithm>
#include <utility>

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

SizeEntry::SizeEntry(std::string text)
    : m_text(std::move(text))
{
    // The entry's own text, read once here as the number every size test uses.
    if (base::isNumeric(m_text))
        m_inches = base::numericValue(m_text);
}

Quantity Quantity::ofDigits(std::string_view digits)
{
    // Eighteen digits still fit the count; the field takes two and a saved panel five.
    if (!base::isDigits(digits, 18))
        return {};
    Quantity q;
    for (char d : digits)
        q = q.withDigit(d);
    return q;
}

Quantity Quantity::withDigit(char digit) const
{
    Quantity q = *this;
    q.m_value = m_value * 10 + (digit - '0');
    // Leading zeros count too: "0" then "5" gives value 5 with 2 digits.
    ++q.m_digits;
    return q;
}

Quantity Quantity::withoutLastDigit() const
{
    if (empty())
        return {};
    Quantity q = *this;
    q.m_value /= 10;
    --q.m_digits;
    return q;
}

Quantity Quantity::withoutLeadingZeros(int count) const
{
    // Zero has no significant digits, so "00" with count 2 becomes empty; for "05" the cap is 2 -
    // 1 = 1, which keeps the 5.
    int significant = 0;
    for (long long v = m_value; v > 0; v /= 10)
        ++significant;
    Quantity q = *this;
    q.m_digits -= std::min(count, m_digits - significant);
    return q;
}

bool PanelState::genericVentList() const
{
    // A solved list may hold " Solid" alone, so the size is tested before entry 1 is read.
    return CmbVentItems.size() >= 2 && base::trim(CmbVentItems[1]) == "Vent";
}

} // namespace lumenar::calc
