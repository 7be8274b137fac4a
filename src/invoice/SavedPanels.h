// The one open view of the saved panels: the stored query "QryPnl" over Save in list
// order, with a current record that is always the current panel's saved record, or none.
// No Qt.
#pragma once

#include "store/Database.h"
#include "store/RecordSet.h"

#include <optional>
#include <string>

namespace lumenar::invoice {

class SavedPanels {
public:
    // Creates the stored query when the data file lacks it (the clean end drops it) and
    // opens the view. Fails with the store's error.
    store::Result<void> open(store::Database& db);
    bool isOpen() const { return m_rows.has_value(); }

    // Re-reads the view and makes the record whose Size equals key (without regard to
    // case) current. The record's VentIdx when found; nullopt when not, and always for an
    // empty key, so that no saved panel is current.
    std::optional<int> find(const std::string& key);

    // True when the current panel's saved record is current.
    bool hasCurrent() const { return m_rows && m_rows->hasCurrent() && !m_rows->noMatch(); }
    std::size_t count() const { return m_rows ? m_rows->recordCount() : 0; }
    // Only while open.
    store::RecordSet& rows() { return *m_rows; }
    const store::RecordSet& rows() const { return *m_rows; }

private:
    std::optional<store::RecordSet> m_rows;
};

} // namespace lumenar::invoice
