// The price of the current panel, as the calculator asks for it. The computation itself
// arrives with the price fields; until then pricing leaves the displays as they are and
// only vent prices are read from the chosen list.
#pragma once

#include "calc/Collaborators.h"
#include "pricing/PriceLists.h"

namespace lumenar::pricing {

class PanelPrice : public calc::PanelPricer {
public:
    explicit PanelPrice(const PriceLists& lists)
        : m_lists(lists)
    {
    }

    void pricePanel() override {}
    void priceQuantityOnly() override {}
    std::string ventPriceText(const std::string& item) override { return m_lists.ventPriceText(item); }

private:
    const PriceLists& m_lists;
};

} // namespace lumenar::pricing
