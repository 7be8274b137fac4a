// Owning wrappers over the engine's connection, statement and transaction. Callers see
// no engine header; a failure comes back as a base::Error carrying the engine's message.
#pragma once

#include "base/Result.h"
#include "store/Value.h"

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace lumenar::store {

class CachedStmt;

enum class OpenMode {
    ReadWrite,       // the file must exist
    ReadWriteCreate, // creates an empty file when missing
};

// One connection. Move-only; the destructor closes it.
class Db {
public:
    // Opens the connection with extended result codes on. Does not key it.
    static base::Result<Db> open(const std::string& path, OpenMode mode);

    Db(Db&& other) noexcept;
    Db& operator=(Db&& other) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    // Sets the encryption key: the password's bytes as they are, never SQL text.
    base::Result<void> key(std::string_view password);

    // Runs one statement without parameters, discarding any rows.
    base::Result<void> exec(std::string_view sql);

    // The rowid of the last row this connection inserted; 0 when it inserted none.
    std::int64_t lastInsertRowid() const;

    // True when the engine opened the main file read-only (the process may not write it,
    // which the engine accepts without an error at open).
    bool isReadOnly() const;
    // How long a statement waits for a lock another connection holds before it reports
    // the file as locked.
    void setBusyTimeout(int milliseconds);
    // From now on a statement still running this long after its first step is stopped and
    // fails with kCorrupt: the data file's tables are small, so only a stored query that
    // never ends (written behind the program's back) runs that long. nullopt: no limit.
    void limitStatementTime(std::optional<std::chrono::milliseconds> limit);

    // The error for a result code just returned on this connection, with its message.
    base::Error error(int resultCode) const;

    // The statement for `sql`, prepared at its first use and kept for the life of the
    // connection: compiling costs more than running the small statements of the data file.
    // While a caller still holds the one kept, a second caller gets one of its own. A
    // failure to prepare reports as Stmt::prepare does and keeps nothing.
    base::Result<CachedStmt> cached(std::string_view sql);
    // Finalises every statement kept, for a change of the schema or of the attached files
    // that none of them may outlive. One still lent out is finalised when it comes back.
    void dropCachedStatements();
    // At most this many are kept; the one used longest ago goes first.
    static constexpr size_t kMaxCachedStatements = 200;

private:
    friend class Stmt;
    friend class CachedStmt;
    struct CacheEntry;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Kept statements, least recently used first, and found by their text.
    struct Cache {
        std::list<std::shared_ptr<CacheEntry>> order;
        std::unordered_map<std::string, std::list<std::shared_ptr<CacheEntry>>::iterator, TextHash, std::equal_to<>>
            bySql;
    };
    // What the engine's progress callback looks at; on the heap, so that its address stays
    // the same when the Db moves.
    struct Watch {
        std::optional<std::chrono::milliseconds> limit;
        // The running step's statement must end by then; the callback stops it after that.
        std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
        bool stopped = false;
    };
    explicit Db(sqlite3* db)
        : m_db(db)
        , m_watch(std::make_unique<Watch>())
    {
    }
    sqlite3* m_db = nullptr;
    std::unique_ptr<Watch> m_watch;
    Cache m_cache;
};

// One prepared statement. Must not outlive its Db. Text that holds a second statement is
// refused at prepare, so a value pasted by mistake cannot smuggle one in.
class Stmt {
public:
    static base::Result<Stmt> prepare(const Db& db, std::string_view sql);

    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&& other) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();

    // Binds are 1-based, as the engine counts ?1, ?2, ...
    base::Result<void> bindText(int index, std::string_view text);
    base::Result<void> bindInt(int index, std::int64_t value);
    base::Result<void> bindDouble(int index, double value);
    base::Result<void> bindNull(int index);
    base::Result<void> bind(int index, const Value& value);
    // Binds params[0] to ?1, params[1] to ?2, ...
    base::Result<void> bindAll(const Values& params);

    // true when a row is ready, false when the statement has finished.
    base::Result<bool> step();
    // Steps to the end, ignoring rows.
    base::Result<void> run();
    // Ready to step again; bindings are kept.
    void reset();
    // Every parameter back to Null.
    void clearBindings();

    // Column access is 0-based and valid while step() last returned true.
    int columnCount() const;
    std::string columnName(int col) const;
    Value column(int col) const;
    std::int64_t columnInt(int col) const;
    double columnDouble(int col) const;
    std::string columnText(int col) const;
    bool columnIsNull(int col) const;

private:
    Stmt(sqlite3* db, sqlite3_stmt* stmt, Db::Watch* watch)
        : m_db(db)
        , m_stmt(stmt)
        , m_watch(watch)
    {
    }
    base::Error error(int resultCode) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    Db::Watch* m_watch = nullptr;
    // Set at the first step after prepare or reset while a time limit is on.
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
};

