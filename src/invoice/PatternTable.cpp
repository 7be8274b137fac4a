/*
 * Reads and rewrites the rows of the Patterns table, whose Position column carries the list order.
 * Reads copy the rows into plain vectors; the writes that touch several rows run inside a
 * transaction and commit only after the last one succeeds.
 */
#include "invoice/PatternTable.h"

namespace lumenar::invoice {

namespace {

// The query must select the name as its first column, since only column 0 is read.
base::Result<std::vector<std::string>> namesOf(store::Database& db, const char* sql)
{
    auto rows = db.query(sql);
    if (!rows)
        return rows.error();
    std::vector<std::string> out;
    for (const auto& row : *rows)
        out.push_back(store::toText(row.at(0)));
    return out;
}

} // namespace

base::Result<std::vector<std::string>> PatternTable::names() const
{
    // Rows with an empty name are included here, so the size of the result counts them too.
    return namesOf(m_db, "SELECT PName FROM Patterns ORDER BY Position ASC");
}

base::Result<std::vector<std::string>> PatternTable::listedNames() const
{
    // The rowid settles the order of rows that share a Position.
    return namesOf(m_db, "SELECT PName FROM Patterns WHERE PName <> '' ORDER BY Position ASC, rowid ASC");
}

base::Result<std::vector<PatternTable::Row>> PatternTable::listedRows() const
{
    auto rows = m_db.query("SELECT rowid, PName FROM Patterns WHERE PName <> '' ORDER BY Position ASC, rowid ASC");
    if (!rows)
        return rows.error();
    std::vector<Row> out;
    for (const auto& row : *rows)
        out.push_back({store::toInt(row.at(0)), store::toText(row.at(1))});
    return out;
}

base::Result<void> PatternTable::place(const std::vector<std::int64_t>& ids)
{
    auto txn = m_db.transaction();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Rows not in `ids` keep their old Position, and each placed row also has its XSelect
        // cleared.
        if (auto r = m_db.execute("UPDATE Patterns SET Position = ?1, XSelect = 0 WHERE rowid = ?2",
                                  {static_cast<std::int64_t>(i), ids[i]});
            !r)
            return r;
    }
    return txn.commit();
}

base::Result<void> PatternTable::add(const std::string& name, int position)
{
    // No other row is shifted, so the caller picks a free position.
    return m_db.execute("INSERT INTO Patterns (PName, Position) VALUES (?1, ?2)",
                        {name, static_cast<std::int64_t>(position)});
}

base::Result<void> PatternTable::replaceAll(const std::vector<std::string>& names)
{
    // The transaction opens before the DELETE, so a refused insert returns without committing the
    // emptied table.
    auto txn = m_db.transaction();
    if (auto r = m_db.execute("DELETE FROM Patterns"); !r)
        return r;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (auto r = m_db.execute("INSERT INTO Patterns (PName, Position, XSelect) VALUES (?1, ?2, 0)",
                                  {names[i], static_cast<std::int64_t>(i)});
            !r)
            return r;
    }
    return txn.commit();
}

} // namespace lumenar::invoice
