/*
 * Runs the SQL behind the saved panel list, turning rows into plain structs on reads and binding
 * values as parameters on writes. Cells are picked by index, so a SELECT's column order and the
 * code that unpacks it must change together. List order lives in Position, counted from 0 at the
 * top; the writes that insert or delete single panels also renumber, so that the positions stay
 * gapless. Writes made of several statements open a transaction and commit last, so an early error
 * return leaves nothing half done. Re-pricing reads its rows first and then writes amounts back by
 * rowid.
 */
#include "invoice/SavedPanelTable.h"

#include "store/Schema.h"

namespace lumenar::invoice {

namespace {

using base::Result;

// Appended to a finished statement, hence the leading blank. rowid settles the order of rows that
// share a Position, so reads and renumbering agree on it.
constexpr const char* kOrder = " ORDER BY Position ASC, rowid ASC";

// Expects the columns Qty, Size, PnlSelect in that order, as lines() and lastOfAFullList() select
// them. Only a PnlSelect of exactly 1 counts as checked; Null or another number does not.
SavedLine lineOf(const store::Values& row)
{
    return {store::toInt(row.at(0)), store::toText(row.at(1)), store::toInt(row.at(2)) == 1};
}

} // namespace

// ---- reads ----------------------------------------------------------------------------

Result<std::vector<SavedLine>> SavedPanelTable::lines() const
{
    auto rows = m_db.query(std::string("SELECT Qty, Size, PnlSelect FROM Save") + kOrder);
    if (!rows)
        return rows.error();
    std::vector<SavedLine> out;
    out.reserve(rows->size());
    for (const auto& row : *rows)
        out.push_back(lineOf(row));
    return out;
}

Result<std::int64_t> SavedPanelTable::count() const
{
    auto n = m_db.scalar("SELECT COUNT(*) FROM Save");
    if (!n)
        return n.error();
    return store::toInt(*n);
}

Result<std::int64_t> SavedPanelTable::countChecked(bool checked) const
{
    // The mark compares as 1 or 0. A Null PnlSelect equals neither in SQL, so such a row is
    // counted under neither value and the two counts need not add up to count().
    auto n = m_db.scalar("SELECT COUNT(*) FROM Save WHERE PnlSelect = ?1", {std::int64_t{checked ? 1 : 0}});
    if (!n)
        return n.error();
    return store::toInt(*n);
}

Result<std::optional<int>> SavedPanelTable::positionOf(const std::string& key) const
{
    auto v = m_db.scalar("SELECT Position FROM Save WHERE Size = ?1 COLLATE NOCASE", {key});
    if (!v)
        return v.error();
    // Null has to be told apart before the conversion, because 0 is a real answer: the top line.
    if (store::isNull(*v))
        return std::optional<int>{};
    return std::optional<int>{static_cast<int>(store::toInt(*v))};
}

// Looks for a row at the last Position instead of counting rows. Positions start at 0, so that is
// kMaxPanels - 1, and the answer relies on the numbering having no gaps.
Result<std::optional<SavedLine>> SavedPanelTable::lastOfAFullList() const
{
    auto rows = m_db.query("SELECT Qty, Size, PnlSelect FROM Save WHERE Position = ?1", {std::int64_t{kMaxPanels - 1}});
    if (!rows)
        return rows.error();
    if (rows->empty())
        return std::optional<SavedLine>{};
    return std::optional<SavedLine>{lineOf(rows->front())};
}

Result<std::optional<SavedAmounts>> SavedPanelTable::amounts(const std::string& key) const
{
    auto rows = m_db.query("SELECT FSize, FVent, Qty, PanelPrice, TotalNoTax, TotalTx, TotalPrice, TotalLabor, "
                           "TotalMatLbr FROM Save WHERE Size = ?1 COLLATE NOCASE",
                           {key});
    if (!rows)
        return rows.error();
    if (rows->empty())
        return std::optional<SavedAmounts>{};
    // The indexes below follow the column order of the SELECT; a column added in its middle shifts
    // every one after it.
    const auto& r = rows->front();
    SavedAmounts a;
    a.size = store::toText(r.at(0));
    a.vent = store::toText(r.at(1));
    a.qty = store::toInt(r.at(2));
    a.panelPrice = store::toInt(r.at(3));
    a.totalNoTax = store::toInt(r.at(4));
    a.totalTx = store::toInt(r.at(5));
    a.totalPrice = store::toInt(r.at(6));
    a.totalLabor = store::toInt(r.at(7));
    a.totalMatLbr = store::toInt(r.at(8));
    return std::optional<SavedAmounts>{a};
}

Result<std::optional<SavedRecord>> SavedPanelTable::find(const std::string& key) const
{
    // The key is compared as a bound value, never pasted into the statement.
    auto rows = m_db.query(std::string("SELECT Size, FSize, FVent, Vent, VLoc, FPattern, Qty, PanelPrice, PnlSelect, "
                                       "VentIdx FROM Save WHERE Size = ?1 COLLATE NOCASE")
                               + kOrder + " LIMIT 1",
                           {key});
    if (!rows)
        return rows.error();
    if (rows->empty())
        return std::optional<SavedRecord>{};
    const auto& r = rows->front();
    SavedRecord out;
    out.key = store::toText(r.at(0));
    out.size = store::toText(r.at(1));
    out.ventSize = store::toText(r.at(2));
    out.vent = store::toText(r.at(3));
    out.ventLocation = store::toText(r.at(4));
    out.pattern = store::toText(r.at(5));
    // As the field's text: a value that is not plain digits (Null, negative, a fraction,
    // too long) reads as no quantity.
    out.quantity = calc::Quantity::ofDigits(store::toText(r.at(6)));
    out.panelPrice = store::toInt(r.at(7));
    out.checked = store::toInt(r.at(8)) == 1;
    out.ventIdx = static_cast<int>(store::toInt(r.at(9)));
    return std::optional<SavedRecord>{std::move(out)};
}

// The engine's value is handed on unconverted: SUM over no rows is Null, which lets the caller
// tell "nothing checked" from a sum of 0.
Result<store::Value> SavedPanelTable::checkedSum(CheckedSum what) const
{
    // Fixed texts; the mark is bound.
    const char* sql = what == CheckedSum::Material ? "SELECT SUM (TotalNoTax) FROM Save WHERE PnlSelect = ?1"
        : what == CheckedSum::Quantity             ? "SELECT SUM (Qty) FROM Save WHERE PnlSelect = ?1"
                                                   : "SELECT SUM (TotalLabor) FROM Save WHERE PnlSelect = ?1";
    return m_db.scalar(sql, {std::int64_t{1}});
}

Result<std::vector<InvoiceItem>> SavedPanelTable::invoiceItems() const
{
    auto rows = m_db.query(
        std::string("SELECT Qty, Size, PanelPrice, TotalNoTax, FSize, FVent, Vent, VLoc, VentIdx FROM Save WHERE "
                    "PnlSelect = 1")
        + kOrder);
    if (!rows)
        return rows.error();
    std::vector<InvoiceItem> out;
    out.reserve(rows->size());
    for (const auto& row : *rows)
        out.push_back({store::toInt(row.at(0)), store::toText(row.at(1)), store::toInt(row.at(2)),
                       store::toInt(row.at(3)), store::toText(row.at(4)), store::toText(row.at(5)),
                       store::toText(row.at(6)), store::toText(row.at(7)), static_cast<int>(store::toInt(row.at(8)))});
    return out;
}

Result<std::vector<PricingRow>> SavedPanelTable::pricingRows() const
{
    auto rows = m_db.query(std::string("SELECT rowid, Qty, FStyle, Vent, Blk88S, Blk68S, Blk66S, Blk48S, Blk88V, "
                                       "Blk68V, Blk66V, Blk48V, PanelPrice, TotalNoTax, TotalLabor FROM Save")
                           + kOrder);
    if (!rows)
        return rows.error();
    std::vector<PricingRow> out;
    out.reserve(rows->size());
    for (auto& row : *rows) {
        PricingRow r;
        r.rowid = store::toInt(row.at(0));
        r.qty = std::move(row.at(1));
        r.style = std::move(row.at(2));
        r.vent = std::move(row.at(3));
        // The eight block columns sit at indexes 4 to 11: i = 0 takes Blk88S from index 4 and i =
        // 7 takes Blk48V from index 11. Re-pricing picks the first or the last four by offset, so
        // this order matters.
        for (std::size_t i = 0; i < r.blocks.size(); ++i)
            r.blocks[i] = std::move(row.at(4 + i));
        r.panelPrice = std::move(row.at(12));
        r.totalNoTax = std::move(row.at(13));
        r.totalLabor = std::move(row.at(14));
        out.push_back(std::move(r));
    }
    return out;
}

Result<void> SavedPanelTable::ensureStoredQuery()
{
    auto exists = m_db.viewExists(store::kSavedPanelsQuery);
    if (!exists)
        return exists.error();
    if (*exists)
        return {};
    return m_db.createView(store::kSavedPanelsQuery, "SELECT * FROM Save ORDER BY Position ASC");
}

// ---- writes ---------------------------------------------------------------------------

Result<void> SavedPanelTable::addOnTop(const RecordFields& record, const std::optional<std::string>& replacing)
{
    // Field names go into the statement text as they are, so they must be columns of Save, while
    // the values are bound. Two fields A and B give "A, B" and "?1, ?2". The record needs at least
    // one field, since ", Position" is appended after the list.
    std::string columns, marks;
    store::Values params;
    for (const auto& [name, value] : record) {
        columns += (columns.empty() ? "" : ", ") + name;
        params.push_back(value);
        marks += (marks.empty() ? "?" : ", ?") + std::to_string(params.size());
    }
    // A save is in the file whole or not at all: the panel it replaces, the others moving
    // down a line and the new record on top, checked.
    auto txn = m_db.transaction();
    if (replacing) {
        if (auto r = m_db.execute("DELETE FROM Save WHERE Size = ?1 COLLATE NOCASE", {*replacing}); !r)
            return r;
        if (auto r = renumberInside(); !r)
            return r;
    }
    // Must run before the INSERT, or the new row would move down with the rest.
    if (auto r = m_db.execute("UPDATE Save SET Position = Position + 1"); !r)
        return r;
    if (auto r = m_db.execute("INSERT INTO Save (" + columns + ", Position, PnlSelect) VALUES (" + marks + ", 0, 1)",
                              params);
        !r)
        return r;
    return txn.commit();
}

Result<void> SavedPanelTable::update(const std::string& key, const RecordFields& fields)
{
    // With no fields the statement would have an empty SET list, which is not valid SQL.
    if (fields.empty())
        return {};
    std::string sets;
    store::Values params;
    for (const auto& [name, value] : fields) {
        params.push_back(value);
        sets += (sets.empty() ? "" : ", ") + name + " = ?" + std::to_string(params.size());
    }
    // The key takes the number after the last field: with two fields they are ?1 and ?2 and the
    // key is ?3. WHERE sees the row as it was before the update, so key is the old Size even when
    // the fields change Size.
    params.push_back(key);
    return m_db.execute(
        "UPDATE Save SET " + sets + " WHERE Size = ?" + std::to_string(params.size()) + " COLLATE NOCASE", params);
}

// The IS NULL test is needed because Null <> 1 is not true in SQL; without it a row with no mark
// would never get one.
Result<void> SavedPanelTable::setChecked(const std::string& key, bool checked)
{
    // A mark already in place is not written again.
    return m_db.execute("UPDATE Save SET PnlSelect = ?1 WHERE Size = ?2 COLLATE NOCASE "
                        "AND (PnlSelect IS NULL OR PnlSelect <> ?1)",
                        {std::int64_t{checked ? 1 : 0}, key});
}

Result<void> SavedPanelTable::setAllChecked(bool checked)
{
    return m_db.execute("UPDATE Save SET PnlSelect = ?1", {std::int64_t{checked ? 1 : 0}});
}

// Expects keys to name the whole list. A key that matches no row still uses up its index, and a
// panel left out keeps its old Position, which may then coincide with a new one.
Result<void> SavedPanelTable::reorder(const std::vector<std::string>& keys)
{
    auto txn = m_db.transaction();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (auto r = m_db.execute("UPDATE Save SET Position = ?1 WHERE Size = ?2 COLLATE NOCASE "
                                  "AND (Position IS NULL OR Position <> ?1)",
                                  {static_cast<std::int64_t>(i), keys[i]});
            !r)
            return r;
    }
    return txn.commit();
}

