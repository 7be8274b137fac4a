// A new data file in a temporary folder, opened: what the program has after a first start.
#pragma once

#include "store/Schema.h"
#include "support/TempDir.h"
#include "support/TestKey.h"

#include <gtest/gtest.h>

namespace lumenar::test {

inline store::Database newDataFile(const TempDir& dir, const std::string& password = kTestKey)
{
    auto created = store::CreateDataFile(dir.path(), password, "1.0.1", "/");
    EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.error().message);
    auto opened = store::Database::open(dir / std::string(store::kLiveFileName), password);
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().message);
    return opened.ok() ? std::move(*opened) : store::Database();
}

} // namespace lumenar::test
