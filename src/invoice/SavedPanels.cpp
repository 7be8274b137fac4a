/*
 * Looks up a saved panel by key and holds on to its record for later steps, answering with its
 * VentIdx.
 */
#include "invoice/SavedPanels.h"

namespace lumenar::invoice {

base::Result<std::optional<int>> SavedPanels::find(const std::string& key)
{
    // Cleared ahead of the early returns, so none of them leaves the previous panel current.
    m_current.reset();
    if (key.empty())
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
