// Finding the current panel among the saved ones in a real data file.
#include "invoice/SavedPanels.h"
#include "store/Schema.h"
#include "support/DataFile.h"

#include <gtest/gtest.h>

namespace lumenar::test {
namespace {

class SavedPanelsTest : public ::testing::Test {
protected:
    TempDir dir;
    store::Database db;

    void SetUp() override
    {
        // db starts out closed and is opened here, after dir exists. The assertion keeps the tests
        // from running against a database that failed to open.
        db = newDataFile(dir);
        ASSERT_TRUE(db.isOpen());
    }
};

TEST_F(SavedPanelsTest, findsByKeyWithoutRegardToCaseAndEmptyKeyFindsNothing)
{
    invoice::SavedPanels saved{db};
    ASSERT_TRUE(saved.open().ok());
    // Three things must hold: the read succeeded, it returned no index, and no record is current.
    // The last one matters after a successful find, whose record must not stay behind.
    auto none = [&](const std::string& key) {
        auto r = saved.find(key);
        return r.ok() && !r.value() && !saved.hasCurrent();
    };
    EXPECT_TRUE(none("48 x 64 Solid / Wave")) << "an empty list finds nothing";

    ASSERT_TRUE(db.execute("INSERT INTO Save (Size, FPattern, Qty, PanelPrice, PnlSelect, VentIdx, Position) "
                           "VALUES (?1, 'Wave', 2, 1250000, 1, 3, 1), (?2, 'Clear', 1, 0, 0, 0, 0)",
                           {std::string("48 x 64 Vent (32x8) / Wave"), std::string("30 x 30 Solid / \"Clear\"")})
                    .ok());
    // Rows written elsewhere show: every find reads the file.
    auto idx = saved.find("48 X 64 vent (32x8) / wave");
    ASSERT_TRUE(idx.ok() && idx.value());
    // The result is the record's VentIdx, inserted above as 3, not its position, which is 1.
    EXPECT_EQ(*idx.value(), 3);
    ASSERT_TRUE(saved.hasCurrent());
    EXPECT_EQ(saved.current().key, "48 x 64 Vent (32x8) / Wave");
    EXPECT_EQ(saved.current().pattern, "Wave");
    EXPECT_EQ(saved.current().quantity, calc::Quantity::ofDigits("2"));
    // In ten-thousandths of a dollar: 1250000 is $125.00.
    EXPECT_EQ(saved.current().panelPrice, 1250000);
    EXPECT_TRUE(saved.current().checked);

    auto quoted = saved.find("30 x 30 Solid / \"Clear\"");
    EXPECT_TRUE(quoted.ok() && quoted.value()) << "quotes in a key are just characters";
    EXPECT_TRUE(none(""));
    // One letter short of a saved key: the whole key has to match, not just its beginning.
    EXPECT_TRUE(none("48 x 64 Vent (32x8) / Wav"));
}

TEST_F(SavedPanelsTest, theQuantityIsReadAsTheDigitsItsStoredValueShows)
{
    // Values another program left past the file's rules: whatever the field holds, only
    // the plain digits it shows make a quantity.
    struct Case {
        const char* stored; // an SQL literal
        long long value;
        int digits;
    };
    // A whole number stored as 2.0 still reads as 2, and 18 digits are kept in full. The 19-digit
    // value, like a fraction, a sign, text or NULL, gives no quantity, which shows as value 0 with
    // 0 digits.
    const Case cases[] = {
        {"3", 3, 1},    {"2.0", 2, 1}, {"999999999999999999", 999999999999999999, 18},
        {"NULL", 0, 0}, {"''", 0, 0},  {"'many'", 0, 0},
        {"-3", 0, 0},   {"2.5", 0, 0}, {"9223372036854775807", 0, 0},
        {"1e19", 0, 0},
    };
    invoice::SavedPanels saved{db};
    ASSERT_TRUE(saved.open().ok());
    ASSERT_TRUE(db.execute("INSERT INTO Save (Size, Position) VALUES ('a', 0)").ok());
    // Lets the updates below store values that the table's own checks would turn away.
    ASSERT_TRUE(db.execute("PRAGMA ignore_check_constraints = 1").ok());
    for (const Case& c : cases) {
        ASSERT_TRUE(db.execute(std::string("UPDATE Save SET Qty = ") + c.stored).ok()) << c.stored;
        auto found = saved.find("a");
        ASSERT_TRUE(found.ok() && found.value()) << c.stored;
        EXPECT_EQ(saved.current().quantity.value(), c.value) << c.stored;
        EXPECT_EQ(saved.current().quantity.digits(), c.digits) << c.stored;
    }
}

TEST_F(SavedPanelsTest, aFailedReadIsReturnedAndLeavesNoRecordCurrent)
{
    invoice::SavedPanels saved{db};
    ASSERT_TRUE(saved.open().ok());
    ASSERT_TRUE(db.execute("INSERT INTO Save (Size, Position) VALUES ('a', 0)").ok());
    ASSERT_TRUE(saved.find("a").ok());
    ASSERT_TRUE(saved.hasCurrent());
    // Takes the table away while the database stays open, so the next find fails in its read. The
    // record found before must not remain current.
    ASSERT_TRUE(db.execute("ALTER TABLE Save RENAME TO Elsewhere").ok());
    EXPECT_FALSE(saved.find("a").ok()) << "a refused read is not the same as not saved";
    EXPECT_FALSE(saved.hasCurrent());
}

TEST_F(SavedPanelsTest, theStoredQueryIsCreatedInListOrderAndReused)
{
    // Inserted as b, a, c, so a query that ignored Position and followed the order of insertion
    // would give "bac" and not "abc".
    ASSERT_TRUE(db.execute("INSERT INTO Save (Size, Position) VALUES ('b', 1), ('a', 0), ('c', 2)").ok());
    invoice::SavedPanels saved{db};
    ASSERT_TRUE(saved.open().ok());
    EXPECT_TRUE(*db.viewExists(store::kSavedPanelsQuery));
    auto rows = db.query("SELECT Size FROM " + std::string(store::kSavedPanelsQuery));
    ASSERT_TRUE(rows.ok());
    std::string order;
    for (const auto& row : *rows)
        order += store::toText(row.at(0));
    EXPECT_EQ(order, "abc");

    invoice::SavedPanels again{db};
    EXPECT_TRUE(again.open().ok()) << "an existing stored query is reused";
}

} // namespace
} // namespace lumenar::test
