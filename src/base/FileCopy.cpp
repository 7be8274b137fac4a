#include "base/FileCopy.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumenar::base {

namespace fs = std::filesystem;

namespace {

std::error_code lastErrno()
{
    return {errno ? errno : EIO, std::generic_category()};
}

Error errnoError(const std::string& what)
{
    return fileError(lastErrno(), what);
}

int closeChecked(int fd)
{
    // After EINTR the descriptor is gone on Linux: retrying could close someone else's.
    return ::close(fd) == 0 || errno == EINTR ? 0 : -1;
}

Result<void> syncFolder(const fs::path& folder)
{
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errnoError("cannot open the folder " + dir.string());
    // Some file systems cannot flush a folder and say so with EINVAL; nothing more to do there.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (!ok)
        return errnoError("cannot flush the folder " + dir.string());
    return {};
}

std::string randomSuffix()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string s(8, ' ');
    for (char& c : s)
        c = kChars[pick(gen)];
    return s;
}

// The files the database engine keeps beside a data file it writes.
constexpr std::string_view kEngineSuffixes[] = {"-journal", "-wal", "-shm"};

// The target's name in the name of a TempFile, "<target>.<8 letters or digits>.tmp", with
// the suffix of a file the database engine keeps beside a data file it writes there after
// it when `engineFiles`; nullopt for any other name.
std::optional<std::string_view> tempTargetOf(std::string_view name, bool engineFiles)
{
    if (engineFiles) {
        for (std::string_view engineSuffix : kEngineSuffixes) {
            if (name.ends_with(engineSuffix)) {
                name.remove_suffix(engineSuffix.size());
                break;
            }
        }
    }
    constexpr std::size_t kRandom = 8;
    constexpr std::string_view kTmp = ".tmp";
    if (name.size() < 1 + 1 + kRandom + kTmp.size() || !name.ends_with(kTmp))
        return std::nullopt;
    name.remove_suffix(kTmp.size());
    for (char c : name.substr(name.size() - kRandom)) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum)
            return std::nullopt;
    }
    name.remove_suffix(kRandom);
    if (!name.ends_with('.'))
        return std::nullopt;
    name.remove_suffix(1);
    return name;
}

bool ownRegularFile(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Temp files of a copy to the same target that a crash left behind. Only names unlinked,
// never followed; files of other users are left alone.
void removeLeftoverTemps(const fs::path& target)
{
    const std::string stem = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat st {};
        if (tempTargetOf(name, true) == stem && ::lstat(it->path().c_str(), &st) == 0 && st.st_uid == ::geteuid()
            && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            ::unlink(it->path().c_str());
    }
}

class FdSink : public FileSink {
public:
    explicit FdSink(int fd)
        : m_fd(fd)
    {
    }
    bool write(const char* data, std::size_t size) override
    {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_fd;
};

} // namespace

void removeLeftoverTempFiles(const fs::path& folder, const std::function<bool(std::string_view)>& isTarget,
                             bool engineFiles)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto target = tempTargetOf(name, engineFiles);
        if (target && !target->empty() && isTarget(*target) && ownRegularFile(it->path()))
            ::unlink(it->path().c_str());
    }
}

// ---- folders and modes ----

Result<void> makePrivateFolder(const fs::path& folder)
{
    std::error_code ec;
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        fs::create_directories(folder.parent_path(), ec);
        if (ec)
            return fileError(ec, "cannot create " + folder.parent_path().string());
    }
    if (::mkdir(folder.c_str(), kPrivateFolderMode) == 0) {
        // The umask may have taken bits from the owner; 0700 is what the program needs.
        if (::chmod(folder.c_str(), kPrivateFolderMode) != 0)
            return errnoError("cannot set the mode of " + folder.string());
        return {};
    }
    if (errno != EEXIST)
        return errnoError("cannot create " + folder.string());

    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return errnoError("cannot read " + folder.string());
    if (S_ISLNK(st.st_mode)) {
        // The user's own redirection: the folder behind it is theirs to set.
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return Error{errc::kFileAccess, "not a folder: " + folder.string()};
        return {};
    }
    if (!S_ISDIR(st.st_mode))
        return Error{errc::kFileAccess, "not a folder: " + folder.string()};
    if (st.st_uid != ::geteuid())
        return {};
    const mode_t tightened = st.st_mode & 0700;
    if ((st.st_mode & 07777) != tightened && ::chmod(folder.c_str(), tightened) != 0)
        return errnoError("cannot set the mode of " + folder.string());
    return {};
}

unsigned privateModeFor(const fs::path& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & kPrivateFileMode;
    return kPrivateFileMode;
}

