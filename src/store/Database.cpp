#include "store/Database.h"

#include "base/Text.h"

#include <cctype>
#include <cerrno>
#include <charconv>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumenar::store {

namespace {
constexpr int kBusyTimeoutMs = 1000;
}

namespace fs = std::filesystem;

namespace {

base::Error closedError()
{
    return {base::errc::kObjectClosed, "the database is closed"};
}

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
    // Defaults are constants of the schema, not data, so they are part of the text.
    if (f.defaultValue)
        sql += " DEFAULT " + std::to_string(*f.defaultValue);
    // A schema cannot take a bound value; a text default is a literal with its quotes doubled.
    if (f.defaultText) {
        sql += " DEFAULT '";
        for (char c : *f.defaultText)
            sql += c == '\'' ? std::string("''") : std::string(1, c);
        sql += '\'';
    }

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

// Creates `path` empty, exclusively and private, for the engine to fill: the engine itself
// would follow a link planted there and give the file the umask's mode.
base::Result<void> createPrivateEmpty(const fs::path& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, base::kPrivateFileMode);
    if (fd < 0) {
        if (errno == EEXIST)
            return base::Error{base::errc::kAlreadyExists, "the file already exists: " + path.string()};
        return base::fileError({errno, std::generic_category()}, "cannot create " + path.string());
    }
    const bool ok = ::fchmod(fd, base::kPrivateFileMode) == 0;
    const int saved = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        return base::fileError({saved, std::generic_category()}, "cannot set the mode of " + path.string());
    }
    return {};
}

} // namespace

base::Result<void> removeSideFiles(const fs::path& dataFile)
{
    for (std::string_view suffix : kSideFileSuffixes) {
        std::error_code ec;
        fs::remove(sideFile(dataFile, suffix), ec);
        if (ec)
            return base::fileError(ec, "cannot delete " + sideFile(dataFile, suffix).string());
    }
    return {};
}

base::Result<void> removeForeignSideFiles(const fs::path& dataFile)
{
    for (std::string_view suffix : kSideFileSuffixes) {
        const fs::path side = sideFile(dataFile, suffix);
        struct stat st {};
        if (::lstat(side.c_str(), &st) != 0) {
            if (errno == ENOENT)
                continue;
            return base::fileError({errno, std::generic_category()}, "cannot read " + side.string());
        }
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            continue;
        // An empty folder goes too; one with files in it is the user's to clear.
        const int removed = S_ISDIR(st.st_mode) ? ::rmdir(side.c_str()) : ::unlink(side.c_str());
        if (removed != 0 && errno != ENOENT)
            return base::Error{base::errc::kFileAccess,
                               side.string() + " is not a file of Lumenar and cannot be removed ("
                                   + std::generic_category().message(errno) + ")"};
    }
    return {};
}

base::Result<void> copyDataFile(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    const fs::path log = sideFile(from, "-wal");
    if (fs::file_size(log, ec) > 0 && !ec)
        return base::Error{base::errc::kFileAccess,
                           "the latest changes of " + from.string() + " are not yet written into it: " + log.string()};
    if (auto r = removeSideFiles(to); !r)
        return r;
    return base::copyFileReplacing(from, to);
}

