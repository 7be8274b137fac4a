#include "invoice/SavedPanels.h"

#include "store/Schema.h"

namespace lumenar::invoice {

store::Result<void> SavedPanels::open(store::Database& db)
{
    auto exists = db.viewExists(store::kSavedPanelsQuery);
    if (!exists)
        return exists.error();
    if (!*exists) {
        if (auto r = db.createView(store::kSavedPanelsQuery, "SELECT * FROM Save ORDER BY Position ASC"); !r)
            return r;
    }
    auto rows = store::RecordSet::open(db, store::kSavedPanelsQuery);
    if (!rows)
        return rows.error();
    m_rows = std::move(*rows);
    return {};
}

std::optional<int> SavedPanels::find(const std::string& key)
{
    if (!m_rows)
        return std::nullopt;
    if (!m_rows->requery().ok())
        return std::nullopt;
    if (key.empty()) {
        // No saved panel is current: park past the last record.
        m_rows->moveLast();
        m_rows->moveNext();
        return std::nullopt;
    }
    // The key is compared as a bound value, never pasted into a criterion.
    auto found = m_rows->findFirst("Size", store::Value(key));
    if (!found.ok() || !*found)
        return std::nullopt;
    return static_cast<int>(m_rows->integer("VentIdx"));
}

} // namespace lumenar::invoice
