/*
 * Reads the pattern names in Position order; a failed query returns its error, an empty table an
 * empty list.
 */
#include "ui/PatternTable.h"

namespace lumenar::ui {

store::Result<std::vector<std::string>> PatternTable::names() const
{
    auto rows = m_db.query("SELECT PName FROM Patterns ORDER BY Position ASC");
    if (!rows)
        return rows.error();
    std::vector<std::string> out;
    for (const auto& row : *rows)
        out.push_back(store::toText(row.at(0)));
    return out;
}

} // namespace lumenar::ui
