// The data file: one encrypted SQLCipher database opened exclusively, its tables and
// views, and the whole-file operations (integrity check, repair, compaction). No Qt.
#pragma once

#include "base/FileCopy.h"
#include "base/Result.h"
#include "store/Db.h"
#include "store/Value.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar::store {

// The field types of the data file. In the file each type has its own declared type
// (VARCHAR(n), SMALLINT, INTEGER, FLOAT, CURRENCY) and CHECK constraints, so a text longer
// than its size, an integer out of range or a value of the wrong kind is refused by the
// file itself (error kFieldTooSmall), whoever writes it.
enum class FieldType {
    Text,     // up to `size` characters, compared without regard to case
    Int16,    // -32768 .. 32767
    Int32,    // -2147483648 .. 2147483647
    Single,   // a 4-byte float, stored as REAL
    Currency, // a whole count of ten-thousandths (1.2345 is 12345)
};

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0; // characters, for Text only
    // A constant default; fields without one read as Null until written.
    std::optional<std::int64_t> defaultValue;
    // The default of a text field, written into the schema as a quoted literal.
    std::optional<std::string> defaultText;
    // The largest magnitude of a number the program can work with, where that is less than
    // the type allows (in ten-thousandths for currency). Not part of the file's own rules:
    // start-up sets a larger value back to the default (resetOddValues).
    std::optional<double> largest;
    // The smallest number the program can work with, where that is more than the type
    // allows: 0 for the counts, prices, rates and labor, which the entry fields never make
    // negative. Set back like a value above `largest`.
    std::optional<double> lowest;
};

// The field type a declared column type stands for; Text with size 0 when unknown.
FieldDef fieldTypeFromDecl(std::string_view declType);

// The files the engine keeps beside a data file, named by the data file's name and a
// suffix: the write-ahead log ("-wal"), which holds the latest commits until they are
// written back into the file; its shared index ("-shm"), never made while the file is
// opened exclusively; and the rollback journal ("-journal") of an attached export target
// or of a file last written by an older build. They belong to that one file: a log left
// beside a file that then takes the place of another would be replayed onto it.
inline constexpr std::string_view kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};
// Those of them that hold committed or half-done work of the file: a copy of a closed
// file as it is keeps them with it.
inline constexpr std::string_view kLogSuffixes[] = {"-wal", "-journal"};

inline std::filesystem::path sideFile(const std::filesystem::path& dataFile, std::string_view suffix)
{
    return std::filesystem::path(dataFile.string() + std::string(suffix));
}

// Removes the side files of the closed file `dataFile`; fails when one that is there cannot
// be removed.
base::Result<void> removeSideFiles(const std::filesystem::path& dataFile);

// Clears the side-file names of `dataFile` of anything that is not a regular file of this
// user. The engine opens those files by name, through a symbolic link and creating what is
// missing, so a link planted at "-wal" would have the log written into whatever it names,
// and emptied at the clean end. Only the name is removed, never what a link points at; a
// log of this user's is kept, as it may hold the last commits of a killed run. Fails with
// kFileAccess, the message naming the path and why, when one cannot be removed (a folder
// with files in it).
base::Result<void> removeForeignSideFiles(const std::filesystem::path& dataFile);

// Copies the closed data file `from` over `to` (base::copyFileReplacing), after removing the
// side files of `to`, so that no log of the file replaced is replayed onto the copy. Fails
// with kFileAccess, copying nothing, while `from` has a write-ahead log that is not empty:
// its latest commits would be missing from the copy (see Database::checkpoint).
base::Result<void> copyDataFile(const std::filesystem::path& from, const std::filesystem::path& to);

class Database {
public:
    // Creates a new encrypted file protected by `password` and returns it open, locked
    // like open(). The file is created exclusively with mode 0600. Fails with
    // kAlreadyExists when the file exists (a symbolic link included), kBadPassword for an
    // empty password (the engine would then write the file unencrypted).
    static base::Result<Database> create(const std::filesystem::path& path, std::string_view password);
    // The same in a temp file just created and still empty, which keeps its mode; the
    // caller commits it over its target once the database is closed.
    static base::Result<Database> create(base::TempFile& file, std::string_view password);

    // Opens an existing file read-write and exclusively (removeForeignSideFiles first):
    // while it stays open, another
    // connection or program fails to open it with kLocked (3051). A wrong password or a
    // file that is not a database gives kNotADatabase, a damaged one kCorrupt, a missing
    // file kFileNotFound, a file that cannot be written kPermissionDenied.
    //
    // Every file is used with a write-ahead log ("-wal" beside it, private like the file):
    // a commit appends to the log and flushes it once, and is as durable as with a rollback
    // journal. A log that an earlier process left (it was killed) is replayed here, so its
    // commits are kept. Closing writes the log back into the file and removes it.
    static base::Result<Database> open(const std::filesystem::path& path, std::string_view password);

