/*
 * Turns system error codes into the program's own error numbers and builds the Error for a failed
 * file operation.
 */
#include "base/Result.h"

namespace lumenar::base {

int errorNumberForSystemError(std::error_code ec)
{
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted
        || ec == std::errc::read_only_file_system)
        return errc::kPermissionDenied;
    if (ec == std::errc::no_space_on_device)
        return errc::kDiskFull;
    // A missing path ends up here too, as 75.
    return errc::kFileAccess;
}

Error fileError(std::error_code ec, const std::string& what)
{
    return {errorNumberForSystemError(ec), what + ": " + ec.message()};
}

} // namespace lumenar::base
