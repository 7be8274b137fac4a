#include "store/Database.h"

#include "store/Text.h"

#include <charconv>
#include <fstream>

namespace lumenar::store {

namespace fs = std::filesystem;

namespace {

DbError closedError() { return {errc::kObjectClosed, "the database is closed"}; }

// The column definition that makes the file enforce the field's limits. The CHECKs are
// written so that they hold in this engine version, which evaluates CHECK before column
// affinity converts the value: they compare by value instead of testing typeof().
std::string columnSql(const FieldDef& f)
{
    const std::string q = quoteIdentifier(f.name);
    std::string sql = q + ' ';
    switch (f.type) {
    case FieldType::Text:
        sql += "VARCHAR(" + std::to_string(f.size) + ") COLLATE NOCASE";
        break;
    case FieldType::Int16:
        sql += "SMALLINT";
        break;
    case FieldType::Int32:
        sql += "INTEGER";
        break;
    case FieldType::Single:
        sql += "FLOAT";
        break;
    case FieldType::Currency:
        sql += "CURRENCY";
        break;
    }
    // Defaults are integer constants of the schema, not data, so they are part of the text.
    if (f.defaultValue)
        sql += " DEFAULT " + std::to_string(*f.defaultValue);

    auto check = [&](std::string_view what, const std::string& expr) {
        sql += " CONSTRAINT " + quoteIdentifier(f.name + ' ' + std::string(what)) + " CHECK (" + expr + ')';
    };
    switch (f.type) {
    case FieldType::Text:
        check("size", "length(" + q + ") <= " + std::to_string(f.size));
        break;
    case FieldType::Int16:
        check("range", q + " BETWEEN -32768 AND 32767 AND " + q + " = CAST(" + q + " AS INTEGER)");
        break;
    case FieldType::Int32:
        check("range", q + " BETWEEN -2147483648 AND 2147483647 AND " + q + " = CAST(" + q + " AS INTEGER)");
        break;
    case FieldType::Single:
        check("range", q + " BETWEEN -3.4028234663852886e38 AND 3.4028234663852886e38");
        break;
    case FieldType::Currency:
        check("range", q + " = CAST(" + q + " AS INTEGER)");
        break;
    }
    return sql;
}

Result<void> renameOver(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(from, ignored);
        return fileError(ec, "cannot replace " + to.string());
    }
    return {};
}

void removeTemp(const fs::path& tmp)
{
    std::error_code ignored;
    fs::remove(tmp, ignored);
    fs::remove(fs::path(tmp.string() + "-journal"), ignored);
}

fs::path tempNameFor(const fs::path& target) { return fs::path(target.string() + ".tmp"); }

} // namespace

FieldDef fieldTypeFromDecl(std::string_view declType)
{
    const std::string d = toUpperAscii(declType);
    FieldDef f;
    if (d.rfind("VARCHAR(", 0) == 0) {
        f.type = FieldType::Text;
        std::from_chars(d.data() + 8, d.data() + d.size(), f.size);
    } else if (d == "SMALLINT") {
        f.type = FieldType::Int16;
    } else if (d == "INTEGER") {
        f.type = FieldType::Int32;
    } else if (d == "FLOAT") {
        f.type = FieldType::Single;
    } else if (d == "CURRENCY") {
        f.type = FieldType::Currency;
    }
    return f;
}

Result<Database> Database::connect(const fs::path& path, std::string_view password, bool create)
{
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    if (create && exists)
        return DbError{errc::kAlreadyExists, "the file already exists: " + path.string()};
    if (!create && !exists && !ec)
        return DbError{errc::kFileNotFound, "could not find the file " + path.string()};
    // An empty key leaves SQLCipher writing and reading a plain, unencrypted file.
    if (password.empty())
        return DbError{errc::kBadPassword, "the password is empty"};

    auto opened = Db::open(path.string(), create ? OpenMode::ReadWriteCreate : OpenMode::ReadWrite);
    if (!opened)
        return opened.error();
    auto db = std::make_shared<Db>(std::move(opened).value());
    Database database(db);

    auto fail = [&](DbError e) -> Result<Database> {
        db.reset();
        database.close();
        if (create)
            removeTemp(path);
        return e;
    };

    if (auto r = db->key(password); !r)
        return fail(r.error());
    // Applies to this file and to any attached later (the target of an export).
    if (auto r = db->exec("PRAGMA locking_mode = EXCLUSIVE"); !r)
        return fail(r.error());
    // The first read is where SQLCipher notices a wrong key: it reports SQLITE_NOTADB.
    if (auto r = database.scalar("SELECT count(*) FROM sqlite_master"); !r)
        return fail(r.error());
    // A file the process may not write is opened read-only without complaint.
    if (db->isReadOnly())
        return fail(DbError{errc::kPermissionDenied, "the file cannot be written: " + path.string()});
    // In exclusive locking mode the lock taken by a write transaction is kept until the
    // connection closes, so nobody else can read or write the file meanwhile.
    if (auto r = db->exec("BEGIN EXCLUSIVE"); !r)
        return fail(r.error());
    if (auto r = db->exec("COMMIT"); !r)
        return fail(r.error());
    return database;
}

Result<Database> Database::create(const fs::path& path, std::string_view password)
{
    return connect(path, password, true);
}

Result<Database> Database::open(const fs::path& path, std::string_view password)
{
    return connect(path, password, false);
}

void Database::close() { m_db.reset(); }

Result<Stmt> Database::prepareBound(std::string_view sql, const Values& params)
{
    if (!m_db)
        return closedError();
    auto stmt = Stmt::prepare(*m_db, sql);
    if (!stmt)
        return stmt.error();
    if (auto r = stmt->bindAll(params); !r)
        return r.error();
    return stmt;
}

