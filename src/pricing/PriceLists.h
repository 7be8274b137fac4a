// The twenty price lists: owner of the Prices and Accounts tables. For now it names the
// lists, remembers which one is chosen and reads an item's price in it; the list editing
// arrives with the prices pane's fields.
#pragma once

#include "pricing/Money.h"
#include "store/Database.h"
#include "store/MiscRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace lumenar::pricing {

class PriceLists {
public:
    static constexpr int kCount = 20;

    // "Price List - 1" for index 0 up to "Price List - 20": the list's name, and the Prices
    // column that holds its prices. Throws std::out_of_range for any other index, so only
    // the program's own twenty names ever reach an SQL text.
    static std::string name(int index);
    static const std::vector<std::string>& names();

    // The data file the prices are read from; until then every price reads as $0.00.
    void attach(store::Database& db) { m_db = &db; }

    int current() const { return m_current; }
    // Chooses list `index`; false when it is out of range or already chosen.
    bool choose(int index);

    // The price of an item ("24x16V") in the chosen list; nullopt when it has none or the
    // data file cannot be read.
    std::optional<Money> price(const std::string& item) const;
    // The same as "$##0.00"; "$0.00" when there is none.
    std::string ventPriceText(const std::string& item) const;

    // The chosen list stored at the last clean end (Misc.Last), as an index; 0 when it is
    // missing, not a number or out of range.
    static store::Result<int> lastUsed(store::MiscRecord& misc);

private:
    store::Database* m_db = nullptr;
    int m_current = 0;
};

} // namespace lumenar::pricing