// A statement lent by Db::cached. When the lease ends the statement is reset and its
// bindings cleared, so that none stays active holding a read of the file (which would keep
// a checkpoint from completing), and it is ready for the next caller.
class CachedStmt {
public:
    CachedStmt(CachedStmt&& other) noexcept;
    CachedStmt& operator=(CachedStmt&&) = delete;
    CachedStmt(const CachedStmt&) = delete;
    CachedStmt& operator=(const CachedStmt&) = delete;
    ~CachedStmt();

    // A statement not kept: prepared now and finalised when the lease ends.
    static base::Result<CachedStmt> prepareOwn(const Db& db, std::string_view sql);

    Stmt& operator*() { return *m_stmt; }
    Stmt* operator->() { return m_stmt; }

private:
    friend class Db;
    explicit CachedStmt(std::shared_ptr<Db::CacheEntry> entry);
    explicit CachedStmt(Stmt own);

    std::shared_ptr<Db::CacheEntry> m_entry; // null for a statement of the caller's own
    std::optional<Stmt> m_own;
    Stmt* m_stmt = nullptr;
};

// BEGIN in the constructor; ROLLBACK in the destructor unless commit() succeeded.
//
// The transaction holds only a weak link to its connection, so it may outlive it: closing
// the connection while a transaction is open rolls that transaction back (the engine does so
// when the connection closes), and the transaction is then spent: commit() reports
// kObjectClosed and the destructor does nothing. Closing is never refused, because shut-down
// and the data utilities must be able to release the file whatever a caller left open.
class Txn {
public:
    // The savepoint a nestable transaction opens: one that starts inside another becomes
    // part of it, so a user action's steps commit together.
    static constexpr std::string_view kSavepoint = "lumenar_txn";

    // A null or expired db (a closed database): commit() then reports kObjectClosed.
    // beginSql "SAVEPOINT ..." (kSavepoint) makes the transaction nestable.
    explicit Txn(std::weak_ptr<Db> db, std::string_view beginSql = "BEGIN");
    Txn(Txn&& other) noexcept;
    Txn(const Txn&) = delete;
    Txn& operator=(const Txn&) = delete;
    Txn& operator=(Txn&&) = delete;
    ~Txn();

    // Reports a failed BEGIN here, so a caller checks one place.
    base::Result<void> commit();

private:
    std::weak_ptr<Db> m_db;
    bool m_active = false;
    bool m_savepoint = false;
    std::optional<base::Error> m_beginError;
};

// Wraps a name in double quotes for use as an identifier, doubling any quote inside it.
// For table, field and view names only; values are always bound.
std::string quoteIdentifier(std::string_view name);

// Test builds only (CMake option LUMENAR_TEST_HOOKS): every commit of every connection this
// process opens is counted, a statement that commits by itself included, and one of them
// can be made the process's last, so that a test can show that a crash at any commit of a
// user action leaves the file as it was before the action or as it is after it. In other
// builds nothing is counted and nothing is killed.
enum class CommitKill { Before, After };
// The commits counted so far.
std::int64_t commitCount();
// Kills the process with SIGKILL at the `nth` commit from now: Before, as the engine begins
// it, before any of it reaches the data file; After, once the engine has completed it.
void killAtCommit(std::int64_t nth, CommitKill when);
// Test builds only: the statements compiled so far by every connection of this process
// (0 in other builds), so that a test can tell a statement kept prepared from one compiled
// again.
std::int64_t prepareCount();

} // namespace lumenar::store
