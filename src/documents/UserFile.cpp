/*
 * Reads a file in two passes over one open descriptor: the first only finds the text code, the
 * second hands the bytes on. withUserFile opens, checks and closes, and is given the work in
 * between as a function. With one descriptor both passes read the same file even if another is put
 * at its name meanwhile.
 */
#include "documents/UserFile.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumenar::documents {

namespace fs = std::filesystem;

namespace {

// Uses errno, so it must come straight after the failed call; a zero there becomes EIO, so that
// the error never reads as success.
base::Error readError(const fs::path& file)
{
    return base::fileError({errno ? errno : EIO, std::generic_category()}, "cannot read " + file.string());
}

base::Result<void> checkRegular(int fd, const fs::path& file)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return readError(file);
    if (!S_ISREG(st.st_mode))
        return base::Error{base::errc::kFileAccess,
                           file.string() + " is not a regular file; rename or remove it and try again."};
    return {};
}

base::Result<UserFileRead> feedFrom(int fd, const fs::path& file, const std::function<bool(std::string_view)>& feed)
{
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return readError(file);
        if (n == 0)
            return UserFileRead::Ended;
        // The piece points into `buffer`, which the next read overwrites, and it may end inside a
        // character or between CR and LF.
        if (!feed(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            return UserFileRead::Stopped;
    }
}

// Opens `file` without blocking, so that a pipe put where the file belongs cannot hold the
// window, and hands the descriptor of a regular file to `read`.
base::Result<UserFileRead> withUserFile(const fs::path& file,
                                        const std::function<base::Result<UserFileRead>(int)>& read)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing parent folder or a link to nothing ends here too.
        if (errno == ENOENT)
            return UserFileRead::Missing;
        return readError(file);
    }
    auto r = [&]() -> base::Result<UserFileRead> {
        if (auto regular = checkRegular(fd, file); !regular)
            return regular.error();
        return read(fd);
    }();
    ::close(fd);
    return r;
}

} // namespace

base::Result<UserFileRead> readUserTextFile(const fs::path& file, const std::function<void(TextCode)>& start,
                                            const std::function<bool(std::string_view)>& feed)
{
    return withUserFile(file, [&](int fd) -> base::Result<UserFileRead> {
        TextCodeFinder finder;
        if (auto found = feedFrom(fd, file, [&finder](std::string_view bytes) { return finder.feed(bytes); }); !found)
            return found.error();
        // Without going back, the second pass would begin where the first stopped. The finder
        // stopping early is no failure.
        if (::lseek(fd, 0, SEEK_SET) != 0)
            return readError(file);
        start(finder.code());
        return feedFrom(fd, file, feed);
    });
}

base::Result<bool> nameIsFree(const fs::path& file)
{
    std::error_code ec;
    const auto type = fs::symlink_status(file, ec).type();
    // A missing name may set ec as well, so the type is tested: none means the look itself failed.
    if (type == fs::file_type::none)
        return base::fileError(ec, "cannot read " + file.string());
    return type == fs::file_type::not_found;
}

} // namespace lumenar::documents
