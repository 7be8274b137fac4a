/*
 * Reads and writes the prices and terms of one list at a time. The shared state is m_current:
 * name() turns it into the text that serves both as a column of Prices and as the AcctName key of
 * Accounts. Reads and stores therefore follow the last successful choose(), or index 0 before one.
 * Item reads pass through cell(); price() drops its error, and the two display methods turn a
 * missing price into zero.
 */
#include "pricing/PriceLists.h"

#include "base/Text.h"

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
    auto c = cell(item);
    // A failed read, a missing row and an empty cell all become nullopt here; a caller that must
    // tell them apart needs cell().
    if (!c || !c->price)
        return std::nullopt;
    return c->price;
}

std::string PriceLists::ventPriceText(const std::string& item) const
{
    return formatPrice(price(item).value_or(Money{}));
}

Money PriceLists::shownPrice(const std::string& item) const
{
    return RoundCents(price(item).value_or(Money{}));
}

namespace {

std::optional<double> realOrNone(const store::Value& v)
{
    if (store::isNull(v))
        return std::nullopt;
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    // A cell that holds no double is read as an integer and widened, so 7 becomes 7.0.
    return static_cast<double>(store::toInt(v));
}

} // namespace

base::Result<PriceLists::Terms> PriceLists::terms() const
{
    auto rows = m_db.query("SELECT Tax, Labor, Include FROM Accounts WHERE AcctName = ?1", {name(m_current)});
    if (!rows)
        return rows.error();
    // A missing row is an error here, while cell() reports one as a normal result with found left
    // false.
    if (rows->empty())
        return base::Error{base::errc::kNoCurrentRecord, "No current record."};
    const auto& row = rows->front();
    Terms t;
    t.tax = realOrNone(row.at(0));
    t.labor = realOrNone(row.at(1));
    t.include = store::isNull(row.at(2)) ? 0 : static_cast<int>(store::toInt(row.at(2)));
    return t;
}

base::Result<PriceLists::Cell> PriceLists::cell(const std::string& item) const
{
    // The column is one of the twenty names, quoted as an identifier; the item is bound.
    auto rows =
        m_db.query("SELECT " + store::quoteIdentifier(name(m_current)) + " FROM Prices WHERE Item = ?1", {item});
    if (!rows)
        return rows.error();
    Cell c;
    if (rows->empty())
        return c;
    c.found = true;
    // The column holds whole ten-thousandths of a dollar, so 250000 is $25.00; storePrices()
    // writes the same unit.
    if (!store::isNull(rows->front().at(0)))
        c.price = Money{store::toInt(rows->front().at(0))};
    return c;
}

base::Result<void> PriceLists::addItem(const std::string& item)
{
    return m_db.execute("INSERT INTO Prices (Item) VALUES (?1)", {item});
}

base::Result<void> PriceLists::storeTerm(Term term, Money value)
{
    // Both columns are single precision: the value is stored as the column will hold it.
    const double stored = store::toSingle(MoneyToReal(value));
    return m_db.execute(term == Term::Tax ? "UPDATE Accounts SET Tax = ?1 WHERE AcctName = ?2"
                                          : "UPDATE Accounts SET Labor = ?1 WHERE AcctName = ?2",
                        {stored, name(m_current)});
}

base::Result<void> PriceLists::storeInclude(int include)
{
    return m_db.execute("UPDATE Accounts SET Include = ?1 WHERE AcctName = ?2",
                        {static_cast<std::int64_t>(include), name(m_current)});
}

base::Result<void> PriceLists::storePrices(const std::vector<std::string>& items, Money amount)
{
    auto txn = m_db.transaction();
    const std::string column = store::quoteIdentifier(name(m_current));
    for (const auto& item : items) {
        // The row must exist before the UPDATE, which would otherwise match nothing and still
        // succeed. An item listed twice finds its row the second time and just gets the same
        // amount again.
        auto r = m_db.execute("INSERT INTO Prices (Item) SELECT ?1 WHERE NOT EXISTS "
                              "(SELECT 1 FROM Prices WHERE Item = ?1)",
                              {item});
        if (r)
            r = m_db.execute("UPDATE Prices SET " + column + " = ?1 WHERE Item = ?2", {amount.tenThousandths, item});
        if (!r)
            return r; // the transaction rolls back
    }
    return txn.commit();
}

base::Result<int> PriceLists::lastUsed(store::MiscRecord& misc)
{
    auto last = misc.text(store::MiscField::Last);
    if (!last)
        return last.error();
    const std::string& text = *last;
    // The digit check must come first, because std::stoll throws on text that is not a number.
    // With twenty lists "19" gives 19 and "20" falls through to 0; only a failed read is returned
    // as an error.
    if (base::isDigits(text, 9) && std::stoll(text) < kCount)
        return static_cast<int>(std::stoll(text));
    return 0;
}

} // namespace lumenar::pricing
