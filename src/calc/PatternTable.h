// Owner of the Patterns table of the data file: the block pattern names.
#pragma once

#include "store/Database.h"

#include <string>
#include <vector>

namespace lumenar::calc {

class PatternTable {
public:
    explicit PatternTable(store::Database& db)
        : m_db(db)
    {
    }

    // Every pattern name in list order (by Position).
    store::Result<std::vector<std::string>> names() const;
    // Adds a name at `position` (the end of the list).
    store::Result<void> add(const std::string& name, int position);

private:
    store::Database& m_db;
};

} // namespace lumenar::calc