// Opens no transaction itself: the callers hold one, so that their delete and this renumbering
// succeed or fail together. The rowids are read in full before the first update, so the writes
// cannot disturb the order being followed. Positions 0, 2, 5 become 0, 1, 2.
Result<void> SavedPanelTable::renumberInside()
{
    auto ids = m_db.query(std::string("SELECT rowid FROM Save") + kOrder);
    if (!ids)
        return ids.error();
    std::int64_t n = 0;
    // n advances for each row, also when the UPDATE finds the Position already right and writes
    // nothing.
    for (const auto& row : *ids) {
        if (auto r = m_db.execute("UPDATE Save SET Position = ?1 WHERE rowid = ?2 "
                                  "AND (Position IS NULL OR Position <> ?1)",
                                  {n++, row.at(0)});
            !r)
            return r;
    }
    return {};
}

Result<void> SavedPanelTable::renumber()
{
    auto txn = m_db.transaction();
    if (auto r = renumberInside(); !r)
        return r;
    return txn.commit();
}

Result<void> SavedPanelTable::remove(const std::string& key)
{
    // The panel goes and the others close the gap, together.
    auto txn = m_db.transaction();
    if (auto r = m_db.execute("DELETE FROM Save WHERE Size = ?1 COLLATE NOCASE", {key}); !r)
        return r;
    if (auto r = renumberInside(); !r)
        return r;
    return txn.commit();
}

