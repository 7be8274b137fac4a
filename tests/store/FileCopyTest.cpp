#include "StoreFixture.h"

#include "base/FileCopy.h"
#include "store/Schema.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumenar::store {
namespace {

namespace fs = std::filesystem;
using test::kPassword;
using test::readFile;
using test::TempDir;
using test::writeFile;

unsigned modeOf(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// The umask of an ordinary desktop session, under which files used to come out 0644.
class SessionUmask {
public:
    SessionUmask()
        : m_old(::umask(022))
    {
    }
    ~SessionUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Writes the first `limit` bytes, then fails as a full disk does.
class FailingSink : public base::FileSink {
public:
    FailingSink(int fd, std::size_t limit)
        : m_inner(base::openFileSink(fd))
        , m_left(limit)
    {
    }
    bool write(const char* data, std::size_t size) override
    {
        const std::size_t n = std::min(size, m_left);
        m_inner->write(data, n);
        m_left -= n;
        if (n == size)
            return true;
        errno = ENOSPC;
        return false;
    }

private:
    std::unique_ptr<base::FileSink> m_inner;
    std::size_t m_left;
};

// Notes the mode of the temp file while the bytes go in.
class ModeSpySink : public base::FileSink {
public:
    ModeSpySink(int fd, unsigned& mode)
        : m_inner(base::openFileSink(fd))
    {
        struct stat st {};
        ::fstat(fd, &st);
        mode = st.st_mode & 07777;
    }
    bool write(const char* data, std::size_t size) override { return m_inner->write(data, size); }

private:
    std::unique_ptr<base::FileSink> m_inner;
};

class FileCopyTest : public ::testing::Test {
protected:
    SessionUmask umask;
    TempDir dir;
    TempDir elsewhere; // another user's file a planted link points to
    fs::path from = dir / "live";
    fs::path to = dir / "backup";
    const std::string content = std::string(200000, 'n') + "end";

    void SetUp() override { writeFile(from, content); }
};

TEST_F(FileCopyTest, copy_replacesTheTargetWholeAndLeavesNoTempFile)
{
    writeFile(to, "old backup, longer than nothing");
    ASSERT_OK(base::copyFileReplacing(from, to));
    EXPECT_EQ(readFile(to), content);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"live", "backup"}));

    // A missing source leaves the target as it was.
    auto r = base::copyFileReplacing(dir / "absent", to);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kFileAccess);
    EXPECT_EQ(readFile(to), content);
}

TEST_F(FileCopyTest, writeFailingHalfway_leavesTheOldTargetAndNoTempFile)
{
    writeFile(to, "old backup");
    for (std::size_t limit : {std::size_t{0}, std::size_t{1000}, std::size_t{100000}}) {
        SCOPED_TRACE(limit);
        auto r =
            base::copyFileReplacing(from, to, [limit](int fd) { return std::make_unique<FailingSink>(fd, limit); });
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, base::errc::kDiskFull);
        EXPECT_EQ(readFile(to), "old backup");
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"live", "backup"}));
    }
}

// A killed program leaves its temp file, and the files the database engine keeps beside it
// while it writes a data file there.
TEST_F(FileCopyTest, leftoverTempsAndTheEngineFilesBesideThem_goWithTheNextCopy)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        writeFile(dir / ("backup.Ab3dE6g8.tmp" + std::string(suffix)), "left by a killed run");
    ASSERT_OK(base::copyFileReplacing(from, to));
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"live", "backup"}));
}

