/*
 * Reads and writes single fields of the Misc row by building SQL from the field's enum value. Both
 * paths first see to it that the row exists: a read tries the SELECT and mends only when it comes
 * back empty, a write checks inside its own transaction. The getters for text and integers are
 * conversions on top of value(), and both forms of set() end in the same UPDATE.
 */
#include "store/MiscRecord.h"

#include "store/Schema.h"

#include <array>

namespace lumenar::store {

namespace {

// Indexed by the enum's value, so the order must match MiscField exactly: CTotalNoTax is 8 and
// finds the ninth name.
constexpr std::array<std::string_view, 14> kNames = {
    "Last",   "TitleA",      "TitleB",      "TitleC",      "TitleD",       "VellumorVer", "PnlPath",
    "TblNum", "CTotalNoTax", "CTotalPrice", "CTotalLabor", "CTotalMatLbr", "StrErr",      "Sec",
};

} // namespace

std::string_view miscFieldName(MiscField field)
{
    return kNames[static_cast<std::size_t>(field)];
}

bool isTextField(MiscField field)
{
    // A new text field must be listed here too, otherwise set() takes it for an integer field and
    // refuses strings.
    switch (field) {
    case MiscField::Last:
    case MiscField::TitleA:
    case MiscField::TitleB:
    case MiscField::TitleC:
    case MiscField::TitleD:
    case MiscField::VellumorVer:
    case MiscField::PnlPath:
    case MiscField::Sec:
        return true;
    default:
        return false;
    }
}

MiscRecord::MiscRecord(Database& db, std::string version, std::string driveRoot)
    : m_db(db)
    , m_version(std::move(version))
    , m_driveRoot(std::move(driveRoot))
{
}

// Returns true when it inserted the row and false when one was there. It opens no transaction
// because set() calls it inside its own.
base::Result<bool> MiscRecord::insertRowIfMissing()
{
    auto n = m_db.scalar("SELECT count(*) FROM Misc");
    if (!n)
        return n.error();
    if (toInt(*n) > 0)
        return false;
    if (auto r = insertInitialMiscRow(m_db, m_version, m_driveRoot); !r)
        return r.error();
    return true;
}

base::Result<bool> MiscRecord::ensureRow()
{
    Txn txn = m_db.transaction();
    auto inserted = insertRowIfMissing();
    if (!inserted)
        return inserted;
    if (auto r = txn.commit(); !r)
        return r.error();
    // Recorded only after the commit, so a failed repair does not count. Once true, the flag stays
    // true.
    m_repaired = m_repaired || *inserted;
    return inserted;
}

base::Result<Value> MiscRecord::value(MiscField field)
{
    // The row inserted first is the one; a file holds no other.
    const std::string sql = "SELECT " + quoteIdentifier(miscFieldName(field)) + " FROM Misc ORDER BY rowid LIMIT 1";
    auto rows = m_db.query(sql);
    if (!rows)
        return rows.error();
    // The common case costs one query; only an empty result pays for the repair and a second try.
    if (rows->empty()) {
        if (auto r = ensureRow(); !r)
            return r.error();
        rows = m_db.query(sql);
        if (!rows)
            return rows.error();
        if (rows->empty())
            return base::Error{base::errc::kNoCurrentRecord, "the Misc record is missing"};
    }
    return rows->front().front();
}

base::Result<std::string> MiscRecord::text(MiscField field)
{
    auto v = value(field);
    if (!v)
        return v.error();
    return toText(*v);
}

base::Result<std::int64_t> MiscRecord::integer(MiscField field)
{
    auto v = value(field);
    if (!v)
        return v.error();
    return toInt(*v);
}

base::Result<void> MiscRecord::set(MiscField field, const Value& value)
{
    return set({{field, value}});
}

base::Result<void> MiscRecord::set(std::initializer_list<std::pair<MiscField, Value>> changes)
{
    std::string assignments;
    Values params;
    for (const auto& [field, value] : changes) {
        // The kinds are checked before the transaction starts, so one wrong value refuses the
        // whole list with nothing written. A double is refused for every field, even a whole one.
        const bool kindOk = isNull(value)
            || (isTextField(field) ? std::holds_alternative<std::string>(value)
                                   : std::holds_alternative<std::int64_t>(value));
        if (!kindOk)
            return base::Error{base::errc::kTypeConversion,
                               "wrong kind of value for the field " + std::string(miscFieldName(field))};
        // The parameter's number is the list's size after the push: TitleA and TblNum give TitleA
        // = ?1, TblNum = ?2, with the names quoted.
        params.push_back(value);
        assignments += (assignments.empty() ? "" : ", ") + quoteIdentifier(miscFieldName(field)) + " = ?"
            + std::to_string(params.size());
    }
    if (params.empty())
        return {};

    Txn txn = m_db.transaction();
    auto inserted = insertRowIfMissing();
    if (!inserted)
        return inserted.error();
    // There is no WHERE clause, which relies on the table holding a single row.
    if (auto r = m_db.execute("UPDATE Misc SET " + assignments, params); !r)
        return r;
    if (auto r = txn.commit(); !r)
        return r;
    m_repaired = m_repaired || *inserted;
    return {};
}

} // namespace lumenar::store
