// The twenty price lists on a real data file: their names, the list used last, and an
// item's price in the chosen list.
#include "pricing/PriceLists.h"
#include "calc/Vents.h"
#include "pricing/VentClasses.h"
#include "support/DataFile.h"

#include <gtest/gtest.h>

#include <set>

namespace lumenar::pricing {
namespace {

// Gives each test a new data file in a directory of its own. The database is declared after the
// directory and so is destroyed before it.
class PriceListsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    store::Database db;

    void SetUp() override
    {
        db = test::newDataFile(dir);
        // A fatal failure here keeps the test body from running on a database that is not open.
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
    // Indexes run from 0 to 19 while the names count from 1, so index 9 is "Price List - 10" and
    // 20 is already out of range.
    EXPECT_THROW(PriceLists::name(-1), std::out_of_range);
    EXPECT_THROW(PriceLists::name(20), std::out_of_range);

    PriceLists lists{db};
    // choose() answers false both when the list is already the current one and when the index is
    // out of range; true means that the choice changed.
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
    // Only a whole number from 0 to 19 is taken as an index. Anything else gives list 0, and "4.5"
    // is not cut to 4.
    const Case cases[] = {{"General", 0}, {"4", 4}, {"19", 19}, {"20", 0}, {"-1", 0}, {"", 0}, {"4.5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        ASSERT_TRUE(db.execute("UPDATE Misc SET Last = ?1", {std::string(c.last)}).ok());
        // Made anew after each UPDATE, so nothing read for an earlier case can carry over.
        store::MiscRecord misc(db, "1.0.1", "/");
        auto index = PriceLists::lastUsed(misc);
        ASSERT_TRUE(index.ok());
        EXPECT_EQ(*index, c.index);
    }
}

TEST_F(PriceListsTest, itemPriceComesFromTheChosenList)
{
    // Prices are stored in ten-thousandths of a dollar: 1234500 is $123.45 and 99999 is $9.9999.
    ASSERT_TRUE(db.execute("UPDATE Prices SET \"Price List - 1\" = 1234500, \"Price List - 3\" = 99999 "
                           "WHERE Item = '24x16V'")
                    .ok());
    PriceLists lists{db};
    EXPECT_EQ(lists.ventPriceText("24x16V"), "$123.45");
    // Index 2 is the column "Price List - 3". price() gives the exact 9.9999, while the text
    // rounds it to "$10.00".
    ASSERT_TRUE(lists.choose(2));
    EXPECT_EQ(lists.price("24x16V"), Money{99999});
    EXPECT_EQ(lists.ventPriceText("24x16V"), "$10.00");
    // An unknown item has no price at all, which price() tells apart from a price of zero; the
    // text shows "$0.00" for it.
    EXPECT_EQ(lists.price("no such item"), std::nullopt);
    EXPECT_EQ(lists.ventPriceText("no such item"), "$0.00");
}

TEST_F(PriceListsTest, ventClassesListEachVentOfANewFileOnceUnderItsOwnClass)
{
    const auto& classes = ventClasses();
    ASSERT_EQ(classes.size(), 8u);
    const char* titles[] = {"1  Block Vent", "2  Block Vent", "3  Block Vent", "4  Block Vent",
                            "6  Block Vent", "8  Block Vent", "9  Block Vent", "12  Block Vent"};
    // Collects the sizes across all classes, so a size listed under two classes is caught as well
    // as one repeated within a class.
    std::set<std::string> seen;
    for (size_t k = 0; k < classes.size(); ++k) {
        EXPECT_EQ(classes[k].title, titles[k]);
        for (const auto& size : classes[k].sizes) {
            SCOPED_TRACE(size);
            EXPECT_TRUE(seen.insert(size).second) << "listed twice";
            // VentOption numbers the classes from 1 and the vector from 0, hence the + 1.
            EXPECT_EQ(calc::VentOption(size), static_cast<int>(k) + 1) << "the class the pane opens on";
            // A list entry is the size padded to five characters. Turning it back into an item
            // must drop the padding and add the "V" under which Prices keeps it.
            EXPECT_EQ(ventItemOfEntry(ventListEntry(size)), size + "V");
            EXPECT_EQ(ventListEntry(size).size(), 5u) << "right-aligned";
            EXPECT_EQ(store::toInt(*db.scalar("SELECT COUNT(*) FROM Prices WHERE Item = ?1", {size + "V"})), 1);
        }
    }
    EXPECT_EQ(seen.size(), 82u);
}

TEST_F(PriceListsTest, termsAndCellsOfTheChosenList)
{
    // The terms of a list are in the Accounts row that carries the list's name, so index 1 reads
    // 'Price List - 2'.
    ASSERT_TRUE(
        db.execute("UPDATE Accounts SET Tax = 7.25, Labor = 40, Include = 1 WHERE AcctName = 'Price List - 2'").ok());
    PriceLists lists{db};
    ASSERT_TRUE(lists.choose(1));
    auto terms = lists.terms();
    ASSERT_TRUE(terms.ok());
    EXPECT_EQ(terms->tax, 7.25);
    EXPECT_EQ(terms->labor, 40.0);
    EXPECT_EQ(terms->include, 1);

    auto missing = lists.cell("22x20V");
    ASSERT_TRUE(missing.ok());
    // An item that is not there is a successful answer with found unset, not an error. Once added,
    // it is found with a price of zero.
    EXPECT_FALSE(missing->found);
    ASSERT_TRUE(lists.addItem("22x20V").ok());
    auto added = lists.cell("22X20v");
    ASSERT_TRUE(added.ok());
    EXPECT_TRUE(added->found) << "items are found whatever their letter case";
    EXPECT_EQ(added->price, Money{0});
}

TEST_F(PriceListsTest, storingPricesWritesAllOfThemOrNone)
{
    PriceLists lists{db};
    ASSERT_TRUE(lists.choose(4));
    // The one price goes to every named item, in the chosen list's column only: 250000 is $25.00
    // in list index 4, and list 0 still has zero.
    ASSERT_TRUE(lists.storePrices({"6x6V", "6x8V"}, Money{250000}).ok());
    EXPECT_EQ(lists.price("6x6V"), Money{250000});
    EXPECT_EQ(lists.price("6x8V"), Money{250000});
    ASSERT_TRUE(lists.choose(0));
    EXPECT_EQ(lists.price("6x6V"), Money{0}) << "other lists keep their prices";

    // The second item is longer than the Item field holds: the first is not written either.
    auto failed = lists.storePrices({"8x8V", "a-vent-name-too-long-for-the-field"}, Money{10000});
    ASSERT_FALSE(failed.ok());
    // The price from before the call. Money{10000} here would mean that the first write outlived
    // the failure of the second.
    EXPECT_EQ(lists.price("8x8V"), Money{0});
}

} // namespace
} // namespace lumenar::pricing