FieldDef fieldTypeFromDecl(std::string_view declType)
{
    const std::string d = base::toUpperAscii(declType);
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

base::Result<Database> Database::connect(const fs::path& path, std::string_view password, Connect how)
{
    // An empty key leaves SQLCipher writing and reading a plain, unencrypted file.
    if (password.empty())
        return base::Error{base::errc::kBadPassword, "the password is empty"};
    const bool creating = how != Connect::Open;
    if (how == Connect::CreateNew) {
        if (auto r = createPrivateEmpty(path); !r)
            return r.error();
    } else if (how == Connect::Open) {
        std::error_code ec;
        if (!fs::exists(path, ec) && !ec)
            return base::Error{base::errc::kFileNotFound, "could not find the file " + path.string()};
        if (auto r = removeForeignSideFiles(path); !r)
            return r.error();
    }

    // The file exists by now in every case, so the engine is never asked to create one.
    auto opened = Db::open(path.string(), OpenMode::ReadWrite);
    auto fail = [&](base::Error e) -> base::Result<Database> {
        // Only the file made here is removed; a caller's temp file is the caller's to remove.
        if (how == Connect::CreateNew) {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
        if (creating)
            (void)removeSideFiles(path);
        return e;
    };
    if (!opened)
        return fail(opened.error());
    auto db = std::make_shared<Db>(std::move(opened).value());
    Database database(db);
    auto failOpen = [&](base::Error e) -> base::Result<Database> {
        db.reset();
        database.close();
        return fail(std::move(e));
    };

    if (auto r = db->key(password); !r)
        return failOpen(r.error());
    // A copy that is just ending (its clean end still closing the file) lets go within a
    // moment: wait for it briefly rather than report the file as in use at once.
    db->setBusyTimeout(kBusyTimeoutMs);
    // Applies to this file and to any attached later (the target of an export).
    if (auto r = db->exec("PRAGMA locking_mode = EXCLUSIVE"); !r)
        return failOpen(r.error());
    // The first read is where SQLCipher notices a wrong key: it reports SQLITE_NOTADB.
    if (auto r = database.scalar("SELECT count(*) FROM sqlite_master"); !r)
        return failOpen(r.error());
    // A file the process may not write is opened read-only without complaint.
    if (db->isReadOnly())
        return failOpen(base::Error{base::errc::kPermissionDenied, "the file cannot be written: " + path.string()});
    // A commit then costs one flush of the log (a rollback journal costs the journal's, the
    // file's and the folder's). Set under the exclusive lock, the log's index stays in this
    // process's memory: no "-shm" file is made. A file the engine cannot switch keeps its
    // rollback journal, slower but as safe.
    if (auto r = db->exec("PRAGMA journal_mode = WAL"); !r)
        return failOpen(r.error());
    // Every commit is flushed before it returns: an accepted change survives a power cut.
    if (auto r = db->exec("PRAGMA synchronous = FULL"); !r)
        return failOpen(r.error());
    // In exclusive locking mode the lock taken by a write transaction is kept until the
    // connection closes, so nobody else can read or write the file meanwhile.
    if (auto r = db->exec("BEGIN EXCLUSIVE"); !r)
        return failOpen(r.error());
    if (auto r = db->exec("COMMIT"); !r)
        return failOpen(r.error());
    return database;
}

base::Result<Database> Database::create(const fs::path& path, std::string_view password)
{
    return connect(path, password, Connect::CreateNew);
}

base::Result<Database> Database::create(base::TempFile& file, std::string_view password)
{
    if (auto r = file.closeDescriptor(); !r)
        return r.error();
    return connect(file.path(), password, Connect::CreateInEmpty);
}

base::Result<Database> Database::open(const fs::path& path, std::string_view password)
{
    return connect(path, password, Connect::Open);
}

void Database::close()
{
    m_action.reset();
    m_db.reset();
}

void Database::limitStatementTime(std::optional<std::chrono::milliseconds> limit)
{
    if (m_db)
        m_db->limitStatementTime(limit);
}

namespace {

// The first word of a statement, in capitals.
std::string leadingKeyword(std::string_view sql)
{
    size_t begin = 0;
    while (begin < sql.size() && std::isspace(static_cast<unsigned char>(sql[begin])))
        ++begin;
    size_t end = begin;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end])))
        ++end;
    return base::toUpperAscii(sql.substr(begin, end - begin));
}

// Reads and row writes repeat, so they are kept prepared. Anything else runs once in a
// while and is compiled each time; a change of the schema or of the attached files drops
// what is kept first, since a kept statement must neither outlive what it refers to nor
// read a table's old columns.
enum class Reuse { Keep, Once, DropKept };

Reuse reuseOf(std::string_view sql)
{
    const std::string word = leadingKeyword(sql);
    if (word == "SELECT" || word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE"
        || word == "WITH")
        return Reuse::Keep;
    if (word == "CREATE" || word == "DROP" || word == "ALTER" || word == "ATTACH" || word == "DETACH")
        return Reuse::DropKept;
    return Reuse::Once;
}

} // namespace

base::Result<CachedStmt> Database::prepareBound(std::string_view sql, const Values& params)
{
    if (!m_db)
        return closedError();
    const Reuse reuse = reuseOf(sql);
    if (reuse == Reuse::DropKept)
        m_db->dropCachedStatements();
    auto stmt = reuse == Reuse::Keep ? m_db->cached(sql) : CachedStmt::prepareOwn(*m_db, sql);
    if (!stmt)
        return stmt.error();
    if (auto r = (*stmt)->bindAll(params); !r)
        return r.error();
    return stmt;
}

void Database::joinAction()
{
    if (m_actionDepth > 0 && !m_action && m_db)
        m_action = std::make_unique<Txn>(m_db, "SAVEPOINT " + std::string(Txn::kSavepoint));
}

base::Result<void> Database::endAction()
{
    if (m_actionDepth > 0)
        --m_actionDepth;
    if (m_actionDepth > 0 || !m_action)
        return {};
    const std::unique_ptr<Txn> action = std::move(m_action);
    return action->commit();
}

base::Result<void> Database::commitAction()
{
    if (!m_action)
        return {};
    const std::unique_ptr<Txn> action = std::move(m_action);
    return action->commit();
}

void Database::reopenAs(Database&& opened)
{
    const int depth = m_actionDepth;
    *this = std::move(opened);
    m_actionDepth = depth;
}

base::Result<void> Database::execute(std::string_view sql, const Values& params)
{
    joinAction();
    auto stmt = prepareBound(sql, params);
    if (!stmt)
        return stmt.error();
    return (*stmt)->run();
}

