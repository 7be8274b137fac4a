// An updatable in-memory view of a table, a stored query or a SELECT: every row is read at
// open (the data file's tables are small), with a current record, find, move, and writes
// that go back to the table by rowid through bound values. No Qt.
#pragma once

#include "store/Database.h"

#include <cstddef>
#include <cstdint>
#include <limits>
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
    static base::Result<RecordSet> open(Database& db, std::string_view source, Values params = {});

    RecordSet(RecordSet&&) noexcept = default;
    RecordSet& operator=(RecordSet&&) noexcept = default;
    // Copies would silently share the rows; clone() says so.
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // A second view of the same rows with a current record of its own: an add, edit or
    // delete through either shows in both, and a bookmark of one is valid in the other.
    // The clone starts without a current record; move it or set a bookmark first. The
    // clone may outlive this object.
    RecordSet clone() const;

    bool updatable() const { return !m_set->table.empty(); }
    const std::vector<std::string>& fields() const { return m_set->fields; }
    // The type of a field as the file declares it; Text of size 0 for an expression.
    const FieldDef* fieldDef(std::string_view field) const;

    // Exact at all times: the rows are in memory.
    std::size_t recordCount() const { return m_set->live; }
    bool eof() const;
    bool bof() const;
    // False also when the record was deleted through a clone, or when a clone requeried.
    bool hasCurrent() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // Makes the first record whose field equals `value` current. Texts compare without
    // regard to case. With no match, noMatch() is true and there is no current record.
    // Fails only for an unknown field.
    base::Result<bool> findFirst(std::string_view field, const Value& value);
    bool noMatch() const { return m_noMatch; }

    // A bookmark names a record for as long as the set lives, even across deletions of
    // other records; a requery makes old bookmarks invalid.
    std::optional<std::int64_t> bookmark() const;
    base::Result<void> setBookmark(std::int64_t bookmark);
    // The record that the last successful update() through this object wrote, added
    // records included.
    std::optional<std::int64_t> lastModified() const { return m_lastModified; }

    // The current record's field: kNoCurrentRecord or kNotInCollection on failure.
    base::Result<Value> value(std::string_view field) const;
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
    base::Result<void> addNew();
    base::Result<void> edit();
    // Single fields keep only what a float holds.
    base::Result<void> set(std::string_view field, const Value& value);
    base::Result<void> update();
    void cancelUpdate();
    bool editing() const { return m_mode != Mode::None; }

    // Deletes the current record from the table; the next record becomes current (or eof).
    // A clone standing on it is left without a current record until it moves.
    base::Result<void> remove();

    // Reads the rows again, showing changes made elsewhere; the first record is current.
    // The clones see the new rows too and are left without a current record.
    base::Result<void> requery();

private:
    enum class Mode { None, Edit, AddNew };
    struct Row {
        std::int64_t key = 0; // rowid in the table, or the row's number when read-only
        Values values;
        // Deleted rows stay in place until the next requery, so that the positions of the
        // clones sharing the rows stay valid.
        bool deleted = false;
    };
    // What the clones share.
    struct Set {
        std::weak_ptr<Db> db;
        std::string sql; // with the rowid as column 0 when updatable
        Values params;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> origins; // the table's column behind each field
        std::vector<FieldDef> defs;
        std::vector<Row> rows;
        std::size_t live = 0;
        std::uint64_t generation = 0; // counts the reads, so a clone notices a requery
    };

    RecordSet()
        : m_set(std::make_shared<Set>())
    {
    }
    int fieldIndex(std::string_view field) const;
    base::Result<void> load();
    base::Result<Values> readRow(Db& db, std::int64_t rowid) const;
    bool stale() const { return m_generation != m_set->generation; }
    long size() const { return static_cast<long>(m_set->rows.size()); }
    // Past the end. Not size(): a record added later must not become current by itself.
    static constexpr long kAfterLast = std::numeric_limits<long>::max();
    // The first live row at or after `from` (kAfterLast when none), or at or before it (-1).
    long liveFrom(long from) const;
    long liveDownFrom(long from) const;
    void place(long pos);
    const Row& current() const { return m_set->rows[static_cast<std::size_t>(m_pos)]; }

    std::shared_ptr<Set> m_set;
    std::uint64_t m_generation = 0;
    long m_pos = 0;
    bool m_noMatch = false;
    std::optional<std::int64_t> m_lastModified;
    Mode m_mode = Mode::None;
    Values m_buffer;
    std::vector<bool> m_dirty;
};

} // namespace lumenar::store
