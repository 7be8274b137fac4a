#include "lifecycle/Mending.h"

#include "lifecycle/DataFileCheck.h"
#include "store/Schema.h"

namespace lumenar::lifecycle {

using namespace store;

Result<std::vector<OddRow>> mendOddValues(Database& db)
{
    auto txn = db.transaction();
    std::vector<OddRow> mended;
    for (const TableLayout& table : expectedLayout()) {
        auto odd = resetOddValues(db, table.name, table.key, table.fields);
        if (!odd)
            return odd.error();
        mended.insert(mended.end(), odd->begin(), odd->end());
    }
    if (auto r = txn.commit(); !r)
        return r.error();
    return mended;
}

std::string mendedText(const std::vector<OddRow>& rows)
{
    constexpr std::size_t kListed = 10;
    std::string text = "Some values in the data file were of the wrong kind or out of range. Lumenar has set them "
                       "to their defaults; the rest of the data file is unchanged.\n";
    for (std::size_t i = 0; i < rows.size() && i < kListed; ++i) {
        const OddRow& row = rows[i];
        text +=
            "\n" + row.table + (row.key.empty() ? " row " + std::to_string(row.rowid) : " \"" + row.key + "\"") + ": ";
        for (std::size_t f = 0; f < row.fields.size(); ++f)
            text += (f ? ", " : "") + row.fields[f];
    }
    if (rows.size() > kListed)
        text += "\n... and " + std::to_string(rows.size() - kListed) + " more rows";
    return text;
}

Result<std::vector<ForeignTrigger>> dropTriggers(Database& db)
{
    auto rows = db.query("SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
    if (!rows)
        return rows.error();
    std::vector<ForeignTrigger> dropped;
    if (rows->empty())
        return dropped;
    auto txn = db.transaction();
    for (const Values& row : *rows) {
        dropped.push_back({toText(row.at(0)), toText(row.at(1))});
        if (auto r = db.execute("DROP TRIGGER " + quoteIdentifier(dropped.back().name)); !r)
            return r.error();
    }
    if (auto r = txn.commit(); !r)
        return r.error();
    return dropped;
}

std::string droppedTriggersText(const std::vector<ForeignTrigger>& triggers)
{
    const bool one = triggers.size() == 1;
    std::string text = std::string("The data file held ") + (one ? "a trigger" : "triggers")
        + " that Lumenar did not make. Lumenar has removed " + (one ? "it" : "them")
        + "; the rest of the data file is unchanged.\n";
    for (const ForeignTrigger& t : triggers)
        text += "\nTrigger \"" + t.name + "\" on " + t.table;
    return text;
}

} // namespace lumenar::lifecycle
