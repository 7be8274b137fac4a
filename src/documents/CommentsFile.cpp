#include "documents/Comments.h"

#include "documents/TextEncoding.h"
#include "store/FileCopy.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumenar::documents {

namespace fs = std::filesystem;

namespace {

store::DbError readError(const fs::path& file)
{
    return store::fileError({errno ? errno : EIO, std::generic_category()}, "cannot read " + file.string());
}

} // namespace

CommentsRead readCommentLines(const fs::path& folder, std::size_t maxChars, const FitsLine& fits)
{
    CommentReader reader(maxChars, fits);
    CommentsRead out;
    const fs::path file = folder / kCommentsFileName;
    // Non-blocking, so that a pipe put where the file belongs cannot hold the window.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            out.failure = readError(file);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.failure = readError(file);
    } else if (!S_ISREG(st.st_mode)) {
        out.failure = store::DbError{store::errc::kFileAccess, "not a file: " + file.string()};
    } else {
        std::array<char, 64 * 1024> buffer;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                out.failure = readError(file);
                break;
            }
            if (n == 0) {
                reader.finish();
                break;
            }
            if (!reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
                break;
        }
    }
    ::close(fd);
    out.lines = reader.lines();
    return out;
}

store::Result<bool> ensureCommentsFile(const fs::path& folder)
{
    const fs::path file = folder / kCommentsFileName;
    std::error_code ec;
    // Anything of that name counts, a hidden file or a link too: it is the user's.
    const auto type = fs::symlink_status(file, ec).type();
    if (type == fs::file_type::none)
        return store::fileError(ec, "cannot read " + file.string());
    if (type != fs::file_type::not_found)
        return false;
    if (auto r = store::writeFileReplacing(file, encodeTextFile(commentsTemplate()), store::userModeFor(file)); !r)
        return r.error();
    return true;
}

void deleteCommentsFile(const fs::path& folder)
{
    std::error_code ignored;
    fs::remove(folder / kCommentsFileName, ignored);
}

} // namespace lumenar::documents
