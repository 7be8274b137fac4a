/*
 * Reads and extends the Patterns table with one SQL statement per call, handing a database failure
 * back in the result.
 */
#include "calc/PatternTable.h"

namespace lumenar::calc {

store::Result<std::vector<std::string>> PatternTable::names() const
{
    auto rows = m_db.query("SELECT PName FROM Patterns ORDER BY Position ASC");
    if (!rows)
        return rows.error();
    std::vector<std::string> out;
    // No rows give an empty list, not an error.
    for (const auto& row : *rows)
        out.push_back(store::toText(row.at(0)));
    return out;
}

store::Result<void> PatternTable::add(const std::string& name, int position)
{
    return m_db.execute("INSERT INTO Patterns (PName, Position) VALUES (?1, ?2)",
                        {name, static_cast<std::int64_t>(position)});
}

} // namespace lumenar::calc
