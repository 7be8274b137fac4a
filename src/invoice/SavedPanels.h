// The current panel's saved record, or none: read again by key whenever a step needs to
// know, never held as a cursor. No Qt.
#pragma once

#include "calc/Collaborators.h"
#include "invoice/SavedPanelTable.h"
#include "store/Database.h"

#include <optional>
#include <string>

namespace lumenar::invoice {

class SavedPanels final : public calc::SavedPanelLookup {
public:
    explicit SavedPanels(store::Database& db)
        : m_table(db)
    {
    }

    // Makes sure the data file holds the stored query of the saved panels (the clean end
    // drops it). Fails with the store's error.
    base::Result<void> open() { return m_table.ensureStoredQuery(); }

    // Reads the record whose Size equals key (without regard to case) and makes it current.
    // The record's VentIdx when found; nullopt when not, and always for an empty key, so
    // that no saved panel is current. A failed read leaves none current and is returned.
    base::Result<std::optional<int>> find(const std::string& key) override;

    // True when the current panel's saved record is current.
    bool hasCurrent() const { return m_current.has_value(); }
    // Only while hasCurrent().
    const SavedRecord& current() const { return *m_current; }

private:
    SavedPanelTable m_table;
    std::optional<SavedRecord> m_current;
};

} // namespace lumenar::invoice
