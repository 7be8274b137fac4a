/*
 * Pumps bytes from an input stream into a FileSink, then finishes the sink and renames its file.
 * The stream calls only say that something failed, so the cause is taken from errno, while the
 * rename supplies its own error code. Once the source is open, failures leave through one helper
 * that also clears away the temporary file.
 */
#include "store/FileCopy.h"

#include <cerrno>
#include <fstream>
#include <vector>

namespace lumenar::store {

namespace fs = std::filesystem;

namespace {

class StreamSink : public FileSink {
public:
    explicit StreamSink(const fs::path& path) : m_out(path, std::ios::binary | std::ios::trunc) {}
    bool isOpen() const { return m_out.is_open(); }
    bool write(const char* data, std::size_t size) override
    {
        m_out.write(data, static_cast<std::streamsize>(size));
        // The bytes may still sit in the stream's buffer, so a full disk can go unnoticed here and
        // show only in finish().
        return m_out.good();
    }
    bool finish() override
    {
        m_out.close();
        return !m_out.fail();
    }

private:
    std::ofstream m_out;
};

// A stream need not set errno, and an error code of value 0 would read as success, so EIO takes
// its place.
std::error_code lastErrno() { return {errno ? errno : EIO, std::generic_category()}; }

} // namespace

std::unique_ptr<FileSink> openFileSink(const fs::path& path)
{
    auto sink = std::make_unique<StreamSink>(path);
    if (!sink->isOpen())
        return nullptr;
    return sink;
}

Result<void> copyFileReplacing(const fs::path& from, const fs::path& to, const SinkFactory& sinks)
{
    const fs::path tmp = fs::path(to.string() + ".tmp");
    auto failWith = [&](std::error_code ec, const std::string& what) -> Result<void> {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return fileError(ec, what);
    };

    errno = 0;
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return fileError(lastErrno(), "cannot read " + from.string());

    errno = 0;
    std::unique_ptr<FileSink> out = sinks ? sinks(tmp) : openFileSink(tmp);
    if (!out)
        return failWith(lastErrno(), "cannot create " + tmp.string());

    // The last read usually comes up short and fails the stream while still delivering bytes:
    // 150000 bytes arrive as 65536, 65536 and 18928. So the bytes are written before the stream's
    // state is looked at.
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0) {
            errno = 0;
            if (!out->write(buffer.data(), got)) {
                // Closes the file before failWith() removes it, as Windows refuses to delete a
                // file that is open.
                out.reset();
                return failWith(lastErrno(), "cannot write " + tmp.string());
            }
        }
        if (!in) {
            if (!in.eof()) {
                out.reset();
                return failWith(lastErrno(), "cannot read " + from.string());
            }
            break;
        }
    }
    errno = 0;
    if (!out->finish()) {
        out.reset();
        return failWith(lastErrno(), "cannot write " + tmp.string());
    }
    out.reset();

    std::error_code ec;
    fs::rename(tmp, to, ec);
    if (ec)
        return failWith(ec, "cannot replace " + to.string());
    return {};
}

} // namespace lumenar::store
