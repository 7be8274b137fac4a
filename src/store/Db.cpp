#include "store/Db.h"

#include "store/EngineError.h"
#include "store/Sqlite.h"

#include <utility>

#ifdef LUMENAR_TEST_HOOKS
#include <csignal>
#endif

namespace lumenar::store {

namespace {

#ifdef LUMENAR_TEST_HOOKS
// See killAtCommit. The engine calls onCommit as a commit begins; the step that ran it
// then looks whether it must die now that the commit is complete.
struct CommitWatch {
    std::int64_t count = 0;
    std::int64_t killAt = 0;
    CommitKill when = CommitKill::Before;
    bool killAfterStep = false;
};
CommitWatch g_commits;
std::int64_t g_prepares = 0;

int onCommit(void*)
{
    // The count goes up before the comparison, so the first commit is number 1 and a killAt of 0
    // never matches.
    if (++g_commits.count == g_commits.killAt) {
        if (g_commits.when == CommitKill::Before)
            ::raise(SIGKILL);
        g_commits.killAfterStep = true;
    }
    // Zero lets the commit go on; any other answer would make the engine turn it into a rollback.
    return 0;
}

void afterStep(sqlite3* db)
{
    // Autocommit is off while an explicit transaction is open, so this waits until the COMMIT or
    // the outermost RELEASE has really ended it.
    if (g_commits.killAfterStep && sqlite3_get_autocommit(db))
        ::raise(SIGKILL);
}
#endif

base::Error errorFrom(sqlite3* db, int rc)
{
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {errorNumberForResultCode(rc), std::move(msg)};
}

// How many engine instructions run between two looks at the clock: often enough to stop
// within a few milliseconds of the deadline, rarely enough to cost nothing.
constexpr int kInstructionsPerLook = 1000;

} // namespace

// ---- Db ----

base::Result<Db> Db::open(const std::string& path, OpenMode mode)
{
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::ReadWriteCreate)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Db db(raw); // closes the handle on every path, failed opens included
    if (rc != SQLITE_OK)
        return errorFrom(raw, rc);
    sqlite3_extended_result_codes(raw, 1);
#ifdef LUMENAR_TEST_HOOKS
    sqlite3_commit_hook(raw, onCommit, nullptr);
#endif
    return db;
}

struct Db::CacheEntry {
    std::string sql;
    Stmt stmt;
    bool lent = false;
};

