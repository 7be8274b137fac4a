#include "invoice/SavedPanels.h"

namespace lumenar::invoice {

store::Result<void> SavedPanels::open(store::Database& db)
{
    m_table.attach(db);
    return m_table.ensureStoredQuery();
}

store::Result<std::optional<int>> SavedPanels::find(const std::string& key)
{
    m_current.reset();
    // Before the data file is open nothing is saved.
    if (key.empty() || !isOpen())
        return std::optional<int>{};
    auto found = m_table.find(key);
    if (!found)
        return found.error();
    m_current = std::move(*found);
    if (!m_current)
        return std::optional<int>{};
    return std::optional<int>{m_current->ventIdx};
}

} // namespace lumenar::invoice
