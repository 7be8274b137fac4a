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
    // The names that are not empty, in list order: what the patterns file lists.
    store::Result<std::vector<std::string>> listedNames() const;
    // Adds a name at `position` (the end of the list).
    store::Result<void> add(const std::string& name, int position);
    // Makes the table hold exactly `names`, at positions 0, 1, ... in their order, in one
    // transaction: on failure the table is as it was.
    store::Result<void> replaceAll(const std::vector<std::string>& names);

private:
    store::Database& m_db;
};

} // namespace lumenar::calc
