#include "documents/Patterns.h"

#include "calc/PatternTable.h"
#include "documents/TextEncoding.h"
#include "store/FileCopy.h"
#include "store/Text.h"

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

// The names of the file; none when there is no file.
store::Result<std::vector<std::string>> readPatternNames(const fs::path& file)
{
    // Non-blocking, so that a pipe put where the file belongs cannot hold the window.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::vector<std::string>{};
        return readError(file);
    }
    PatternReader reader;
    std::optional<store::DbError> failure;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        failure = readError(file);
    } else if (!S_ISREG(st.st_mode)) {
        failure = store::DbError{store::errc::kFileAccess, "not a file: " + file.string()};
    } else {
        std::array<char, 64 * 1024> buffer;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failure = readError(file);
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
    if (failure)
        return *failure;
    return reader.names();
}

store::Result<void> writeFromTable(const fs::path& file, store::Database& db)
{
    auto names = calc::PatternTable(db).listedNames();
    if (!names)
        return names.error();
    return store::writeFileReplacing(file, encodeTextFile(patternsFileLines(*names)), store::userModeFor(file));
}

} // namespace

store::Result<bool> WritePatternsFile(const fs::path& folder, store::Database& db)
{
    const fs::path file = folder / kPatternsFileName;
    std::error_code ec;
    // Anything of that name counts, a hidden file or a link too: it is the user's.
    const auto type = fs::symlink_status(file, ec).type();
    if (type == fs::file_type::none)
        return store::fileError(ec, "cannot read " + file.string());
    if (type != fs::file_type::not_found)
        return false;
    if (auto r = writeFromTable(file, db); !r)
        return r.error();
    return true;
}

store::Result<PatternUpdate> UpdatePatterns(const fs::path& folder, store::Database& db, std::string_view selectedName)
{
    const fs::path file = folder / kPatternsFileName;
    PatternUpdate out;
    auto names = readPatternNames(file);
    if (!names)
        return names.error();
    if (names->empty()) {
        // Nothing to go by: the file lists the table's names again (replaced whole, so a
        // crash leaves the old file or the new one) and is read once more. The second
        // reading is the last: a table holding only refused names would give nothing again.
        if (auto r = writeFromTable(file, db); !r)
            return r.error();
        out.fileRewritten = true;
        names = readPatternNames(file);
        if (!names)
            return names.error();
        if (names->empty())
            return out;
    }
    if (auto r = calc::PatternTable(db).replaceAll(*names); !r)
        return r.error();
    out.names = std::move(*names);
    const std::string remembered = store::trim(selectedName);
    for (std::size_t i = 0; i < out.names.size(); ++i) {
        if (!remembered.empty() && store::equalsNoCase(out.names[i], remembered)) {
            out.remembered = i;
            break;
        }
    }
    return out;
}

} // namespace lumenar::documents
