#include "pricing/PriceLists.h"

#include "calc/Text.h"

#include <stdexcept>

namespace lumenar::pricing {

std::string PriceLists::name(int index)
{
    if (index < 0 || index >= kCount)
        throw std::out_of_range("no price list " + std::to_string(index));
    return "Price List - " + std::to_string(index + 1);
}

const std::vector<std::string>& PriceLists::names()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kCount; ++i)
            v.push_back(name(i));
        return v;
    }();
    return all;
}

bool PriceLists::choose(int index)
{
    if (index < 0 || index >= kCount || index == m_current)
        return false;
    m_current = index;
    return true;
}

std::optional<Money> PriceLists::price(const std::string& item) const
{
    if (!m_db)
        return std::nullopt;
    // The column is one of the twenty names above, quoted as an identifier; the item is
    // bound.
    const std::string sql = "SELECT \"" + name(m_current) + "\" FROM Prices WHERE Item = ?1";
    auto value = m_db->scalar(sql, {item});
    if (!value || store::isNull(*value))
        return std::nullopt;
    return Money{store::toInt(*value)};
}

std::string PriceLists::ventPriceText(const std::string& item) const
{
    return formatPrice(price(item).value_or(Money{}));
}

store::Result<int> PriceLists::lastUsed(store::MiscRecord& misc)
{
    auto last = misc.text(store::MiscField::Last);
    if (!last)
        return last.error();
    const std::string& text = *last;
    if (calc::isDigits(text, 9) && std::stoll(text) < kCount)
        return static_cast<int>(std::stoll(text));
    return 0;
}

} // namespace lumenar::pricing