namespace {

mode_t currentUmask()
{
    // Linux shows the umask without changing it; umask() itself can only be read by
    // setting it, and a file another thread creates in between would get the wrong mode.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & kFileModeBits);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

unsigned userModeFor(const fs::path& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & kFileModeBits;
    return 0666 & ~currentUmask();
}

// ---- TempFile ----

Result<TempFile> TempFile::create(const fs::path& target, unsigned mode)
{
    const fs::path folder = target.parent_path();
    const std::string stem = target.filename().string();
    removeLeftoverTemps(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path path = folder / (stem + '.' + randomSuffix() + ".tmp");
        // O_EXCL refuses any existing name, a symbolic link included, so nobody can point
        // this file elsewhere; O_NOFOLLOW says the same for systems that would follow.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & kFileModeBits);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errnoError("cannot create a temporary file beside " + target.string());
        }
        TempFile tmp(target, std::move(path), fd);
        // The umask only ever removes bits; the mode must be exactly the one asked for.
        if (::fchmod(fd, mode & kFileModeBits) != 0)
            return errnoError("cannot set the mode of " + tmp.m_path.string());
        faultPoint("temp-created", target);
        return tmp;
    }
    return Error{errc::kFileAccess, "no free temporary name beside " + target.string()};
}

TempFile::TempFile(TempFile&& other) noexcept
    : m_target(std::move(other.m_target))
    , m_path(std::move(other.m_path))
    , m_fd(std::exchange(other.m_fd, -1))
    , m_done(std::exchange(other.m_done, true))
{
}

TempFile::~TempFile()
{
    if (!m_done)
        discard();
}

void TempFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // unlink removes the name only; it never follows a link.
    ::unlink(m_path.c_str());
    m_done = true;
}

Result<void> TempFile::closeDescriptor()
{
    if (m_fd < 0)
        return {};
    const int fd = std::exchange(m_fd, -1);
    if (closeChecked(fd) != 0)
        return errnoError("cannot write " + m_path.string());
    return {};
}

Result<void> TempFile::commit()
{
    if (m_done)
        return Error{errc::kFileAccess, "the temporary file is gone: " + m_path.string()};
    auto fail = [&](const std::string& what) -> Result<void> {
        Error e = errnoError(what);
        discard();
        return e;
    };

    if (m_fd < 0) {
        // Written by someone else through the name: open it again only to flush it.
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            return fail("cannot open " + m_path.string());
    }
    if (::fsync(m_fd) != 0)
        return fail("cannot write " + m_path.string());
    faultPoint("fsynced", m_target);
    // A delayed write error (NFS, a full quota) may only show at close.
    if (closeChecked(std::exchange(m_fd, -1)) != 0)
        return fail("cannot write " + m_path.string());
    if (::rename(m_path.c_str(), m_target.c_str()) != 0)
        return fail("cannot replace " + m_target.string());
    m_done = true;
    faultPoint("renamed", m_target);
    auto synced = syncFolder(m_target.parent_path());
    faultPoint("folder-synced", m_target);
    return synced;
}

// ---- copy ----

std::unique_ptr<FileSink> openFileSink(int fd)
{
    return std::make_unique<FdSink>(fd);
}

Result<void> copyFileReplacing(const fs::path& from, const fs::path& to, const SinkFactory& sinks)
{
    errno = 0;
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errnoError("cannot read " + from.string());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeIn{in};

    auto tmp = TempFile::create(to, privateModeFor(to));
    if (!tmp)
        return tmp.error();
    std::unique_ptr<FileSink> out = sinks ? sinks(tmp->fd()) : openFileSink(tmp->fd());

    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errnoError("cannot read " + from.string());
        }
        if (got == 0)
            break;
        errno = 0;
        if (!out->write(buffer.data(), static_cast<std::size_t>(got)))
            return errnoError("cannot write " + tmp->path().string());
    }
    out.reset();
    faultPoint("data-written", to);
    return tmp->commit();
}

Result<void> writeFileReplacing(const fs::path& target, std::string_view bytes, unsigned mode, const SinkFactory& sinks)
{
    errno = 0;
    auto tmp = TempFile::create(target, mode);
    if (!tmp)
        return tmp.error();
    std::unique_ptr<FileSink> out = sinks ? sinks(tmp->fd()) : openFileSink(tmp->fd());
    errno = 0;
    if (!out->write(bytes.data(), bytes.size()))
        return errnoError("cannot write " + tmp->path().string());
    out.reset();
    faultPoint("data-written", target);
    return tmp->commit();
}

// ---- test hook ----

bool faultHooksBuiltIn()
{
#ifdef LUMENAR_TEST_HOOKS
    return true;
#else
    return false;
#endif
}

void faultPoint([[maybe_unused]] std::string_view phase, [[maybe_unused]] const fs::path& target)
{
#ifdef LUMENAR_TEST_HOOKS
    const char* wanted = std::getenv("LUMENAR_TEST_FAULT");
    if (!wanted)
        return;
    const std::string_view w(wanted);
    const auto colon = w.find(':');
    if (w.substr(0, colon) != phase)
        return;
    if (colon != std::string_view::npos && w.substr(colon + 1) != target.filename().string())
        return;
    ::raise(SIGKILL);
#endif
}

} // namespace lumenar::base
