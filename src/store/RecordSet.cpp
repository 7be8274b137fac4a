/*
 * Runs a table, view or SELECT, keeps its rows in memory and lets cursors walk, search and edit
 * them. open() works out whether the rows belong to one table and, if so, selects the rowid first;
 * load() then fills a Set that clones share, while each cursor has its own position and edit
 * buffer. A change goes through addNew() or edit(), set() and update(), which writes to the table
 * before touching the Set. Deleted rows are only flagged, so positions stay good until load()
 * replaces the rows and raises the generation.
 */
#include "store/RecordSet.h"

#include "base/Text.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace lumenar::store {

namespace {

base::Error closedError()
{
    return {base::errc::kObjectClosed, "the database is closed"};
}

bool isWordChar(char c)
{
    // The cast matters: isalnum() is undefined for a negative char, which bytes above 127 can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Small cursor over SQL text for the two shapes read here: a SELECT and a CREATE VIEW.
struct Scanner {
    std::string_view s;
    // Moves only past what matched. A failed keyword() or identifier() has skipped blanks at most,
    // so the caller can try another word at the same place.
    size_t i = 0;

    void skipBlanks()
    {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    }
    // Consumes a keyword when it stands here as a whole word.
    bool keyword(std::string_view word)
    {
        skipBlanks();
        if (s.size() - i < word.size() || !base::equalsNoCase(s.substr(i, word.size()), word))
            return false;
        // Without this test a table named SelectedParts would be taken for a SELECT statement.
        if (i + word.size() < s.size() && isWordChar(s[i + word.size()]))
            return false;
        i += word.size();
        return true;
    }
    // Consumes a name, bare or quoted with "", [] or ``.
    bool identifier()
    {
        skipBlanks();
        if (i >= s.size())
            return false;
        char open = s[i];
        char close = open == '[' ? ']' : open;
        if (open == '"' || open == '[' || open == '`') {
            for (size_t j = i + 1; j < s.size(); ++j) {
                if (s[j] != close)
                    continue;
                // In "a""b" the second quote is followed by a third, so both are skipped and the
                // name ends at the last one. Brackets have no such escape: the first ] closes the
                // name.
                if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                    ++j; // a doubled quote inside the name
                    continue;
                }
                i = j + 1;
                return true;
            }
            return false;
        }
        size_t start = i;
        while (i < s.size() && isWordChar(s[i]))
            ++i;
        return i > start;
    }
};

// The SELECT of "CREATE VIEW name AS SELECT ...", or "" for any other shape.
std::string viewSelect(std::string_view createSql)
{
    Scanner sc{createSql};
    if (!sc.keyword("CREATE"))
        return {};
    if (!sc.keyword("TEMP"))
        (void)sc.keyword("TEMPORARY");
    if (!sc.keyword("VIEW"))
        return {};
    // IF must be followed by NOT and EXISTS; when IF is absent, nothing has been consumed and the
    // name comes next.
    if (sc.keyword("IF") && !(sc.keyword("NOT") && sc.keyword("EXISTS")))
        return {};
    if (!sc.identifier())
        return {};
    // A schema prefix as in main.Parts: the first name read was the schema, so step over the dot
    // and read the real name.
    if (sc.i < createSql.size() && createSql[sc.i] == '.' && (++sc.i, !sc.identifier()))
        return {};
    // A view with a column list, such as CREATE VIEW v(a, b) AS, stops here, and open() then
    // selects from the view by name.
    if (!sc.keyword("AS"))
        return {};
    sc.skipBlanks();
    return std::string(createSql.substr(sc.i));
}

// Query shapes whose rows are not rows of one table, however their columns look.
bool hasSetOrGroupWords(std::string_view sql)
{
    // A plain text search for whole words: GROUP hits, GROUPS does not. A hit inside a string or a
    // quoted name counts as well, which costs no more than leaving the set read-only.
    const std::string u = base::toUpperAscii(sql);
    for (std::string_view w : {"DISTINCT", "GROUP", "UNION", "INTERSECT", "EXCEPT", "JOIN"}) {
        for (size_t at = u.find(w); at != std::string::npos; at = u.find(w, at + 1)) {
            bool startOk = at == 0 || !isWordChar(u[at - 1]);
            bool endOk = at + w.size() >= u.size() || !isWordChar(u[at + w.size()]);
            if (startOk && endOk)
                return true;
        }
    }
    return false;
}

} // namespace