    Database() = default;
    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() = default;

    bool isOpen() const { return m_db != nullptr; }
    // See Db::limitStatementTime: a statement running longer fails with kCorrupt.
    void limitStatementTime(std::optional<std::chrono::milliseconds> limit);
    // Releases the file. An open transaction is rolled back (see Txn) and then reports
    // kObjectClosed.
    void close();

    // Runs one statement; params bind to ?1, ?2, ...
    base::Result<void> execute(std::string_view sql, const Values& params = {});
    // All rows of one statement.
    base::Result<std::vector<Values>> query(std::string_view sql, const Values& params = {});
    // The first column of the first row; Null when there is no row.
    base::Result<Value> scalar(std::string_view sql, const Values& params = {});

    base::Result<void> createTable(std::string_view table, const std::vector<FieldDef>& fields);
    // Appends a field to an existing table; existing rows read its default.
    base::Result<void> addField(std::string_view table, const FieldDef& field);
    // Field names of a table (or view) in their order.
    base::Result<std::vector<std::string>> fieldNames(std::string_view table);

    // A stored query kept in the file until dropped. selectSql is SQL text written by the
    // program; a view takes no parameters.
    base::Result<void> createView(std::string_view name, std::string_view selectSql);
    // Dropping a view that does not exist succeeds.
    base::Result<void> dropView(std::string_view name);
    base::Result<bool> viewExists(std::string_view name);

    // Begins now (inside a transaction already open: a part of it); rolls back at the end of
    // the returned object's life unless committed.
    Txn transaction();

    // Groups every write until the matching endAction() into one transaction, begun at the
    // first write: a user action reaches the file whole or not at all, with one commit.
    // Actions nest; an action that writes nothing costs nothing.
    void beginAction() { ++m_actionDepth; }
    // Commits the action's writes when the outermost action ends; its failure rolls them
    // back and is returned.
    base::Result<void> endAction();
    // Commits the writes of the action under way so far and lets the action go on: its
    // later writes begin a new transaction. Lets an action close the file (close() would
    // roll them back) without losing what it wrote before.
    base::Result<void> commitAction();

    // Takes `opened` in place of this database, which is closed: whoever holds this object
    // goes on with the file opened again, and an action under way goes on in it.
    void reopenAs(Database&& opened);

    // Writes every commit the log holds back into the file and empties the log, so that a
    // copy of the file alone holds all of it. Fails when the engine cannot do it whole: a
    // transaction or a statement still open on this database, a write error.
    base::Result<void> checkpoint();

    // The problems PRAGMA integrity_check finds; empty when the file is sound.
    base::Result<std::vector<std::string>> integrityCheck();

    // Checks the closed file at `path` and, when the check finds problems, rebuilds it by
    // exporting every table, index and view into a fresh file (a base::TempFile with the mode of
    // `path`, at most 0600) that then replaces it. Returns whether it rebuilt the file.
    static base::Result<bool> repair(const std::filesystem::path& path, std::string_view password);

    // Exports the closed file `source` into a new file `target` with the same password and
    // encryption, written to a base::TempFile (mode base::privateModeFor(target)) and renamed
    // over `target` only when complete and flushed. `target` may be `source`. On failure
    // `target` is left as it was. The source's log is written back first; when it cannot
    // be, nothing is exported.
    static base::Result<void> compact(const std::filesystem::path& source, const std::filesystem::path& target,
                                      std::string_view password);

private:
    explicit Database(std::shared_ptr<Db> db)
        : m_db(std::move(db))
    {
    }
    enum class Connect { Open, CreateNew, CreateInEmpty };
    static base::Result<Database> connect(const std::filesystem::path& path, std::string_view password, Connect how);
    // A statement of this database with its parameters bound; kObjectClosed after close().
    base::Result<CachedStmt> prepareBound(std::string_view sql, const Values& params);
    static base::Result<base::TempFile> exportTo(Database& source, const std::filesystem::path& target, unsigned mode,
                                                 std::string_view password);

    // Shared so that a transaction can tell when the database it came from has been closed.
    std::shared_ptr<Db> m_db;

    // Opens the action's transaction at its first write.
    void joinAction();
    int m_actionDepth = 0;
    std::unique_ptr<Txn> m_action;
};

} // namespace lumenar::store
