#include "StoreFixture.h"

#include "store/FileCopy.h"

namespace lumenar::store {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// Writes the first `limit` bytes to the real file, then fails: a full disk halfway.
class FailingSink : public FileSink {
public:
    FailingSink(const std::filesystem::path& path, std::size_t limit) : m_inner(openFileSink(path)), m_left(limit) {}
    bool write(const char* data, std::size_t size) override
    {
        const std::size_t n = std::min(size, m_left);
        m_inner->write(data, n);
        m_left -= n;
        return n == size;
    }
    bool finish() override { return m_inner->finish(); }

private:
    std::unique_ptr<FileSink> m_inner;
    std::size_t m_left;
};

class FileCopyTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path from = dir / "live";
    std::filesystem::path to = dir / "backup";
    const std::string content = std::string(200000, 'n') + "end";

    void SetUp() override { writeFile(from, content); }
};

TEST_F(FileCopyTest, copy_replacesTheTargetWhole)
{
    writeFile(to, "old backup, longer than nothing");
    ASSERT_OK(copyFileReplacing(from, to));
    EXPECT_EQ(readFile(to), content);
    EXPECT_FALSE(std::filesystem::exists(dir / "backup.tmp"));
}

TEST_F(FileCopyTest, writeFailingHalfway_leavesTheOldTargetAndNoTempFile)
{
    writeFile(to, "old backup");
    for (std::size_t limit : {std::size_t{0}, std::size_t{1000}, std::size_t{100000}}) {
        SCOPED_TRACE(limit);
        auto r = copyFileReplacing(from, to, [limit](const std::filesystem::path& p) {
            return std::make_unique<FailingSink>(p, limit);
        });
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, 75);
        EXPECT_EQ(readFile(to), "old backup");
        EXPECT_FALSE(std::filesystem::exists(dir / "backup.tmp"));
    }
}

TEST_F(FileCopyTest, missingSource_failsAndLeavesTheTarget)
{
    writeFile(to, "old backup");
    auto r = copyFileReplacing(dir / "absent", to);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, 75);
    EXPECT_EQ(readFile(to), "old backup");
}

} // namespace
} // namespace lumenar::store