base::Result<RecordSet> RecordSet::open(Database& db, std::string_view source, Values params)
{
    if (!db.m_db)
        return closedError();
    RecordSet rs;
    Set& set = *rs.m_set;
    // The Set does not own the connection: each later use has to lock() it, and once the database
    // is closed load(), update() and remove() answer kObjectClosed.
    set.db = db.m_db;
    set.params = std::move(params);

    std::string select;
    Scanner sc{source};
    // Whatever does not start with SELECT is looked up as the name of a table or view, ignoring
    // case.
    if (sc.keyword("SELECT")) {
        select = std::string(source);
    } else {
        auto found = db.query("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view') "
                              "AND name = ?1 COLLATE NOCASE",
                              {std::string(source)});
        if (!found)
            return found.error();
        if (found->empty())
            return base::Error{base::errc::kNoSuchTable, "no table or query named " + std::string(source)};
        const Values& row = found->front();
        const std::string name = toText(row[1]);
        if (toText(row[0]) == "table") {
            set.table = name;
            set.sql = "SELECT _rowid_, * FROM " + quoteIdentifier(name);
        } else {
            // Run the view's own SELECT, so that its rows keep their rowids and can be
            // written back; a view of another shape is read through as it is.
            select = viewSelect(toText(row[2]));
            if (select.empty())
                select = "SELECT * FROM " + quoteIdentifier(name);
        }
    }

    if (set.table.empty()) {
        // Compiled but not run, just to ask where each result column comes from.
        auto probe = Stmt::prepare(*db.m_db, select);
        if (!probe)
            return probe.error();
        const int n = probe->columnCount();
        std::string table = n > 0 ? probe->columnTable(0) : std::string();
        // The first column names the candidate table and every other column must come from it too.
        // SELECT p.a, q.b FROM p, q fails at the second column, as does a computed column, which
        // has no table.
        bool oneTable = !table.empty() && !hasSetOrGroupWords(select);
        for (int c = 0; oneTable && c < n; ++c) {
            if (!base::equalsNoCase(probe->columnTable(c), table))
                oneTable = false;
            // Two columns with the same origin, as in SELECT a, a AS b, would let one record hold
            // two different new values for one field.
            for (int d = 0; oneTable && d < c; ++d) {
                if (base::equalsNoCase(probe->columnOrigin(c), probe->columnOrigin(d)))
                    oneTable = false;
            }
        }
        set.sql = select;
        if (oneTable) {
            Scanner at{select};
            (void)at.keyword("SELECT");
            // SELECT a FROM t becomes SELECT _rowid_, a FROM t; the offset after the keyword keeps
            // the rest of the text as it was.
            std::string withRowid = "SELECT _rowid_," + select.substr(at.i);
            auto check = Stmt::prepare(*db.m_db, withRowid);
            // A rowid that the engine cannot place (ambiguous in a join) leaves the set read-only.
            if (check && check->columnCount() == n + 1) {
                // The SQL and the table name must change together, because load() takes column 0
                // for the key when the set is updatable.
                set.sql = std::move(withRowid);
                set.table = table;
            }
        }
    }

    if (auto r = rs.load(); !r)
        return r.error();
    return rs;
}

// The clone shares the rows rather than copying them, so an update or delete through one shows in
// the other. It starts without a current record and without any pending edit, whatever this cursor
// is doing.
RecordSet RecordSet::clone() const
{
    RecordSet c;
    c.m_set = m_set;
    c.m_generation = m_set->generation;
    c.m_pos = kAfterLast;
    return c;
}

