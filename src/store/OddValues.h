// Values a row holds that its field cannot: written behind the program's back, past the
// rules the file enforces on every write of the program's own. Found and set back to the
// field's default, so that one odd value stays that row's problem. No Qt.
#pragma once

#include "store/Database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar::store {

// Whether the field can hold `v`. Null always fits. A number field takes a number of its
// type within the type's range (a whole one for the integer and currency types) and, when
// the field sets FieldDef::largest, no larger in magnitude, nor below FieldDef::lowest
// where the field sets that. A text field takes any text:
// the program shows and compares any, and the file tests a field's rule only when that
// field is written, so a long one stands in the way of no other write.
bool fitsField(const FieldDef& field, const Value& v);

// A row that held values its fields could not.
struct OddRow {
    std::string table;
    std::int64_t rowid = 0;
    std::string key; // the row's key field as text; "" when the table has none
    std::vector<std::string> fields;
};

// Sets every value of `table` that its field in `fields` cannot hold to the field's
// default (Null for a field without one) and returns the rows it changed, in rowid order;
// `keyField` ("" for none) names them. Writes nothing when every value fits. The caller
// holds the transaction, so that the file is mended whole or not at all.
base::Result<std::vector<OddRow>> resetOddValues(Database& db, std::string_view table, std::string_view keyField,
                                                 const std::vector<FieldDef>& fields);

} // namespace lumenar::store
