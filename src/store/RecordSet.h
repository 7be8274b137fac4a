// An updatable in-memory view of a table, a stored query or a SELECT: every row is read at
// open (the data file's tables are small), with a current record, find, move, and writes
// that go back to the table by rowid through bound values. No Qt.
#pragma once

#include "store/Database.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar::store {

class RecordSet {
public:
    // source: a table name, a view name, or a SELECT text whose ?1, ?2, ... take params.
    // The set can be written back when every field comes straight from one table, as with
    // "SELECT * FROM Save WHERE PnlSelect = ?1 ORDER BY Position ASC"; otherwise (SUM, a
    // join, DISTINCT, GROUP BY) it is read-only and writes report kReadOnlyObject.
    // The current record is the first one. The set must not outlive `db` as an object;
    // after db.close() its reads still work, its writes report kObjectClosed.
    static Result<RecordSet> open(Database& db, std::string_view source, Values params = {});

    bool updatable() const { return !m_table.empty(); }
    const std::vector<std::string>& fields() const { return m_fields; }
    // The type of a field as the file declares it; Text of size 0 for an expression.
    const FieldDef* fieldDef(std::string_view field) const;

    // Exact at all times: the rows are in memory.
    std::size_t recordCount() const { return m_rows.size(); }
    bool eof() const { return m_pos >= static_cast<long>(m_rows.size()); }
    bool bof() const { return m_pos < 0; }
    bool hasCurrent() const { return !eof() && !bof(); }

    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = static_cast<long>(m_rows.size()) - 1; }
    void moveNext() { if (!eof()) ++m_pos; }
    void movePrevious() { if (!bof()) --m_pos; }

    // Makes the first record whose field equals `value` current. Texts compare without
    // regard to case. With no match, noMatch() is true and there is no current record.
    // Fails only for an unknown field.
    Result<bool> findFirst(std::string_view field, const Value& value);
    bool noMatch() const { return m_noMatch; }

    // A bookmark names a record for as long as the set lives, even across deletions of
    // other records; a requery makes old bookmarks invalid.
    std::optional<std::int64_t> bookmark() const;
    Result<void> setBookmark(std::int64_t bookmark);
    // The record that the last successful update() wrote, added records included.
    std::optional<std::int64_t> lastModified() const { return m_lastModified; }

    // The current record's field: kNoCurrentRecord or kNotInCollection on failure.
    Result<Value> value(std::string_view field) const;
    // Shorthands reading Null, a missing current record or an unknown field as "" or 0;
    // use value() where the difference matters.
    std::string text(std::string_view field) const;
    std::int64_t integer(std::string_view field) const;
    double real(std::string_view field) const;
    bool isNull(std::string_view field) const;

    // addNew() starts a new record (fields not set get the table's defaults) and edit() a
    // change of the current one; set() writes to that buffer; update() stores it in the
    // table and reads the stored row back. An added record goes to the end of the set and
    // the current record stays where it was (move to lastModified() to reach it).
    Result<void> addNew();
    Result<void> edit();
    // Single fields keep only what a float holds.
    Result<void> set(std::string_view field, const Value& value);
    Result<void> update();
    void cancelUpdate();
    bool editing() const { return m_mode != Mode::None; }

    // Deletes the current record from the table; the next record becomes current (or eof).
    Result<void> remove();

    // Reads the rows again, showing changes made elsewhere; the first record is current.
    Result<void> requery();

private:
    enum class Mode { None, Edit, AddNew };
    struct Row {
        std::int64_t key = 0;  // rowid in the table, or the row's number when read-only
        Values values;
    };

    RecordSet() = default;
    int fieldIndex(std::string_view field) const;
    Result<void> load();
    Result<Values> readRow(Db& db, std::int64_t rowid) const;

    std::weak_ptr<Db> m_db;
    std::string m_sql;  // with the rowid as column 0 when updatable
    Values m_params;
    std::string m_table;
    std::vector<std::string> m_fields;
    std::vector<std::string> m_origins;  // the table's column behind each field
    std::vector<FieldDef> m_defs;
    std::vector<Row> m_rows;
    long m_pos = 0;
    bool m_noMatch = false;
    std::optional<std::int64_t> m_lastModified;
    Mode m_mode = Mode::None;
    Values m_buffer;
    std::vector<bool> m_dirty;
};

} // namespace lumenar::store
