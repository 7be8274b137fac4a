#include "lifecycle/DataFileCheck.h"

#include "base/Text.h"
#include "store/Schema.h"

namespace lumenar::lifecycle {

using namespace store;

namespace fs = std::filesystem;

namespace {

Error damaged(const std::string& what)
{
    return {base::errc::kCorrupt, "the data file is damaged: " + what};
}

Result<void> checkLayout(Database& db)
{
    for (const TableLayout& table : expectedLayout()) {
        auto kind = db.scalar("SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN "
                              "('table', 'view')",
                              {std::string(table.name)});
        if (!kind)
            return kind.error();
        if (toText(*kind) != "table")
            return damaged(std::string("the table ") + table.name + " is missing");
        // Rows of (cid, name, type, notnull, default, pk); the name is one of the program's own.
        auto columns = db.query("PRAGMA table_info(" + quoteIdentifier(table.name) + ")");
        if (!columns)
            return columns.error();
        for (const FieldDef& want : table.fields) {
            const std::string field = std::string(table.name) + "." + want.name;
            const Values* found = nullptr;
            for (const Values& col : *columns)
                if (base::equalsNoCase(toText(col.at(1)), want.name))
                    found = &col;
            if (!found)
                return damaged("the field " + field + " is missing");
            const FieldDef has = fieldTypeFromDecl(toText(found->at(2)));
            if (has.type != want.type || (want.type == FieldType::Text && has.size != want.size))
                return damaged("the field " + field + " has the wrong type");
        }
    }
    // The invoice list creates its stored query under this name; anything else there blocks it.
    auto blocker =
        db.query("SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", {std::string(kSavedPanelsQuery)});
    if (!blocker)
        return blocker.error();
    for (const Values& row : *blocker)
        if (toText(row.at(0)) != "view")
            return damaged(std::string("a ") + toText(row.at(0)) + " takes the name " + std::string(kSavedPanelsQuery));
    if (!blocker->empty()) {
        // Read to its end, rows not kept: the window reads every row of it, so a query that
        // never ends is damage like one that cannot be read at all.
        if (auto r = db.execute("SELECT * FROM " + std::string(kSavedPanelsQuery)); !r)
            return damaged("the stored query " + std::string(kSavedPanelsQuery)
                           + " cannot be read: " + r.error().message);
    }
    return {};
}

} // namespace

std::vector<TableLayout> expectedLayout()
{
    auto prices = pricesItemFields();
    for (int n = 1; n <= kPriceListCount; ++n)
        prices.push_back(priceListField(n));
    return {{"Accounts", accountsFields(), "AcctName"},
            {"Prices", std::move(prices), "Item"},
            {"Patterns", patternsFields(), "PName"},
            {"Misc", miscFields(""), ""}, // the text defaults are neither compared nor written
            {"Save", saveFields(), "Size"}};
}

Result<void> CheckDataFile(Database& db)
{
    auto rows = db.query("PRAGMA quick_check");
    if (!rows)
        return rows.error();
    for (const Values& row : *rows) {
        const std::string line = row.empty() ? std::string() : toText(row[0]);
        if (line != "ok")
            return damaged(line.substr(0, line.find('\n')));
    }
    return checkLayout(db);
}

Result<void> checkClosedFile(const fs::path& p, const std::string& password, std::chrono::milliseconds timeLimit)
{
    auto db = Database::open(p, password);
    if (!db)
        return db.error();
    db->limitStatementTime(timeLimit);
    if (auto r = CheckDataFile(*db); !r)
        return r;
    return db->checkpoint();
}

} // namespace lumenar::lifecycle
