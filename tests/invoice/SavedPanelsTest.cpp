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
        db = newDataFile(dir);
        ASSERT_TRUE(db.isOpen());
    }
};

TEST_F(SavedPanelsTest, findsByKeyWithoutRegardToCaseAndEmptyKeyFindsNothing)
{
    invoice::SavedPanels saved;
    ASSERT_TRUE(saved.open(db).ok());
    EXPECT_FALSE(saved.find("48 x 64 Solid / Wave")) << "an empty list finds nothing";

    ASSERT_TRUE(db.execute("INSERT INTO Save (Size, VentIdx, Position) VALUES (?1, 3, 1), (?2, 0, 0)",
                           {std::string("48 x 64 Vent (32x8) / Wave"), std::string("30 x 30 Solid / \"Clear\"")})
                    .ok());
    // Rows written elsewhere show after the re-read that every find does.
    auto idx = saved.find("48 X 64 vent (32x8) / wave");
    ASSERT_TRUE(idx);
    EXPECT_EQ(*idx, 3);
    EXPECT_TRUE(saved.hasCurrent());
    EXPECT_EQ(saved.rows().text("Size"), "48 x 64 Vent (32x8) / Wave");
    EXPECT_EQ(saved.rows().integer("Position"), 1);

    EXPECT_TRUE(saved.find("30 x 30 Solid / \"Clear\"")) << "quotes in a key are just characters";
    EXPECT_FALSE(saved.find(""));
    EXPECT_FALSE(saved.hasCurrent());
    EXPECT_FALSE(saved.find("48 x 64 Vent (32x8) / Wav"));
    EXPECT_FALSE(saved.hasCurrent());
}

TEST_F(SavedPanelsTest, listIsInPositionOrderAndTheStoredQuerySurvivesReopening)
{
    ASSERT_TRUE(db.execute("INSERT INTO Save (Size, Position) VALUES ('b', 1), ('a', 0), ('c', 2)").ok());
    invoice::SavedPanels saved;
    ASSERT_TRUE(saved.open(db).ok());
    EXPECT_TRUE(*db.viewExists(store::kSavedPanelsQuery));
    ASSERT_EQ(saved.count(), 3u);
    std::string order;
    for (saved.rows().moveFirst(); !saved.rows().eof(); saved.rows().moveNext())
        order += saved.rows().text("Size");
    EXPECT_EQ(order, "abc");

    invoice::SavedPanels again;
    EXPECT_TRUE(again.open(db).ok()) << "an existing stored query is reused";
}

} // namespace
} // namespace lumenar::test
