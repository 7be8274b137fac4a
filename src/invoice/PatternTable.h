// Owner of the Patterns table of the data file: the block pattern names.
#pragma once

#include "store/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumenar::invoice {

class PatternTable {
public:
    explicit PatternTable(store::Database& db)
        : m_db(db)
    {
    }

    // Every pattern name in list order (by Position).
    base::Result<std::vector<std::string>> names() const;
    // The names that are not empty, in list order: what the patterns file lists.
    base::Result<std::vector<std::string>> listedNames() const;
    // Adds a name at `position` (the end of the list).
    base::Result<void> add(const std::string& name, int position);
    // The rows whose name is not empty, in list order, each with its row id.
    struct Row {
        std::int64_t id = 0;
        std::string name;
    };
    base::Result<std::vector<Row>> listedRows() const;
    // Puts the rows `ids` at positions 0, 1, ... in their order, in one transaction.
    base::Result<void> place(const std::vector<std::int64_t>& ids);
    // Makes the table hold exactly `names`, at positions 0, 1, ... in their order, in one
    // transaction: on failure the table is as it was.
    base::Result<void> replaceAll(const std::vector<std::string>& names);

private:
    store::Database& m_db;
};

} // namespace lumenar::invoice