// Copies used to be created through the umask (0644 here), readable by every local user.
TEST_F(FileCopyTest, copy_isPrivateAndKeepsATightenedMode)
{
    struct Case {
        const char* name;
        unsigned sourceMode;
        std::optional<unsigned> targetMode; // none: no file to replace
        unsigned expected;
    };
    const Case cases[] = {
        {"new copy of an old world-readable file", 0644, std::nullopt, 0600},
        {"world-readable target narrowed", 0600, 0644, 0600},
        {"private target stays private", 0644, 0600, 0600},
        {"read-only target stays read-only", 0600, 0400, 0400},
        {"new copy of a read-only source is usable", 0400, std::nullopt, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(to);
        ::chmod(from.c_str(), c.sourceMode);
        if (c.targetMode) {
            writeFile(to, "old");
            ::chmod(to.c_str(), *c.targetMode);
        }
        unsigned tempMode = 0;
        ASSERT_OK(
            base::copyFileReplacing(from, to, [&](int fd) { return std::make_unique<ModeSpySink>(fd, tempMode); }));
        EXPECT_EQ(modeOf(to), c.expected);
        EXPECT_EQ(tempMode, c.expected) << "the temp file is never wider than the result";
        EXPECT_EQ(readFile(to), content);
    }
}

// A document the user writes (a text-file invoice) gets the user's usual mode; everything
// else stays private unless a mode is named.
TEST_F(FileCopyTest, write_givesTheModeAskedForAndIsPrivateByDefault)
{
    struct Case {
        const char* name;
        mode_t umask;
        std::optional<unsigned> replaced; // mode of the file written over; none: a new file
        bool userMode;                    // base::userModeFor(target) rather than the default
        std::optional<unsigned> mode;     // named mode, when neither of the above
        unsigned expected;
    };
    const Case cases[] = {
        {"private under an open umask", 0, std::nullopt, false, std::nullopt, 0600},
        {"private narrows a world-readable file it replaces", 022, 0644, false, std::nullopt, 0600},
        {"a named mode is given exactly, whatever the umask", 077, std::nullopt, false, 0644, 0644},
        {"user's mode under the session umask", 022, std::nullopt, true, std::nullopt, 0644},
        {"user's mode under a group umask", 002, std::nullopt, true, std::nullopt, 0664},
        {"user's mode under a strict umask", 027, std::nullopt, true, std::nullopt, 0640},
        {"user's mode keeps the mode of the document replaced", 022, 0600, true, std::nullopt, 0600},
    };
    const std::string text = "INVOICE NUMBER:\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mode_t old = ::umask(c.umask);
        fs::remove(to);
        if (c.replaced) {
            writeFile(to, "old invoice");
            ::chmod(to.c_str(), *c.replaced);
        }
        const unsigned mode = c.userMode ? base::userModeFor(to) : c.mode.value_or(base::kPrivateFileMode);
        unsigned tempMode = 0;
        const auto spy = [&](int fd) { return std::make_unique<ModeSpySink>(fd, tempMode); };
        const auto written = base::writeFileReplacing(to, text, mode, spy);
        ::umask(old);
        ASSERT_OK(written);
        EXPECT_EQ(modeOf(to), c.expected);
        EXPECT_EQ(tempMode, c.expected) << "the temp file is never wider than the result";
        EXPECT_EQ(readFile(to), text);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"live", "backup"}));
    }

    // No mode named: private, whatever the umask and the file replaced.
    writeFile(to, "old");
    ::chmod(to.c_str(), 0666);
    ASSERT_OK(base::writeFileReplacing(to, text));
    EXPECT_EQ(modeOf(to), 0600u);

    // A write failing halfway leaves the old document whole.
    ASSERT_OK(base::writeFileReplacing(to, "old invoice"));
    auto r =
        base::writeFileReplacing(to, content, 0644, [](int fd) { return std::make_unique<FailingSink>(fd, 1000); });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kDiskFull);
    EXPECT_EQ(readFile(to), "old invoice");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"live", "backup"}));
}

// The temp names used to be fixed ("<target>.tmp") and opened without O_EXCL, so a link
// planted there made the copy write through it into any file the user could write.
TEST_F(FileCopyTest, plantedLinks_areNeverWrittenThrough)
{
    const fs::path victim = elsewhere / "victim";
    writeFile(victim, "precious");
    ::chmod(victim.c_str(), 0644);
    fs::create_symlink(victim, dir / "backup.tmp");
    fs::create_symlink(victim, dir / "quarvex.010.tmp");
    fs::create_symlink(victim, dir / "quarvex.000.tmp");
    fs::create_symlink(victim, dir / "quarvex.111.tmp");
    fs::create_symlink(victim, to); // at the target itself: the link is replaced, not followed

    ASSERT_OK(base::copyFileReplacing(from, to));
    EXPECT_FALSE(fs::is_symlink(to));
    EXPECT_EQ(readFile(to), content);

    ASSERT_OK(CreateDataFile(dir.path(), kPassword, "1.0.1", "/home/ann/"));
    ASSERT_OK(Database::compact(dir / "quarvex.010", dir / "quarvex.111", kPassword));
    ASSERT_OK(Database::compact(dir / "quarvex.010", dir / "quarvex.010", kPassword));

    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(modeOf(victim), 0644u);
    for (const char* name : {"backup.tmp", "quarvex.010.tmp", "quarvex.000.tmp", "quarvex.111.tmp"})
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name << " was not ours to touch";
}

TEST_F(FileCopyTest, dataFilesAndTheirCopies_arePrivate)
{
    ASSERT_OK(CreateDataFile(dir.path(), kPassword, "1.0.1", "/home/ann/"));
    const fs::path live = dir / "quarvex.010";
    const fs::path backup = dir / "quarvex.000";
    EXPECT_EQ(modeOf(live), 0600u);
    EXPECT_EQ(modeOf(backup), 0600u);

    {
        auto db = Database::create(dir / "other.db", kPassword);
        ASSERT_OK(db);
        // The engine's log holds the pages of the latest commits while the file is open.
        ASSERT_OK(db->execute("CREATE TABLE T (A VARCHAR(10))"));
        ASSERT_TRUE(fs::exists(dir / "other.db-wal"));
        EXPECT_EQ(modeOf(dir / "other.db-wal"), 0600u);
        EXPECT_FALSE(fs::exists(dir / "other.db-shm"));
    }
    EXPECT_EQ(modeOf(dir / "other.db"), 0600u);

    // A file an older build left world-readable is narrowed by a compaction in place.
    ::chmod(live.c_str(), 0644);
    ASSERT_OK(Database::compact(live, dir / "quarvex.111", kPassword));
    EXPECT_EQ(modeOf(dir / "quarvex.111"), 0600u);
    ASSERT_OK(Database::compact(live, live, kPassword));
    EXPECT_EQ(modeOf(live), 0600u);
    ASSERT_OK(base::copyFileReplacing(backup, live));
    EXPECT_EQ(modeOf(live), 0600u);

    // A create never goes through an existing name, a link included.
    fs::create_symlink(elsewhere / "victim", dir / "linked.db");
    auto linked = Database::create(dir / "linked.db", kPassword);
    ASSERT_FALSE(linked.ok());
    EXPECT_EQ(linked.error().number, base::errc::kAlreadyExists);
    EXPECT_FALSE(fs::exists(elsewhere / "victim"));
}

