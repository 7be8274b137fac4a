// A temp folder per test and a small keyed database in it.
#pragma once

#include "support/TempDir.h"

#include "store/Database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lumenar::test {

// Non-ASCII on purpose: the key must reach the engine byte for byte.
inline const std::string kPassword = "QWPLM-417-ZRD \xc3\xa9'\"";

// A path that cannot be opened gives an empty string, the same result as an empty file, and no
// failure is raised.
inline std::string readFile(const std::filesystem::path& path)
{
    // Binary mode turns off line-end translation, so the string holds exactly the bytes on disk.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is flushed and closed as the function returns, so a
// later open sees the new bytes.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class StoreTest : public ::testing::Test {
protected:
    // Must stay above `file`: members are initialised in declaration order, and `file` is built
    // from `dir`.
    TempDir dir;
    std::filesystem::path file = dir / "data.db";

    // A new keyed file, left open.
    store::Database createDb()
    {
        auto db = store::Database::create(file, kPassword);
        // EXPECT rather than ASSERT, because the bare return inside ASSERT does not compile in a
        // function that returns a value.
        EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error().message);
        return std::move(db).value();
    }

    // Uses the path and password of createDb(), so a test can reopen the file it made there.
    store::Database openDb()
    {
        auto db = store::Database::open(file, kPassword);
        EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error().message);
        return std::move(db).value();
    }

    // A small table with one field of every type.
    static void createPanels(store::Database& db)
    {
        using store::FieldType;
        // A failure here returns from createPanels() only; the calling test runs on.
        ASSERT_TRUE(db.createTable("Panels",
                                   {{"Size", FieldType::Text, 20, std::nullopt},
                                    {"Qty", FieldType::Int16, 0, 1},
                                    {"SaveID", FieldType::Int32, 0, 1},
                                    {"Tax", FieldType::Single, 0, 0},
                                    {"Price", FieldType::Currency, 0, 0}})
                        .ok());
    }
};

// Binding the result to `r_` evaluates `expr` once, although the condition and the message both
// use it. A failure returns from the enclosing function, which must therefore return void.
#define ASSERT_OK(expr)                                                                          \
    do {                                                                                         \
        auto&& r_ = (expr);                                                                      \
        ASSERT_TRUE(r_.ok()) << #expr << ": " << r_.error().number << " " << r_.error().message; \
    } while (0)

#define EXPECT_OK(expr)                                                                          \
    do {                                                                                         \
        auto&& r_ = (expr);                                                                      \
        EXPECT_TRUE(r_.ok()) << #expr << ": " << r_.error().number << " " << r_.error().message; \
    } while (0)

} // namespace lumenar::test
