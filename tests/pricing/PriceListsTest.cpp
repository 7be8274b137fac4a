// The twenty price lists on a real data file: their names, the list used last, and an
// item's price in the chosen list.
#include "pricing/PriceLists.h"
#include "support/DataFile.h"

#include <gtest/gtest.h>

namespace lumenar::pricing {
namespace {

class PriceListsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    store::Database db;

    void SetUp() override
    {
        db = test::newDataFile(dir);
        ASSERT_TRUE(db.isOpen());
    }
};

TEST_F(PriceListsTest, twentyListsNamedInOrderAndNoOther)
{
    const auto& names = PriceLists::names();
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "Price List - 1");
    EXPECT_EQ(names[9], "Price List - 10");
    EXPECT_EQ(names.back(), "Price List - 20");
    EXPECT_THROW(PriceLists::name(-1), std::out_of_range);
    EXPECT_THROW(PriceLists::name(20), std::out_of_range);

    PriceLists lists;
    EXPECT_FALSE(lists.choose(0)) << "the first list is chosen from the start";
    EXPECT_FALSE(lists.choose(20));
    EXPECT_TRUE(lists.choose(19));
    EXPECT_EQ(lists.current(), 19);
}

TEST_F(PriceListsTest, listUsedLastFallsBackToTheFirst)
{
    struct Case {
        const char* last;
        int index;
    };
    const Case cases[] = {{"General", 0}, {"4", 4}, {"19", 19}, {"20", 0}, {"-1", 0}, {"", 0}, {"4.5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        ASSERT_TRUE(db.execute("UPDATE Misc SET Last = ?1", {std::string(c.last)}).ok());
        store::MiscRecord misc(db, "1.0.1", "/");
        auto index = PriceLists::lastUsed(misc);
        ASSERT_TRUE(index.ok());
        EXPECT_EQ(*index, c.index);
    }
}

TEST_F(PriceListsTest, itemPriceComesFromTheChosenList)
{
    ASSERT_TRUE(db.execute("UPDATE Prices SET \"Price List - 1\" = 1234500, \"Price List - 3\" = 99999 "
                           "WHERE Item = '24x16V'")
                    .ok());
    PriceLists lists;
    EXPECT_EQ(lists.ventPriceText("24x16V"), "$0.00") << "no data file yet";
    lists.attach(db);
    EXPECT_EQ(lists.ventPriceText("24x16V"), "$123.45");
    ASSERT_TRUE(lists.choose(2));
    EXPECT_EQ(lists.price("24x16V"), Money{99999});
    EXPECT_EQ(lists.ventPriceText("24x16V"), "$10.00");
    EXPECT_EQ(lists.price("no such item"), std::nullopt);
    EXPECT_EQ(lists.ventPriceText("no such item"), "$0.00");
}

} // namespace
} // namespace lumenar::pricing