base::Result<std::vector<Values>> Database::query(std::string_view sql, const Values& params)
{
    auto stmt = prepareBound(sql, params);
    if (!stmt)
        return stmt.error();
    std::vector<Values> rows;
    for (;;) {
        auto more = (*stmt)->step();
        if (!more)
            return more.error();
        if (!*more)
            break;
        // Read after the step: a kept statement compiles itself again there when the schema
        // changed, and its columns may have changed with it.
        const int n = (*stmt)->columnCount();
        Values row;
        row.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            row.push_back((*stmt)->column(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

base::Result<Value> Database::scalar(std::string_view sql, const Values& params)
{
    auto stmt = prepareBound(sql, params);
    if (!stmt)
        return stmt.error();
    auto row = (*stmt)->step();
    if (!row)
        return row.error();
    if (!*row || (*stmt)->columnCount() == 0)
        return Value{};
    return (*stmt)->column(0);
}

base::Result<void> Database::createTable(std::string_view table, const std::vector<FieldDef>& fields)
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

base::Result<void> Database::addField(std::string_view table, const FieldDef& field)
{
    return execute("ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " + columnSql(field));
}

base::Result<std::vector<std::string>> Database::fieldNames(std::string_view table)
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

base::Result<void> Database::createView(std::string_view name, std::string_view selectSql)
{
    return execute("CREATE VIEW " + quoteIdentifier(name) + " AS " + std::string(selectSql));
}

base::Result<void> Database::dropView(std::string_view name)
{
    return execute("DROP VIEW IF EXISTS " + quoteIdentifier(name));
}

base::Result<bool> Database::viewExists(std::string_view name)
{
    auto n = scalar("SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE",
                    {std::string(name)});
    if (!n)
        return n.error();
    return toInt(*n) > 0;
}

Txn Database::transaction()
{
    joinAction();
    return Txn(m_db, "SAVEPOINT " + std::string(Txn::kSavepoint));
}

base::Result<void> Database::checkpoint()
{
    // One row: whether the log could not be written back whole (1), the frames in the log
    // and the frames written back; -1 for both when the file has no log.
    auto row = query("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!row)
        return row.error();
    if (row->empty() || row->front().empty() || toInt(row->front()[0]) != 0)
        return base::Error{base::errc::kLocked, "the log of the data file could not be written back into it"};
    return {};
}

base::Result<std::vector<std::string>> Database::integrityCheck()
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
base::Result<void> reindexedExport(Database& source)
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

base::Result<base::TempFile> Database::exportTo(Database& source, const fs::path& target, unsigned mode,
                                                std::string_view password)
{
    // Written back first, the log leaves nothing behind to be replayed onto the export when
    // it replaces its source; a log that cannot be written back stops the export instead.
    if (auto r = source.checkpoint(); !r)
        return r.error();
    auto tmp = base::TempFile::create(target, mode);
    if (!tmp)
        return tmp.error();
    // The engine writes the file by name from here on; see closeDescriptor.
    if (auto r = tmp->closeDescriptor(); !r)
        return r.error();
    auto fail = [&](base::Error e) -> base::Result<base::TempFile> {
        (void)removeSideFiles(tmp->path());
        return e;
    };
    // Both the path and the key are values, so both are bound; SQLCipher takes the key's
    // bytes as given, like sqlite3_key. ATTACH opens with the main connection's flags,
    // which never include "create": it fills the empty temp file.
    if (auto r =
            source.execute("ATTACH DATABASE ?1 AS compacted KEY ?2", {tmp->path().string(), std::string(password)});
        !r)
        return fail(r.error());
    base::Result<void> done = reindexedExport(source);
    auto detached = source.execute("DETACH DATABASE compacted");
    if (!done)
        return fail(done.error());
    if (!detached)
        return fail(detached.error());
    // The attached target keeps a rollback journal, left in place under the exclusive lock.
    (void)removeSideFiles(tmp->path());
    base::faultPoint("data-written", target);
    return std::move(tmp).value();
}

base::Result<void> Database::compact(const fs::path& source, const fs::path& target, std::string_view password)
{
    const unsigned mode = base::privateModeFor(target);
    auto db = open(source, password);
    if (!db)
        return db.error();
    auto tmp = exportTo(*db, target, mode, password);
    if (!tmp)
        return tmp.error();
    // The source must be released before the export may replace it (target == source).
    db->close();
    if (auto r = removeSideFiles(target); !r)
        return r;
    return tmp->commit();
}

base::Result<bool> Database::repair(const fs::path& path, std::string_view password)
{
    const unsigned mode = base::privateModeFor(path);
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
    auto tmp = exportTo(*db, path, mode, password);
    if (!tmp)
        return tmp.error();
    db->close();
    if (auto r = removeSideFiles(path); !r)
        return r.error();
    if (auto r = tmp->commit(); !r)
        return r.error();
    return true;
}

} // namespace lumenar::store
