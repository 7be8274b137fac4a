// Used data files with their backup copies, and the ways a file gets damaged or its backup
// refreshed, for the tests of the check, the recovery and the clean end.
#pragma once

#include "lifecycle/Recovery.h"
#include "lifecycle/StartupFixture.h"

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace lumenar::test {

namespace fs = std::filesystem;

// Runs SQL on the closed live file the way another program (or a damaged disk) would.
inline void alterFile(const fs::path& file, const std::string& sql)
{
    auto db = store::Database::open(file, kPassword);
    ASSERT_TRUE(db.ok()) << db.error().message;
    ASSERT_TRUE(db->execute("BEGIN").ok());
    std::string rest = sql;
    for (size_t end; !rest.empty(); rest.erase(0, end + 1)) {
        end = rest.find(';');
        if (end == std::string::npos)
            end = rest.size();
        const std::string one = rest.substr(0, end);
        if (!one.empty()) {
            ASSERT_TRUE(db->execute(one).ok()) << one;
        }
    }
    ASSERT_TRUE(db->execute("COMMIT").ok());
}

// Overwrites bytes inside a page in the middle of the file: the file still opens, and only
// reading that page shows the damage.
inline void damageMiddlePage(const fs::path& file)
{
    std::string bytes = bytesOf(file);
    const size_t at = bytes.size() / 2 + 300;
    for (size_t i = at; i < at + 32; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    writeBytes(file, bytes);
    ASSERT_TRUE(store::Database::open(file, kPassword).ok()) << "the damage must not show when the file opens";
}

inline std::string damagedCopy(const fs::path& folder, int generation)
{
    const fs::path newest = folder / std::string(store::kDamagedCopyName);
    return generation == 0 ? newest.string() : newest.string() + "." + std::to_string(generation);
}

// Every way the backup copy is refreshed from the closed live file.
using Refresh = std::function<base::Result<void>(const lifecycle::DataPaths&)>;
inline const std::pair<const char*, Refresh> kRefreshes[] = {
    {"clean end",
     [](const lifecycle::DataPaths& p) {
         auto db = store::Database::open(p.live(), kPassword);
         if (!db)
             return base::Result<void>(db.error());
         return lifecycle::ShutDown(*db, p, 3);
     }},
    {"compaction", [](const lifecycle::DataPaths& p) { return lifecycle::CompactDataFile(p, kPassword); }},
    {"backup", [](const lifecycle::DataPaths& p) { return lifecycle::RefreshBackup(p, kPassword); }},
};

// No file of this process may grow past `bytes`, as on a full disk: a write beyond fails
// (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), m_old.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

inline std::string patternRows(int from, int to)
{
    std::string sql;
    for (int i = from; i < to; ++i)
        sql += "INSERT INTO Patterns (PName, Position) VALUES ('Pattern " + std::to_string(i) + "', "
            + std::to_string(i + 3) + ");";
    return sql;
}

class DamagedFileTest : public StartupTest {
protected:
    // Back to a machine that never ran the program, for the next case of a table.
    void reset()
    {
        fs::remove_all(paths.dataFolder);
        fs::remove_all(paths.programFolder);
        fs::create_directories(paths.programFolder);
        settings.values.clear();
        dialogs.messages.clear();
        password = kPassword;
    }

    // A used data file with many rows, its backup from the last clean end, and rows added
    // after that backup, which only the live file holds.
    void usedFileWithNewerRows()
    {
        firstRun();
        alterFile(paths.live(), patternRows(0, 1000));
        ASSERT_TRUE(lifecycle::RefreshBackup(paths, kPassword).ok());
        alterFile(paths.live(), "INSERT INTO Save (SaveID, Size) VALUES (2, 'after the backup')");
    }

    long long saveRows(const fs::path& file)
    {
        auto db = store::Database::open(file, kPassword);
        return db ? count(*db, "Save") : -1;
    }

    fs::path liveLog() const { return store::sideFile(paths.live(), "-wal"); }

    // The size of the live file once its log is written back, found on a copy of both.
    std::uintmax_t sizeWithItsLog()
    {
        const fs::path scratch = root / "scratch";
        fs::copy_file(paths.live(), scratch, fs::copy_options::overwrite_existing);
        fs::copy_file(liveLog(), store::sideFile(scratch, "-wal"), fs::copy_options::overwrite_existing);
        EXPECT_TRUE(store::Database::open(scratch, kPassword).ok());
        const auto size = fs::file_size(scratch);
        fs::remove(scratch);
        return size;
    }
};

} // namespace lumenar::test
