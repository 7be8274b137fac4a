// Copies a whole file so that the target is either the old file or the complete new one:
// the bytes go to "<target>.tmp", which is renamed over the target only when fully written.
// Writes go through FileSink so that a test can make one fail halfway. No Qt.
#pragma once

#include "store/DbError.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

namespace lumenar::store {

// Where copied bytes go. write() and finish() return false on failure; finish() flushes
// and closes the file.
class FileSink {
public:
    virtual ~FileSink() = default;
    virtual bool write(const char* data, std::size_t size) = 0;
    virtual bool finish() = 0;
};

// Opens a sink on a path; nullptr when the file cannot be created.
using SinkFactory = std::function<std::unique_ptr<FileSink>(const std::filesystem::path&)>;

// The sink used when no factory is given: a plain binary file.
std::unique_ptr<FileSink> openFileSink(const std::filesystem::path& path);

// Copies `from` over `to`. On failure the temp file is removed, `to` is left as it was and
// the error carries kPermissionDenied, kDiskFull or kFileAccess.
Result<void> copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                               const SinkFactory& sinks = {});

} // namespace lumenar::store