Result<void> SavedPanelTable::removeChecked()
{
    auto txn = m_db.transaction();
    if (auto r = m_db.execute("DELETE FROM Save WHERE PnlSelect = 1"); !r)
        return r;
    if (auto r = renumberInside(); !r)
        return r;
    return txn.commit();
}

Result<void> SavedPanelTable::removeAll()
{
    // One statement, and no rows remain to renumber, so it needs no transaction of its own.
    return m_db.execute("DELETE FROM Save");
}

// Takes the rowid that pricingRows() returned. Totals::rewriteSaved calls this once per panel
// inside its own transaction, so a failure part-way undoes the earlier rows too.
Result<void> SavedPanelTable::setAmounts(std::int64_t rowid, const PanelAmounts& a)
{
    return m_db.execute("UPDATE Save SET PanelPrice = ?1, TotalNoTax = ?2, TotalTx = ?3, TotalPrice = ?4, "
                        "TotalLabor = ?5, TotalMatLbr = ?6 WHERE rowid = ?7",
                        {a.panelPrice, a.totalNoTax, a.totalTx, a.totalPrice, a.totalLabor, a.totalMatLbr, rowid});
}

// Reads only three members of a; the caller leaves the others at 0. PanelPrice, TotalNoTax and
// TotalLabor stay as stored, since a new tax rate does not change them.
Result<void> SavedPanelTable::setTaxAmounts(std::int64_t rowid, const PanelAmounts& a)
{
    return m_db.execute("UPDATE Save SET TotalTx = ?1, TotalPrice = ?2, TotalMatLbr = ?3 WHERE rowid = ?4",
                        {a.totalTx, a.totalPrice, a.totalMatLbr, rowid});
}

} // namespace lumenar::invoice