Db::Db(Db&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_watch(std::move(other.m_watch))
    , m_cache(std::move(other.m_cache))
{
    other.m_cache = {};
}

Db& Db::operator=(Db&& other) noexcept
{
    if (this != &other) {
        // The connection closes only once no statement of it is left.
        dropCachedStatements();
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
        m_watch = std::move(other.m_watch);
        m_cache = std::move(other.m_cache);
        other.m_cache = {};
    }
    return *this;
}

Db::~Db()
{
    dropCachedStatements();
    if (m_db)
        sqlite3_close_v2(m_db);
}

base::Result<CachedStmt> Db::cached(std::string_view sql)
{
    if (auto found = m_cache.bySql.find(sql); found != m_cache.bySql.end()) {
        auto it = found->second;
        // A caller still stepping the kept one (a loop that runs the same text inside)
        // must not see it reset or rebound under it.
        if ((*it)->lent)
            return CachedStmt::prepareOwn(*this, sql);
        m_cache.order.splice(m_cache.order.end(), m_cache.order, it);
        return CachedStmt(*it);
    }
    auto stmt = Stmt::prepare(*this, sql);
    if (!stmt)
        return stmt.error();
    auto entry = std::make_shared<CacheEntry>(CacheEntry{std::string(sql), std::move(stmt).value()});
    if (m_cache.order.size() >= kMaxCachedStatements) {
        // Text built with varying values would otherwise grow the cache without end.
        m_cache.bySql.erase(m_cache.order.front()->sql);
        m_cache.order.pop_front();
    }
    m_cache.order.push_back(entry);
    m_cache.bySql.emplace(entry->sql, std::prev(m_cache.order.end()));
    return CachedStmt(std::move(entry));
}

void Db::dropCachedStatements()
{
    m_cache.bySql.clear();
    m_cache.order.clear();
}

// ---- CachedStmt ----

CachedStmt::CachedStmt(std::shared_ptr<Db::CacheEntry> entry)
    : m_entry(std::move(entry))
    , m_stmt(&m_entry->stmt)
{
    m_entry->lent = true;
}

CachedStmt::CachedStmt(Stmt own)
    : m_own(std::move(own))
    , m_stmt(&*m_own)
{
}

base::Result<CachedStmt> CachedStmt::prepareOwn(const Db& db, std::string_view sql)
{
    auto own = Stmt::prepare(db, sql);
    if (!own)
        return own.error();
    return CachedStmt(std::move(own).value());
}

CachedStmt::CachedStmt(CachedStmt&& other) noexcept
    : m_entry(std::move(other.m_entry))
    , m_own(std::move(other.m_own))
    , m_stmt(m_entry     ? &m_entry->stmt
                 : m_own ? &*m_own
                         : nullptr)
{
    other.m_own.reset();
    other.m_stmt = nullptr;
}

CachedStmt::~CachedStmt()
{
    if (!m_entry)
        return;
    m_entry->stmt.reset();
    m_entry->stmt.clearBindings();
    m_entry->lent = false;
}

base::Result<void> Db::key(std::string_view password)
{
    int rc = sqlite3_key(m_db, password.data(), static_cast<int>(password.size()));
    if (rc != SQLITE_OK)
        return error(rc);
    return {};
}

base::Result<void> Db::exec(std::string_view sql)
{
    auto stmt = Stmt::prepare(*this, sql);
    if (!stmt)
        return stmt.error();
    return stmt->run();
}

std::int64_t Db::lastInsertRowid() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool Db::isReadOnly() const
{
    // The engine answers -1 for an unknown database name, so only an exact 1 counts as read-only.
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void Db::setBusyTimeout(int milliseconds)
{
    // Zero or less turns waiting off, and a lock is then reported at once.
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void Db::limitStatementTime(std::optional<std::chrono::milliseconds> limit)
{
    if (!m_db)
        return;
    // Only the length is stored here; step() works out the deadline. A statement already under way
    // with a deadline keeps the one it has.
    m_watch->limit = limit;
    if (!limit) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    // A non-zero answer makes the engine stop the statement with SQLITE_INTERRUPT.
    sqlite3_progress_handler(
        m_db, kInstructionsPerLook,
        [](void* arg) {
            // Runs inside sqlite3_step on the calling thread. The stopped flag lets step() tell
            // this interruption from one with another cause.
            auto* watch = static_cast<Watch*>(arg);
            if (std::chrono::steady_clock::now() < watch->deadline)
                return 0;
            watch->stopped = true;
            return 1;
        },
        m_watch.get());
}

base::Error Db::error(int resultCode) const
{
    return errorFrom(m_db, resultCode);
}

// ---- Stmt ----

base::Result<Stmt> Stmt::prepare(const Db& db, std::string_view sql)
{
    sqlite3* h = db.m_db;
    if (!h)
        return base::Error{base::errc::kObjectClosed, "the database is closed"};
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(h, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
#ifdef LUMENAR_TEST_HOOKS
    ++g_prepares;
#endif
    Stmt stmt(h, raw, db.m_watch.get());
    if (rc != SQLITE_OK)
        return errorFrom(h, rc);
    if (!raw)
        return base::Error{base::errc::kEngine, "no statement in the SQL text"};

    // Whatever follows the first statement may only be blanks, semicolons or comments:
    // preparing it must yield no statement.
    const char* end = sql.data() + sql.size();
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* nextTail = nullptr;
        rc = sqlite3_prepare_v2(h, tail, static_cast<int>(end - tail), &next, &nextTail);
        if (next) {
            sqlite3_finalize(next);
            return base::Error{base::errc::kEngine, "more than one statement in the SQL text"};
        }
        if (rc != SQLITE_OK)
            return base::Error{base::errc::kEngine, "more than one statement in the SQL text"};
        if (nextTail == tail)
            break;
        tail = nextTail;
    }
    return stmt;
}

// The deadline moves along, so moving a half-read query does not give it fresh time.
Stmt::Stmt(Stmt&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_watch(other.m_watch)
    , m_deadline(other.m_deadline)
{
}

Stmt& Stmt::operator=(Stmt&& other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_watch = other.m_watch;
        m_deadline = other.m_deadline;
    }
    return *this;
}

Stmt::~Stmt()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

base::Error Stmt::error(int resultCode) const
{
    return errorFrom(m_db, resultCode);
}

base::Result<void> Stmt::bindText(int index, std::string_view text)
{
    int rc = sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        return error(rc);
    return {};
}

base::Result<void> Stmt::bindInt(int index, std::int64_t value)
{
    int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        return error(rc);
    return {};
}

base::Result<void> Stmt::bindDouble(int index, double value)
{
    int rc = sqlite3_bind_double(m_stmt, index, value);
    if (rc != SQLITE_OK)
        return error(rc);
    return {};
}

base::Result<void> Stmt::bindNull(int index)
{
    int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK)
        return error(rc);
    return {};
}

base::Result<void> Stmt::bind(int index, const Value& value)
{
    if (auto* s = std::get_if<std::string>(&value))
        return bindText(index, *s);
    if (auto* i = std::get_if<std::int64_t>(&value))
        return bindInt(index, *i);
    if (auto* d = std::get_if<double>(&value))
        return bindDouble(index, *d);
    return bindNull(index);
}

base::Result<void> Stmt::bindAll(const Values& params)
{
    for (size_t i = 0; i < params.size(); ++i) {
        if (auto r = bind(static_cast<int>(i) + 1, params[i]); !r)
            return r;
    }
    return {};
}

base::Result<bool> Stmt::step()
{
    // The time counts from the statement's first step, so that a query handing out rows
    // for ever is stopped as surely as one that never hands out the first.
    const bool limited = m_watch && m_watch->limit;
    if (limited) {
        if (!m_deadline)
            m_deadline = std::chrono::steady_clock::now() + *m_watch->limit;
        m_watch->deadline = *m_deadline;
        m_watch->stopped = false;
    }
    int rc = sqlite3_step(m_stmt);
#ifdef LUMENAR_TEST_HOOKS
    afterStep(m_db);
#endif
    // Other statements, and this one's next step, set their own deadline.
    const bool stopped = limited && std::exchange(m_watch->stopped, false);
    if (limited)
        m_watch->deadline = std::chrono::steady_clock::time_point::max();
    if (rc == SQLITE_ROW)
        return true;
    m_deadline.reset();
    if (rc == SQLITE_DONE)
        return false;
    base::Error e = error(rc);
    if (stopped && (rc & 0xff) == SQLITE_INTERRUPT)
        e = {base::errc::kCorrupt,
             "a statement ran longer than " + std::to_string(m_watch->limit->count())
                 + " ms and was stopped: " + e.message};
    // A failed step leaves the statement needing a reset before its next use.
    sqlite3_reset(m_stmt);
    return e;
}

base::Result<void> Stmt::run()
{
    for (;;) {
        auto r = step();
        if (!r)
            return r.error();
        if (!*r)
            return {};
    }
}

void Stmt::reset()
{
    sqlite3_reset(m_stmt);
    m_deadline.reset();
}

void Stmt::clearBindings()
{
    sqlite3_clear_bindings(m_stmt);
}

int Stmt::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

std::string Stmt::columnName(int col) const
{
    const char* s = sqlite3_column_name(m_stmt, col);
    return s ? s : "";
}

Value Stmt::column(int col) const
{
    // The type is asked before any read, because a conversion by the engine makes it undefined.
    // Blobs take the default branch and come back as their raw bytes in a string.
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, col);
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, col);
    case SQLITE_NULL:
        return std::monostate{};
    default:
        return columnText(col);
    }
}

