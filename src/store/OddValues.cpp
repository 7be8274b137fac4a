/*
 * Compares stored values with the type and limits of their fields and resets those that do not
 * fit. resetOddValues() reads a table's number fields in one query, puts each value through
 * fitsField() and sends at most one UPDATE per row, covering just the odd fields. Rows in which
 * everything fits are neither written nor reported.
 */
#include "store/OddValues.h"

#include <cmath>
#include <limits>

namespace lumenar::store {

namespace {

bool whole(double d)
{
    return d == std::trunc(d);
}

bool within(double d, double lowest, double highest)
{
    return d >= lowest && d <= highest;
}

} // namespace

bool fitsField(const FieldDef& field, const Value& v)
{
    // A text field takes a value of whatever kind, and Null passes before the type or limits are
    // looked at.
    if (isNull(v) || field.type == FieldType::Text)
        return true;
    double number = 0;
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        if (field.type == FieldType::Int16 && (*i < -32768 || *i > 32767))
            return false;
        if (field.type == FieldType::Int32
            && (*i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max()))
            return false;
        // No further range check is needed here: a Currency field holds the full 64-bit range, and
        // a Single's range is far wider. Beyond 2^53 the conversion may round, which touches only
        // the limits tested at the end.
        number = static_cast<double>(*i);
    } else if (const auto* d = std::get_if<double>(&v)) {
        // Infinity and NaN are refused first, since infinity equals its own truncation and would
        // pass as whole.
        if (!std::isfinite(*d))
            return false;
        switch (field.type) {
        case FieldType::Int16:
            if (!whole(*d) || !within(*d, -32768, 32767))
                return false;
            break;
        case FieldType::Int32:
            if (!whole(*d) || !within(*d, -2147483648.0, 2147483647.0))
                return false;
            break;
        case FieldType::Single:
            if (std::fabs(*d) > std::numeric_limits<float>::max())
                return false;
            break;
        case FieldType::Currency:
            // 2^63 is exact in a double; the largest whole double below it fits.
            if (!whole(*d) || !(*d >= -9223372036854775808.0 && *d < 9223372036854775808.0))
                return false;
            break;
        case FieldType::Text:
            break;
        }
        number = *d;
    } else {
        return false; // a text in a number field
    }
    // largest bounds the magnitude and lowest the signed value: with largest 100 and lowest 0,
    // both 101 and -101 fail the first test and -1 fails the second.
    return (!field.largest || std::fabs(number) <= *field.largest) && (!field.lowest || number >= *field.lowest);
}

base::Result<std::vector<OddRow>> resetOddValues(Database& db, std::string_view table, std::string_view keyField,
                                                 const std::vector<FieldDef>& fields)
{
    // Text fields always fit: only the number fields are read.
    std::vector<const FieldDef*> numbers;
    // NULL stands in for a missing key field so that the columns keep their places: 0 is the
    // rowid, 1 the key, and the number fields start at 2.
    std::string sql = "SELECT _rowid_, " + (keyField.empty() ? std::string("NULL") : quoteIdentifier(keyField));
    for (const FieldDef& f : fields) {
        if (f.type == FieldType::Text)
            continue;
        numbers.push_back(&f);
        sql += ", " + quoteIdentifier(f.name);
    }
    auto rows = db.query(sql + " FROM " + quoteIdentifier(table) + " ORDER BY _rowid_");
    if (!rows)
        return rows.error();

    std::vector<OddRow> odd;
    for (const Values& row : *rows) {
        OddRow found{std::string(table), toInt(row[0]), toText(row[1]), {}};
        std::string assignments;
        Values params;
        for (std::size_t n = 0; n < numbers.size(); ++n) {
            const FieldDef& f = *numbers[n];
            if (fitsField(f, row[n + 2]))
                continue;
            found.fields.push_back(f.name);
            // An empty Value is Null, for a field that has no default.
            params.push_back(f.defaultValue ? Value(*f.defaultValue) : Value{});
            assignments +=
                (assignments.empty() ? "" : ", ") + quoteIdentifier(f.name) + " = ?" + std::to_string(params.size());
        }
        if (found.fields.empty())
            continue;
        // The rowid is bound last, after the new values: with two odd fields they are ?1 and ?2
        // and the rowid is ?3.
        params.push_back(found.rowid);
        if (auto r = db.execute("UPDATE " + quoteIdentifier(table) + " SET " + assignments + " WHERE _rowid_ = ?"
                                    + std::to_string(params.size()),
                                params);
            !r)
            return r.error();
        odd.push_back(std::move(found));
    }
    return odd;
}

} // namespace lumenar::store