Result<void> Database::execute(std::string_view sql, const Values& params)
{
    auto stmt = prepareBound(sql, params);
    if (!stmt)
        return stmt.error();
    return stmt->run();
}

Result<std::vector<Values>> Database::query(std::string_view sql, const Values& params)
{
    auto stmt = prepareBound(sql, params);
    if (!stmt)
        return stmt.error();
    std::vector<Values> rows;
    const int n = stmt->columnCount();
    for (;;) {
        auto more = stmt->step();
        if (!more)
            return more.error();
        if (!*more)
            break;
        Values row;
        row.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            row.push_back(stmt->column(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

Result<Value> Database::scalar(std::string_view sql, const Values& params)
{
    auto stmt = prepareBound(sql, params);
    if (!stmt)
        return stmt.error();
    auto row = stmt->step();
    if (!row)
        return row.error();
    if (!*row || stmt->columnCount() == 0)
        return Value{};
    return stmt->column(0);
}

Result<void> Database::createTable(std::string_view table, const std::vector<FieldDef>& fields)
{
    std::string sql = "CREATE TABLE " + quoteIdentifier(table) + " (";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            sql += ", ";
        sql += columnSql(fields[i]);
    }
    sql += ')';
    return execute(sql);
}

Result<void> Database::addField(std::string_view table, const FieldDef& field)
{
    return execute("ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " + columnSql(field));
}

Result<std::vector<std::string>> Database::fieldNames(std::string_view table)
{
    if (!m_db)
        return closedError();
    auto stmt = Stmt::prepare(*m_db, "SELECT * FROM " + quoteIdentifier(table));
    if (!stmt)
        return stmt.error();
    std::vector<std::string> names;
    for (int c = 0; c < stmt->columnCount(); ++c)
        names.push_back(stmt->columnName(c));
    return names;
}

Result<void> Database::createView(std::string_view name, std::string_view selectSql)
{
    return execute("CREATE VIEW " + quoteIdentifier(name) + " AS " + std::string(selectSql));
}

Result<void> Database::dropView(std::string_view name)
{
    return execute("DROP VIEW IF EXISTS " + quoteIdentifier(name));
}

Result<bool> Database::viewExists(std::string_view name)
{
    auto n = scalar("SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE",
                    {std::string(name)});
    if (!n)
        return n.error();
    return toInt(*n) > 0;
}

Txn Database::transaction() { return Txn(m_db, "BEGIN"); }

Result<std::vector<std::string>> Database::integrityCheck()
{
    auto rows = query("PRAGMA integrity_check");
    if (!rows)
        return rows.error();
    std::vector<std::string> problems;
    for (const auto& row : *rows) {
        std::string line = row.empty() ? std::string() : toText(row[0]);
        if (line != "ok")
            problems.push_back(std::move(line));
    }
    return problems;
}

namespace {

// Exports into the attached "compacted" and builds its indexes again from the table rows.
// The export copies rows with INSERT ... SELECT *, which the engine turns into a copy of
// the source's index pages when the index definitions match; a damaged index would come
// through unmended without the REINDEX.
Result<void> reindexedExport(Database& source)
{
    if (auto r = source.scalar("SELECT sqlcipher_export('compacted')"); !r)
        return r.error();
    auto tables = source.query("SELECT name FROM compacted.sqlite_master WHERE type = 'table'");
    if (!tables)
        return tables.error();
    for (const Values& row : *tables) {
        if (auto r = source.execute("REINDEX compacted." + quoteIdentifier(toText(row[0]))); !r)
            return r;
    }
    return {};
}

} // namespace

Result<void> Database::exportTo(Database& source, const fs::path& target, std::string_view password)
{
    const fs::path tmp = tempNameFor(target);
    removeTemp(tmp);
    // ATTACH opens with the main connection's flags, which never include "create" so that
    // open() cannot make a file; an empty file is a database the export can fill.
    if (!std::ofstream(tmp, std::ios::binary))
        return DbError{errc::kFileAccess, "cannot create " + tmp.string()};
    // Both the path and the key are values, so both are bound; SQLCipher takes the key's
    // bytes as given, like sqlite3_key.
    if (auto r = source.execute("ATTACH DATABASE ?1 AS compacted KEY ?2",
                                {tmp.string(), std::string(password)});
        !r) {
        removeTemp(tmp);
        return r;
    }
    Result<void> done = reindexedExport(source);
    auto detached = source.execute("DETACH DATABASE compacted");
    if (!done || !detached) {
        removeTemp(tmp);
        return done ? detached : done;
    }
    return {};
}

Result<void> Database::compact(const fs::path& source, const fs::path& target, std::string_view password)
{
    auto db = open(source, password);
    if (!db)
        return db.error();
    if (auto r = exportTo(*db, target, password); !r)
        return r;
    // The source must be released before the export may replace it (target == source).
    db->close();
    return renameOver(tempNameFor(target), target);
}

Result<bool> Database::repair(const fs::path& path, std::string_view password)
{
    auto db = open(path, password);
    if (!db)
        return db.error();
    auto problems = db->integrityCheck();
    if (!problems)
        return problems.error();
    if (problems->empty())
        return false;
    // The export reads the tables row by row and builds every index afresh, which is what
    // mends the usual damage (an index out of step with its table).
    if (auto r = exportTo(*db, path, password); !r)
        return r.error();
    db->close();
    if (auto r = renameOver(tempNameFor(path), path); !r)
        return r.error();
    return true;
}

} // namespace lumenar::store