std::int64_t Stmt::columnInt(int col) const
{
    // The engine converts other types: NULL gives 0 and the text "12abc" gives 12.
    return sqlite3_column_int64(m_stmt, col);
}

double Stmt::columnDouble(int col) const
{
    return sqlite3_column_double(m_stmt, col);
}

std::string Stmt::columnText(int col) const
{
    // The text is fetched before its length, since this call may convert the value: the integer 42
    // becomes "42" and the length is then 2. NULL gives an empty string, which only columnIsNull()
    // tells from empty text.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    int n = sqlite3_column_bytes(m_stmt, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

bool Stmt::columnIsNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

// ---- Txn ----

namespace {

base::Error closedError()
{
    return {base::errc::kObjectClosed, "the database is closed"};
}

// Every user action opens and ends a transaction with the same few texts: kept prepared.
base::Result<void> runKept(Db& db, std::string_view sql)
{
    auto stmt = db.cached(sql);
    if (!stmt)
        return stmt.error();
    return (*stmt)->run();
}

} // namespace

Txn::Txn(std::weak_ptr<Db> db, std::string_view beginSql)
    : m_db(std::move(db))
    , m_savepoint(beginSql.starts_with("SAVEPOINT"))
{
    auto conn = m_db.lock();
    if (!conn) {
        m_beginError = closedError();
        return;
    }
    if (auto r = runKept(*conn, beginSql); !r)
        m_beginError = r.error();
    else
        m_active = true;
}

Txn::Txn(Txn&& other) noexcept
    : m_db(std::move(other.m_db))
    , m_active(std::exchange(other.m_active, false))
    , m_savepoint(other.m_savepoint)
    , m_beginError(std::move(other.m_beginError))
{
}

Txn::~Txn()
{
    // An expired link means the connection closed, which already rolled the work back.
    if (!m_active)
        return;
    auto conn = m_db.lock();
    if (!conn)
        return;
    // Nothing is left to report to in a destructor: a rollback that fails leaves the
    // transaction to the engine, which rolls it back when the connection closes.
    if (m_savepoint) {
        if (runKept(*conn, "ROLLBACK TO " + std::string(kSavepoint)))
            (void)runKept(*conn, "RELEASE " + std::string(kSavepoint));
    } else {
        (void)runKept(*conn, "ROLLBACK");
    }
}

base::Result<void> Txn::commit()
{
    if (m_beginError)
        return *m_beginError;
    if (!m_active)
        return base::Error{base::errc::kEngine, "the transaction has already ended"};
    auto conn = m_db.lock();
    if (!conn) {
        m_active = false;
        return closedError();
    }
    // The outermost savepoint's release commits; a nested one's joins the work of the
    // transaction around it, which commits or rolls back as one.
    auto r = runKept(*conn, m_savepoint ? "RELEASE " + std::string(kSavepoint) : std::string("COMMIT"));
    if (r)
        m_active = false;
    return r;
}

std::int64_t commitCount()
{
#ifdef LUMENAR_TEST_HOOKS
    return g_commits.count;
#else
    return 0;
#endif
}

void killAtCommit([[maybe_unused]] std::int64_t nth, [[maybe_unused]] CommitKill when)
{
#ifdef LUMENAR_TEST_HOOKS
    // With 3 commits counted, an nth of 2 sets killAt to 5, the second commit from now.
    g_commits.killAt = g_commits.count + nth;
    g_commits.when = when;
#endif
}

std::int64_t prepareCount()
{
#ifdef LUMENAR_TEST_HOOKS
    return g_prepares;
#else
    return 0;
#endif
}

std::string quoteIdentifier(std::string_view name)
{
    // The name a"b becomes "a""b" with its outer quotes.
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

} // namespace lumenar::store