TEST_F(FileCopyTest, privateFolder_isCreated0700AndAnOpenOneIsNarrowed)
{
    const fs::path made = dir / "home" / "Lumenar";
    ASSERT_OK(base::makePrivateFolder(made));
    EXPECT_EQ(modeOf(made), 0700u);
    ASSERT_OK(base::makePrivateFolder(made)); // already there: fine
    EXPECT_EQ(modeOf(made), 0700u);

    const fs::path open = dir / "open";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0755);
    ASSERT_OK(base::makePrivateFolder(open));
    EXPECT_EQ(modeOf(open), 0700u);
    ::chmod(open.c_str(), 0500); // the user's own narrower choice stays
    ASSERT_OK(base::makePrivateFolder(open));
    EXPECT_EQ(modeOf(open), 0500u);
    ::chmod(open.c_str(), 0700);

    // A link the user made to keep the data elsewhere is followed, not changed.
    ::chmod(elsewhere.path().c_str(), 0755);
    fs::create_symlink(elsewhere.path(), dir / "linked");
    ASSERT_OK(base::makePrivateFolder(dir / "linked"));
    EXPECT_EQ(modeOf(elsewhere.path()), 0755u);

    writeFile(dir / "file", "x");
    auto r = base::makePrivateFolder(dir / "file");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kFileAccess);
}

// ---- a real process killed at each step of a replacement ----

struct Phase {
    const char* name;
    bool replaced; // whether the target is the new file once the process died there
};
const Phase kPhases[] = {
    {"temp-created", false}, {"data-written", false}, {"fsynced", false}, {"renamed", true}, {"folder-synced", true},
};

// Runs `work` in a child process that kills itself at `fault`; true when it died by SIGKILL.
template <class Work>
bool diesAt(const std::string& fault, Work work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("LUMENAR_TEST_FAULT", fault.c_str(), 1);
        (void)work();
        ::_exit(0); // the fault point was never reached
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class CrashTest : public FileCopyTest {
protected:
    void SetUp() override
    {
        FileCopyTest::SetUp();
        if (!base::faultHooksBuiltIn())
            GTEST_SKIP() << "needs a build with LUMENAR_TEST_HOOKS=ON";
    }
};

TEST_F(CrashTest, copyKilledAtAnyStep_leavesTheOldOrTheWholeNewTarget)
{
    for (const Phase& p : kPhases) {
        SCOPED_TRACE(p.name);
        writeFile(to, "old backup");
        ::chmod(to.c_str(), 0640);
        ASSERT_TRUE(diesAt(p.name, [&] { return base::copyFileReplacing(from, to); }));
        EXPECT_EQ(readFile(to), p.replaced ? content : "old backup");
        EXPECT_EQ(modeOf(to), p.replaced ? 0600u : 0640u);

        // What the dead copy left behind goes with the next copy to the same target.
        ASSERT_OK(base::copyFileReplacing(from, to));
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"live", "backup"}));
    }
}

TEST_F(CrashTest, createOrCompactKilledAtAnyStep_leavesWholeDataFiles)
{
    const fs::path live = dir / "quarvex.010";
    for (const Phase& p : kPhases) {
        SCOPED_TRACE(p.name);
        fs::remove(live);
        fs::remove(dir / "quarvex.000");
        const std::string fault = std::string(p.name) + ":quarvex.010";
        ASSERT_TRUE(diesAt(fault, [&] { return CreateDataFile(dir.path(), kPassword, "1.0.1", "/home/ann/"); }));
        EXPECT_EQ(fs::exists(live), p.replaced);
        if (!p.replaced)
            ASSERT_OK(CreateDataFile(dir.path(), kPassword, "1.0.1", "/home/ann/"));

        const std::string before = readFile(live);
        ASSERT_TRUE(diesAt(fault, [&] { return Database::compact(live, live, kPassword); }));
        auto db = Database::open(live, kPassword);
        ASSERT_OK(db);
        auto n = db->scalar("SELECT count(*) FROM Prices");
        ASSERT_OK(n);
        EXPECT_EQ(toInt(*n), 166);
        if (!p.replaced) {
            db->close();
            EXPECT_EQ(readFile(live), before);
        }
    }
}

} // namespace
} // namespace lumenar::store
