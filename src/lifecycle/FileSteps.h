// The file steps that start-up, recovery and the clean end share. No Qt.
#pragma once

#include "base/Result.h"
#include "store/Database.h"

#include <filesystem>
#include <system_error>

namespace lumenar::lifecycle {

using base::Result;

inline Result<void> removeIfPresent(const std::filesystem::path& p)
{
    std::error_code ec;
    std::filesystem::remove(p, ec);
    if (ec)
        return base::fileError(ec, "Cannot delete " + p.string());
    return {};
}

// A data file goes with its side files, these first: a log must never outlive its file and
// then be replayed onto whatever file later takes that name.
inline Result<void> removeDataFile(const std::filesystem::path& p)
{
    if (auto r = store::removeSideFiles(p); !r)
        return r;
    return removeIfPresent(p);
}

inline bool present(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

inline bool isRegularFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace lumenar::lifecycle