// Everything is read into local vectors first and moved into the Set at the end, so a failure on
// the way leaves the old rows and position as they were.
base::Result<void> RecordSet::load()
{
    Set& set = *m_set;
    auto db = set.db.lock();
    if (!db)
        return closedError();
    auto stmt = Stmt::prepare(*db, set.sql);
    if (!stmt)
        return stmt.error();
    if (auto r = stmt->bindAll(set.params); !r)
        return r;

    // In an updatable set column 0 is the rowid; it becomes the row's key and is not shown as a
    // field.
    const int first = updatable() ? 1 : 0;
    const int n = stmt->columnCount();
    std::vector<std::string> fields;
    std::vector<std::string> origins;
    std::vector<FieldDef> defs;
    for (int c = first; c < n; ++c) {
        fields.push_back(stmt->columnName(c));
        origins.push_back(stmt->columnOrigin(c));
        FieldDef def = fieldTypeFromDecl(stmt->columnDeclType(c));
        def.name = fields.back();
        defs.push_back(std::move(def));
    }

    std::vector<Row> rows;
    for (std::int64_t number = 1;; ++number) {
        auto more = stmt->step();
        if (!more)
            return more.error();
        if (!*more)
            break;
        Row row;
        // Rows without a rowid are numbered 1, 2, 3 and so on, which gives bookmarks something to
        // hold. Such a number means a place in this load, not a lasting record.
        row.key = updatable() ? stmt->columnInt(0) : number;
        row.values.reserve(fields.size());
        for (int c = first; c < n; ++c)
            row.values.push_back(stmt->column(c));
        rows.push_back(std::move(row));
    }
    set.fields = std::move(fields);
    set.origins = std::move(origins);
    set.defs = std::move(defs);
    // Must be counted before the move below empties the vector.
    set.live = rows.size();
    set.rows = std::move(rows);
    // Clones still carry the old number, which tells them that their position refers to rows that
    // are gone. This cursor takes the new number and goes to the first record.
    ++set.generation;
    m_generation = set.generation;
    m_pos = liveFrom(0);
    m_noMatch = false;
    m_lastModified.reset();
    cancelUpdate();
    return {};
}

// Selects by the origin names, since a field may be an alias that the table does not know. The
// values come back in the order of the Set's fields, without the key.
base::Result<Values> RecordSet::readRow(Db& db, std::int64_t rowid) const
{
    std::string sql = "SELECT ";
    for (size_t i = 0; i < m_set->origins.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(m_set->origins[i]);
    sql += " FROM " + quoteIdentifier(m_set->table) + " WHERE _rowid_ = ?1";
    auto stmt = Stmt::prepare(db, sql);
    if (!stmt)
        return stmt.error();
    if (auto r = stmt->bindInt(1, rowid); !r)
        return r.error();
    auto row = stmt->step();
    if (!row)
        return row.error();
    if (!*row)
        return base::Error{base::errc::kNoCurrentRecord, "the record is no longer in the table"};
    Values values;
    for (int c = 0; c < stmt->columnCount(); ++c)
        values.push_back(stmt->column(c));
    return values;
}

// ---- position ----

long RecordSet::liveFrom(long from) const
{
    const auto& rows = m_set->rows;
    // With rows 1 and 2 of five deleted, liveFrom(1) gives 3 and liveDownFrom(2) gives 0.
    long i = std::max(from, 0L);
    while (i < size() && rows[static_cast<size_t>(i)].deleted)
        ++i;
    // The end is kAfterLast and not size(), because a row appended by update() would otherwise
    // turn the end into a current record.
    return i < size() ? i : kAfterLast;
}

long RecordSet::liveDownFrom(long from) const
{
    const auto& rows = m_set->rows;
    // Clamping lets movePrevious() step from after the last row back onto the last live one. When
    // nothing is left the result is -1, the place before the first row.
    long i = std::min(from, size() - 1);
    while (i >= 0 && rows[static_cast<size_t>(i)].deleted)
        --i;
    return i;
}

void RecordSet::place(long pos)
{
    // Taking over the generation is what makes a stale cursor usable again, so every move must go
    // through here.
    m_generation = m_set->generation;
    m_pos = pos;
}

bool RecordSet::eof() const
{
    // A stale cursor counts as being at the end, so a loop that runs until eof() stops after a
    // clone has requeried.
    return stale() || m_pos >= size();
}

bool RecordSet::bof() const
{
    return !stale() && m_pos < 0;
}

bool RecordSet::hasCurrent() const
{
    // A clone may have deleted the row under this cursor. Then there is no current record although
    // eof() and bof() are both false, and a move leads on to the nearest live row.
    return !stale() && m_pos >= 0 && m_pos < size() && !current().deleted;
}

void RecordSet::moveFirst()
{
    place(liveFrom(0));
}

void RecordSet::moveLast()
{
    place(liveDownFrom(size() - 1));
}

void RecordSet::moveNext()
{
    // Old positions mean nothing in the new rows, so a stale cursor does not step but goes to the
    // end here, and before the start in movePrevious().
    if (stale())
        place(kAfterLast);
    else if (!eof())
        place(liveFrom(m_pos + 1));
}

void RecordSet::movePrevious()
{
    if (stale())
        place(-1);
    else if (!bof())
        place(liveDownFrom(m_pos - 1));
}

int RecordSet::fieldIndex(std::string_view field) const
{
    const auto& fields = m_set->fields;
    // When two columns share a name, the first one wins.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (base::equalsNoCase(fields[i], field))
            return static_cast<int>(i);
    }
    return -1;
}

