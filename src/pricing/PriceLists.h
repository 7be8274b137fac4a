// The twenty price lists: owner of the Prices and Accounts tables. Names the lists,
// remembers which one is chosen, reads its terms and item prices and writes the few values
// the prices pane changes. The SQL of both tables lives here only.
#pragma once

#include "calc/Collaborators.h"
#include "pricing/Money.h"
#include "store/Database.h"
#include "store/MiscRecord.h"
#include "store/Schema.h"

#include <optional>
#include <string>
#include <vector>

namespace lumenar::pricing {

class PriceLists final : public calc::VentPrices {
public:
    static constexpr int kCount = store::kPriceListCount;

    // "Price List - 1" for index 0 up to "Price List - 20": the list's name, and the Prices
    // column that holds its prices. Throws std::out_of_range for any other index, so only
    // the program's own twenty names ever reach an SQL text.
    static std::string name(int index);
    static const std::vector<std::string>& names();

    // `db` is the data file the prices are read from.
    explicit PriceLists(store::Database& db)
        : m_db(db)
    {
    }

    int current() const { return m_current; }
    // Chooses list `index`; false when it is out of range or already chosen.
    bool choose(int index);

    // The price of an item ("24x16V") in the chosen list; nullopt when it has none or the
    // data file cannot be read.
    std::optional<Money> price(const std::string& item) const;
    // The same as "$##0.00"; "$0.00" when there is none.
    std::string ventPriceText(const std::string& item) const;
    // The same as its price field shows it: rounded to cents, 0 when there is none.
    Money shownPrice(const std::string& item) const;
    Money ventPrice(const std::string& item) const override { return shownPrice(item); }

    // The Accounts row of the chosen list. Empty cells read as nullopt (tax, labor) and 0
    // (include).
    struct Terms {
        std::optional<double> tax;   // percent, 7.25 = 7.25 %
        std::optional<double> labor; // dollars per panel
        int include = 0;             // 1: a vented panel is charged for the solid panel's blocks
    };
    base::Result<Terms> terms() const;

    // An item's Prices row in the chosen list: whether the row exists and its cell (nullopt
    // when empty).
    struct Cell {
        bool found = false;
        std::optional<Money> price;
    };
    base::Result<Cell> cell(const std::string& item) const;
    // A new Prices row for `item`; every list prices it 0.
    base::Result<void> addItem(const std::string& item);
    // Stores the tax percentage (7.5 = 7.5 %) or the labor price per panel of the chosen list.
    enum class Term { Tax, Labor };
    base::Result<void> storeTerm(Term term, Money value);
    // Stores the pricing option of the chosen list.
    base::Result<void> storeInclude(int include);
    // Writes `amount` as the price of every item in the chosen list in one transaction: all
    // of them or, on failure, none. An item without a row gets one first.
    base::Result<void> storePrices(const std::vector<std::string>& items, Money amount);

    // The chosen list stored at the last clean end (Misc.Last), as an index; 0 when it is
    // missing, not a number or out of range.
    static base::Result<int> lastUsed(store::MiscRecord& misc);

private:
    store::Database& m_db;
    int m_current = 0;
};

} // namespace lumenar::pricing
