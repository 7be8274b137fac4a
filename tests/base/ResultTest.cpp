/*
 * Checks how errorNumberForSystemError sorts standard error codes into numbers: refused permission
 * and a read-only file system share 70, a full disk has its own, and a missing file and a general
 * I/O failure share 75.
 */
#include "base/Result.h"

#include <gtest/gtest.h>

namespace lumenar::base {
namespace {

TEST(ErrorNumber, systemErrors_mapToPermissionDiskFullOrFileAccess)
{
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::permission_denied)), 70);
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::read_only_file_system)), 70);
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::no_space_on_device)), errc::kDiskFull);
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::no_such_file_or_directory)), 75);
    EXPECT_EQ(errorNumberForSystemError(std::make_error_code(std::errc::io_error)), 75);
}

} // namespace
} // namespace lumenar::base
