// The one owner of the Misc table: the single record of settings and state (the price list
// chosen last, the company lines, the running flag, the current panel's totals ...). Every
// read and write of Misc goes through here. No Qt.
#pragma once

#include "base/Result.h"
#include "store/Database.h"
#include "store/Value.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace lumenar::store {

// The fields of Misc. Text fields: Last, TitleA..TitleD, VellumorVer, PnlPath, Sec.
// Integers: TblNum, StrErr (16-bit) and the four totals (currency, in ten-thousandths).
enum class MiscField {
    Last,
    TitleA,
    TitleB,
    TitleC,
    TitleD,
    VellumorVer,
    PnlPath,
    TblNum,
    CTotalNoTax,
    CTotalPrice,
    CTotalLabor,
    CTotalMatLbr,
    StrErr,
    Sec,
};

// The field's name in the file: MiscField::CTotalNoTax -> "CTotalNoTax".
std::string_view miscFieldName(MiscField field);
bool isTextField(MiscField field);

class MiscRecord {
public:
    // `db` must outlive this object; it may be closed and reopened meanwhile. version and
    // driveRoot are what insertInitialMiscRow needs should the row have to be mended.
    MiscRecord(Database& db, std::string version, std::string driveRoot);

    // Makes sure the table holds its row: when it holds none (a damaged or hand-edited
    // file), inserts the row a new file has and returns true. Every read and write below
    // does the same on its own, so a lost row is mended rather than a write going nowhere.
    base::Result<bool> ensureRow();
    // Whether this object ever had to insert the row, for the caller to tell the user or not.
    bool rowRepaired() const { return m_repaired; }

    // The stored value, Null for a field never written.
    base::Result<Value> value(MiscField field);
    // Shorthands: Null reads as "" or 0.
    base::Result<std::string> text(MiscField field);
    base::Result<std::int64_t> integer(MiscField field);

    // Stores the values in one transaction: all of them or, on a failure, none. A text
    // field takes a text, the others an integer; either may take Null. A value the field
    // cannot hold is refused with kFieldTooSmall, a value of the wrong kind with
    // kTypeConversion. Must not run inside another transaction of the same database.
    base::Result<void> set(MiscField field, const Value& value);
    base::Result<void> set(std::initializer_list<std::pair<MiscField, Value>> changes);

private:
    // Inserts the initial row when the table has none; the caller holds a transaction.
    base::Result<bool> insertRowIfMissing();

    Database& m_db;
    std::string m_version;
    std::string m_driveRoot;
    bool m_repaired = false;
};

} // namespace lumenar::store
