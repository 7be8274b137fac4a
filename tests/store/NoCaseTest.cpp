#include "StoreFixture.h"

#include "base/Text.h"

#include <set>
#include <utility>

namespace lumenar::store {
namespace {

using test::StoreTest;

// The data file compares texts with COLLATE NOCASE; a find in memory must call the same texts
// equal, whatever the process locale, or a record found by SQL is missed by a find.
TEST_F(StoreTest, equalsNoCase_agreesWithTheFileForEveryByte)
{
    auto db = createDb();
    ASSERT_OK(db.execute("CREATE TABLE Bytes (B VARCHAR(1) COLLATE NOCASE)"));
    Txn txn = db.transaction();
    for (int b = 1; b < 256; ++b)
        ASSERT_OK(db.execute("INSERT INTO Bytes (B) VALUES (?1)", {std::string(1, static_cast<char>(b))}));
    ASSERT_OK(txn.commit());

    auto pairs = db.query("SELECT x.B, y.B FROM Bytes x, Bytes y WHERE x.B = y.B AND x.rowid <> y.rowid");
    ASSERT_OK(pairs);
    std::set<std::pair<std::string, std::string>> byFile;
    for (const Values& row : *pairs)
        byFile.emplace(toText(row[0]), toText(row[1]));

    std::set<std::pair<std::string, std::string>> byCore;
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const std::string sa(1, static_cast<char>(a));
            const std::string sb(1, static_cast<char>(b));
            if (a != b && base::equalsNoCase(sa, sb))
                byCore.emplace(sa, sb);
        }
    }
    EXPECT_EQ(byCore.size(), 52u); // a/A .. z/Z, both ways round
    EXPECT_EQ(byCore, byFile);

    EXPECT_TRUE(base::equalsNoCase("Price List - 1", "PRICE list - 1"));
    EXPECT_FALSE(base::equalsNoCase("Wave", "Waves"));
    EXPECT_EQ(base::toUpperAscii("48x48 vent \xe9"), "48X48 VENT \xe9");
}

} // namespace
} // namespace lumenar::store