const FieldDef* RecordSet::fieldDef(std::string_view field) const
{
    int i = fieldIndex(field);
    // The pointer leads into the shared Set and is good only until the next load() by this cursor
    // or a clone.
    return i < 0 ? nullptr : &m_set->defs[static_cast<size_t>(i)];
}

base::Result<bool> RecordSet::findFirst(std::string_view field, const Value& value)
{
    int f = fieldIndex(field);
    if (f < 0)
        return base::Error{base::errc::kNotInCollection, "no field named " + std::string(field)};
    const auto& rows = m_set->rows;
    // The search starts at the first row whatever the current position. Without a match the cursor
    // is left after the last row, so a caller who needs the old place must take a bookmark first.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].deleted && valuesMatch(rows[i].values[static_cast<size_t>(f)], value)) {
            place(static_cast<long>(i));
            m_noMatch = false;
            return true;
        }
    }
    place(kAfterLast);
    m_noMatch = true;
    return false;
}

std::optional<std::int64_t> RecordSet::bookmark() const
{
    if (!hasCurrent())
        return std::nullopt;
    return current().key;
}

// Searches the keys, so in an updatable set a rowid saved before requery() still finds its record.
// When it finds none, the position stays as it was.
base::Result<void> RecordSet::setBookmark(std::int64_t bookmark)
{
    const auto& rows = m_set->rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].deleted && rows[i].key == bookmark) {
            place(static_cast<long>(i));
            return {};
        }
    }
    return base::Error{base::errc::kBadBookmark, "not a valid bookmark"};
}

base::Result<Value> RecordSet::value(std::string_view field) const
{
    int f = fieldIndex(field);
    if (f < 0)
        return base::Error{base::errc::kNotInCollection, "no field named " + std::string(field)};
    if (!hasCurrent())
        return base::Error{base::errc::kNoCurrentRecord, "no current record"};
    return current().values[static_cast<size_t>(f)];
}

std::string RecordSet::text(std::string_view field) const
{
    auto v = value(field);
    // An unknown field and a missing current record both read as "" here, as 0 in the number
    // getters and as Null in isNull(). Use value() to tell them apart.
    return v ? toText(*v) : std::string();
}

std::int64_t RecordSet::integer(std::string_view field) const
{
    auto v = value(field);
    return v ? toInt(*v) : 0;
}

double RecordSet::real(std::string_view field) const
{
    auto v = value(field);
    return v ? toReal(*v) : 0.0;
}

bool RecordSet::isNull(std::string_view field) const
{
    auto v = value(field);
    return !v || store::isNull(*v);
}

base::Result<void> RecordSet::addNew()
{
    if (!updatable())
        return base::Error{base::errc::kReadOnlyObject, "the record set cannot be updated"};
    // Needs no current record and does not move the cursor. Fields that are never set stay out of
    // the INSERT, so the table's own defaults apply to them.
    m_mode = Mode::AddNew;
    m_buffer.assign(m_set->fields.size(), Value{});
    m_dirty.assign(m_set->fields.size(), false);
    return {};
}

base::Result<void> RecordSet::edit()
{
    if (!updatable())
        return base::Error{base::errc::kReadOnlyObject, "the record set cannot be updated"};
    if (!hasCurrent())
        return base::Error{base::errc::kNoCurrentRecord, "no current record"};
    m_mode = Mode::Edit;
    // The edit works on a copy: neither the Set nor its clones see a new value until update() has
    // stored it.
    m_buffer = current().values;
    m_dirty.assign(m_set->fields.size(), false);
    return {};
}

base::Result<void> RecordSet::set(std::string_view field, const Value& value)
{
    if (m_mode == Mode::None)
        return base::Error{base::errc::kUpdateWithoutEdit, "set without addNew or edit"};
    int f = fieldIndex(field);
    if (f < 0)
        return base::Error{base::errc::kNotInCollection, "no field named " + std::string(field)};
    const auto i = static_cast<size_t>(f);
    Value v = value;
    // Null and text are left alone: toReal() would turn them into numbers before the table could
    // judge them.
    if (m_set->defs[i].type == FieldType::Single && !store::isNull(v) && !std::holds_alternative<std::string>(v))
        v = toSingle(toReal(v));
    m_buffer[i] = std::move(v);
    m_dirty[i] = true;
    return {};
}

base::Result<void> RecordSet::update()
{
    if (m_mode == Mode::None)
        return base::Error{base::errc::kUpdateWithoutEdit, "update without addNew or edit"};
    // A clone may have deleted the record meanwhile, or requeried.
    if (m_mode == Mode::Edit && !hasCurrent())
        return base::Error{base::errc::kNoCurrentRecord, "no current record"};
    auto db = m_set->db.lock();
    if (!db)
        return closedError();

    const auto& fields = m_set->fields;
    const auto& origins = m_set->origins;
    Values params;
    std::string sql;
    const std::string table = quoteIdentifier(m_set->table);
    if (m_mode == Mode::AddNew) {
        std::string names;
        std::string marks;
        // With a and c set out of a, b and c, the names become a, c and the marks ?1, ?2.
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!m_dirty[i])
                continue;
            params.push_back(m_buffer[i]);
            names += (names.empty() ? "" : ", ") + quoteIdentifier(origins[i]);
            marks += (marks.empty() ? "?" : ", ?") + std::to_string(params.size());
        }
        // SQLite accepts no empty column list, so a record with nothing set needs the DEFAULT
        // VALUES form.
        sql = params.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                             : "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    } else {
        std::string assignments;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!m_dirty[i])
                continue;
            params.push_back(m_buffer[i]);
            assignments += (assignments.empty() ? "" : ", ") + quoteIdentifier(origins[i]) + " = ?"
                + std::to_string(params.size());
        }
        // Nothing was set, so no UPDATE is run, but the edit still ends as a success and the
        // record counts as the last modified.
        if (params.empty()) {
            m_lastModified = current().key;
            cancelUpdate();
            return {};
        }
        params.push_back(current().key);
        sql = "UPDATE " + table + " SET " + assignments + " WHERE _rowid_ = ?" + std::to_string(params.size());
    }

    auto stmt = Stmt::prepare(*db, sql);
    if (!stmt)
        return stmt.error();
    if (auto r = stmt->bindAll(params); !r)
        return r;
    // A refused write keeps the buffer, so the caller may correct a field or cancel.
    if (auto r = stmt->run(); !r)
        return r;

    // Must be read before another insert on this connection replaces it.
    const std::int64_t rowid = m_mode == Mode::AddNew ? db->lastInsertRowid() : current().key;
    // Read the row back: the table's defaults and its type conversions are what count.
    auto stored = readRow(*db, rowid);
    if (!stored)
        return stored.error();
    if (m_mode == Mode::AddNew) {
        // The new row goes to the end whatever the query's order or filter, and the cursor stays
        // where it was. The rowid kept in m_lastModified serves as the bookmark that leads to it.
        m_set->rows.push_back(Row{rowid, std::move(stored).value(), false});
        ++m_set->live;
    } else {
        m_set->rows[static_cast<size_t>(m_pos)].values = std::move(stored).value();
    }
    m_lastModified = rowid;
    cancelUpdate();
    return {};
}

void RecordSet::cancelUpdate()
{
    m_mode = Mode::None;
    m_buffer.clear();
    m_dirty.clear();
}

base::Result<void> RecordSet::remove()
{
    if (!updatable())
        return base::Error{base::errc::kReadOnlyObject, "the record set cannot be updated"};
    if (!hasCurrent())
        return base::Error{base::errc::kNoCurrentRecord, "no current record"};
    auto db = m_set->db.lock();
    if (!db)
        return closedError();
    auto stmt = Stmt::prepare(*db, "DELETE FROM " + quoteIdentifier(m_set->table) + " WHERE _rowid_ = ?1");
    if (!stmt)
        return stmt.error();
    if (auto r = stmt->bindInt(1, current().key); !r)
        return r;
    if (auto r = stmt->run(); !r)
        return r;
    // Erasing the row would shift the ones after it and leave the clones' positions on the wrong
    // records.
    m_set->rows[static_cast<size_t>(m_pos)].deleted = true;
    --m_set->live;
    // The cursor moves on to the next live record, so a loop that deletes must not call moveNext()
    // after remove().
    place(liveFrom(m_pos + 1));
    cancelUpdate();
    return {};
}

// Runs the SQL that open() settled on with the same parameters, dropping a pending edit and going
// to the first record.
base::Result<void> RecordSet::requery()
{
    return load();
}

} // namespace lumenar::store
