#include "StoreFixture.h"

#include "store/RecordSet.h"

namespace lumenar::store {
namespace {

using test::StoreTest;

// Gives each test a new database whose Panels rows have Qty 1 to 4 in insertion order, so Qty
// identifies a row.
class RecordSetTest : public StoreTest {
protected:
    Database db;

    void SetUp() override
    {
        db = createDb();
        createPanels(db);
        // The first and last differ only in case, which the search and DISTINCT tests depend on.
        const char* sizes[] = {"48x48 Wave", "32x40 Clear", "16x16 Diamond", "48X48 WAVE"};
        std::int64_t qty = 1;
        for (const char* s : sizes)
            ASSERT_OK(db.execute("INSERT INTO Panels (Size, Qty) VALUES (?1, ?2)", {s, qty++}));
    }

    RecordSet openSet(std::string_view source, Values params = {})
    {
        auto rs = RecordSet::open(db, source, std::move(params));
        EXPECT_TRUE(rs.ok()) << (rs.ok() ? "" : rs.error().message);
        return std::move(rs).value();
    }

    // Asks the table directly, so it shows what is stored whatever a RecordSet holds in memory.
    // The default condition "1" is true for each row and counts the whole table.
    std::int64_t count(std::string_view where = "1", Values params = {})
    {
        auto n = db.scalar("SELECT count(*) FROM Panels WHERE " + std::string(where), params);
        EXPECT_TRUE(n.ok());
        return n.ok() ? toInt(*n) : -1;
    }
};

TEST_F(RecordSetTest, walk_visitsEveryRowInOrderWithExactCount)
{
    auto rs = openSet("SELECT * FROM Panels ORDER BY Qty DESC");
    EXPECT_EQ(rs.recordCount(), 4u);
    std::vector<std::int64_t> seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        seen.push_back(rs.integer("Qty"));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{4, 3, 2, 1}));
    rs.moveLast();
    EXPECT_EQ(rs.integer("qty"), 1); // field names without regard to case

    auto empty = openSet("SELECT * FROM Panels WHERE Qty > ?1", {std::int64_t{99}});
    EXPECT_EQ(empty.recordCount(), 0u);
    EXPECT_TRUE(empty.eof());
    auto v = empty.value("Qty");
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.error().number, base::errc::kNoCurrentRecord);
}

TEST_F(RecordSetTest, findFirst_comparesTextWithoutCaseAndReportsNoMatch)
{
    auto rs = openSet("Panels");
    struct Case {
        const char* name;
        const char* field;
        Value value;
        bool found;
        std::int64_t qty;
    };
    const Case cases[] = {
        {"exact text", "Size", std::string("32x40 Clear"), true, 2},
        {"other case finds the first", "Size", std::string("48x48 wave"), true, 1},
        {"number", "Qty", std::int64_t{3}, true, 3},
        {"number as real", "Qty", 4.0, true, 4},
        {"missing text", "Size", std::string("48x48"), false, 0},
        {"text against a number field", "Qty", std::string("3"), false, 0},
        {"null matches nothing", "Size", Value{}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rs.moveLast();
        auto found = rs.findFirst(c.field, c.value);
        ASSERT_OK(found);
        EXPECT_EQ(*found, c.found);
        EXPECT_EQ(rs.noMatch(), !c.found);
        EXPECT_EQ(rs.hasCurrent(), c.found);
        if (c.found) {
            EXPECT_EQ(rs.integer("Qty"), c.qty);
        }
    }
    auto unknown = rs.findFirst("Sise", std::string("x"));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().number, base::errc::kNotInCollection);
}

TEST_F(RecordSetTest, addNew_writesBoundValuesAndTakesTableDefaults)
{
    auto rs = openSet("SELECT * FROM Panels ORDER BY Qty ASC");
    ASSERT_TRUE(rs.updatable());
    rs.moveFirst();
    const std::string tricky = "it's \"8\"";
    ASSERT_OK(rs.addNew());
    ASSERT_OK(rs.set("Size", tricky));
    ASSERT_OK(rs.set("Price", std::int64_t{1234567}));
    ASSERT_OK(rs.update());

    // The current record stays; the new one is at the end and reachable by lastModified.
    EXPECT_EQ(rs.integer("Qty"), 1);
    EXPECT_EQ(rs.recordCount(), 5u);
    ASSERT_TRUE(rs.lastModified());
    // lastModified() is the way to the added row, as update() does not move to it. Size tells it
    // apart here, because its default Qty of 1 equals that of the first row.
    ASSERT_OK(rs.setBookmark(*rs.lastModified()));
    EXPECT_EQ(rs.text("Size"), tricky);
    EXPECT_EQ(rs.integer("Qty"), 1) << "default of the table";
    EXPECT_EQ(rs.integer("SaveID"), 1);
    EXPECT_EQ(rs.integer("Price"), 1234567);
    EXPECT_EQ(count("Size = ?1 AND Price = ?2", {tricky, std::int64_t{1234567}}), 1);
}

TEST_F(RecordSetTest, edit_changesOnlyTheCurrentRowAndOnlySetFields)
{
    // A known Price in each row would expose an edit that overwrites fields it was not given.
    ASSERT_OK(db.execute("UPDATE Panels SET Price = 500"));
    auto rs = openSet("SELECT * FROM Panels WHERE Qty >= ?1 ORDER BY Qty ASC", {std::int64_t{2}});
    ASSERT_TRUE(rs.updatable());
    ASSERT_OK(rs.findFirst("Size", std::string("16x16 diamond")));
    ASSERT_OK(rs.edit());
    ASSERT_OK(rs.set("Qty", std::int64_t{7}));
    ASSERT_OK(rs.update());
    // The changed value is visible in the set at once, without a requery.
    EXPECT_EQ(rs.integer("Qty"), 7);
    EXPECT_EQ(rs.integer("Price"), 500);
    EXPECT_EQ(count("Qty = 7"), 1);
    EXPECT_EQ(count("Qty = 7 AND Size = '16x16 Diamond' AND Price = 500"), 1);
    EXPECT_EQ(count("Qty IN (1, 2, 4)"), 3);
}

TEST_F(RecordSetTest, refusedWrite_reportsErrorAndKeepsTheRow)
{
    auto rs = openSet("Panels");
    ASSERT_OK(rs.findFirst("Size", std::string("32x40 Clear")));
    struct Case {
        const char* name;
        const char* field;
        Value value;
    };
    const Case cases[] = {
        {"text too long", "Size", std::string(21, 'x')},
        {"16-bit out of range", "Qty", std::int64_t{40000}},
        {"32-bit out of range", "SaveID", std::int64_t{1} << 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_OK(rs.edit());
        ASSERT_OK(rs.set(c.field, c.value));
        auto r = rs.update();
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, base::errc::kFieldTooSmall);
        EXPECT_TRUE(rs.editing()) << "the buffer stays for a correction";
        rs.cancelUpdate();
        EXPECT_EQ(rs.text("Size"), "32x40 Clear");
        EXPECT_EQ(rs.integer("Qty"), 2);
    }
    EXPECT_EQ(count("Size = '32x40 Clear' AND Qty = 2 AND SaveID = 1"), 1);

    ASSERT_OK(rs.addNew());
    ASSERT_OK(rs.set("Qty", std::int64_t{-40000}));
    EXPECT_FALSE(rs.update().ok());
    EXPECT_EQ(count(), 4);
}

TEST_F(RecordSetTest, singleField_keepsWhatAFloatHolds)
{
    auto rs = openSet("Panels");
    ASSERT_OK(rs.edit());
    ASSERT_OK(rs.set("Tax", 0.0825));
    ASSERT_OK(rs.update());
    // 0.0825 has no exact binary form, so rounding it to a float and widening it again gives a
    // slightly different double. Code that compares a Single field with a double literal has to
    // allow for this.
    EXPECT_EQ(rs.real("Tax"), static_cast<double>(0.0825f));
    EXPECT_NE(rs.real("Tax"), 0.0825);
}

TEST_F(RecordSetTest, remove_deletesTheCurrentRowAndMovesToTheNext)
{
    auto rs = openSet("SELECT * FROM Panels ORDER BY Qty ASC");
    ASSERT_OK(rs.findFirst("Qty", std::int64_t{2}));
    ASSERT_OK(rs.remove());
    EXPECT_EQ(rs.recordCount(), 3u);
    // The record after the deleted one becomes current, so a loop that removes rows must not also
    // call moveNext(), or it would skip one.
    EXPECT_EQ(rs.integer("Qty"), 3);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count("Qty = 2"), 0);

    rs.moveLast();
    ASSERT_OK(rs.remove());
    // With no row after the deleted one the set is at its end, and a further remove() has nothing
    // to act on.
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.remove().ok());
}

TEST_F(RecordSetTest, requery_showsChangesMadeElsewhere)
{
    auto rs = openSet("SELECT * FROM Panels WHERE Qty <= ?1 ORDER BY Qty", {std::int64_t{2}});
    EXPECT_EQ(rs.recordCount(), 2u);
    // These two changes keep the number of matching rows at 2: Qty 1 and 2 before, 0 and 1 after.
    // The count alone could not show whether the set was read again, so the first row's values are
    // checked as well.
    ASSERT_OK(db.execute("UPDATE Panels SET Qty = 0 WHERE Qty = 4"));
    ASSERT_OK(db.execute("DELETE FROM Panels WHERE Qty = 2"));
    EXPECT_EQ(rs.recordCount(), 2u);
    // Runs the query again with the parameter given at opening, 2, and makes the first row
    // current.
    ASSERT_OK(rs.requery());
    EXPECT_EQ(rs.recordCount(), 2u);
    EXPECT_EQ(rs.integer("Qty"), 0);
    EXPECT_EQ(rs.text("Size"), "48X48 WAVE");
}

TEST_F(RecordSetTest, storedQuery_isUpdatableThroughItsName)
{
    // SQLite does not accept a plain UPDATE on a view, so for an updatable set the write has to
    // reach the Panels row behind it.
    ASSERT_OK(db.createView("QryPnl", "SELECT * FROM [Panels] ORDER BY [Qty] ASC;"));
    auto rs = openSet("QryPnl");
    ASSERT_TRUE(rs.updatable());
    EXPECT_EQ(rs.integer("Qty"), 1);
    ASSERT_OK(rs.findFirst("Size", std::string("16X16 DIAMOND")));
    ASSERT_OK(rs.edit());
    ASSERT_OK(rs.set("Price", std::int64_t{250000}));
    ASSERT_OK(rs.update());
    EXPECT_EQ(count("Price = 250000 AND Qty = 3"), 1);
}

TEST_F(RecordSetTest, sumOrJoin_isReadOnly)
{
    auto sum = openSet("SELECT SUM (Qty) AS [ListTotals] FROM Panels WHERE [Qty] > ?1", {std::int64_t{1}});
    EXPECT_FALSE(sum.updatable());
    EXPECT_EQ(sum.integer("ListTotals"), 2 + 3 + 4);
    auto r = sum.edit();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kReadOnlyObject);

    auto distinct = openSet("SELECT DISTINCT Size FROM Panels");
    EXPECT_FALSE(distinct.updatable());
    EXPECT_EQ(distinct.recordCount(), 3u) << "sizes compare without regard to case";
}

TEST_F(RecordSetTest, afterClose_readsStillWorkAndWritesReportClosed)
{
    auto rs = openSet("Panels");
    db.close();
    EXPECT_EQ(rs.text("Size"), "48x48 Wave");
    ASSERT_OK(rs.edit());
    ASSERT_OK(rs.set("Qty", std::int64_t{9}));
    auto r = rs.update();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kObjectClosed);
    EXPECT_FALSE(rs.requery().ok());
}

TEST_F(RecordSetTest, clone_sharesTheRowsWithItsOwnCurrentRecord)
{
    auto rs = openSet("SELECT * FROM Panels ORDER BY Qty ASC");
    ASSERT_OK(rs.findFirst("Qty", std::int64_t{2}));
    auto copy = rs.clone();
    auto atEnd = rs.clone();
    EXPECT_FALSE(copy.hasCurrent()) << "a clone starts without a current record";
    EXPECT_EQ(copy.value("Qty").error().number, base::errc::kNoCurrentRecord);

    // Walking the clone leaves the original where it was.
    std::vector<std::int64_t> seen;
    for (copy.moveFirst(); !copy.eof(); copy.moveNext())
        seen.push_back(copy.integer("Qty"));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(rs.integer("Qty"), 2);

    // Bookmarks are shared, and so are writes.
    ASSERT_OK(copy.setBookmark(*rs.bookmark()));
    ASSERT_OK(copy.edit());
    ASSERT_OK(copy.set("Price", std::int64_t{70000}));
    ASSERT_OK(copy.update());
    EXPECT_EQ(rs.integer("Price"), 70000);
    ASSERT_OK(copy.addNew());
    ASSERT_OK(copy.set("Size", std::string("8x8 added")));
    ASSERT_OK(copy.update());
    EXPECT_EQ(rs.recordCount(), 5u);
    EXPECT_TRUE(atEnd.eof()) << "an added record does not become anyone's current record";
    EXPECT_EQ(rs.integer("Qty"), 2);

    // Deleting the record the clone stands on leaves it without one until it moves.
    const std::int64_t deleted = *rs.bookmark();
    ASSERT_OK(rs.remove());
    EXPECT_EQ(copy.recordCount(), 4u);
    EXPECT_FALSE(copy.hasCurrent());
    EXPECT_FALSE(copy.eof());
    EXPECT_EQ(copy.edit().error().number, base::errc::kNoCurrentRecord);
    EXPECT_EQ(copy.setBookmark(deleted).error().number, base::errc::kBadBookmark);
    copy.moveNext();
    EXPECT_EQ(copy.integer("Qty"), 3);
    copy.movePrevious();
    EXPECT_EQ(copy.integer("Qty"), 1) << "the deleted record is skipped";
    seen.clear();
    for (copy.moveFirst(); !copy.eof(); copy.moveNext())
        seen.push_back(copy.integer("Qty"));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 3, 4, 1}));

    // The clone outlives the original; a requery through it is seen by the other clones.
    rs = openSet("Panels");
    ASSERT_OK(db.execute("DELETE FROM Panels WHERE Qty = 4"));
    ASSERT_OK(atEnd.requery());
    EXPECT_EQ(copy.recordCount(), 3u);
    EXPECT_FALSE(copy.hasCurrent());
    EXPECT_TRUE(copy.eof());
    copy.moveFirst();
    EXPECT_EQ(copy.integer("Qty"), 1);
}

TEST_F(RecordSetTest, unknownSource_reportsNoSuchTable)
{
    auto rs = RecordSet::open(db, "Nothing");
    ASSERT_FALSE(rs.ok());
    EXPECT_EQ(rs.error().number, base::errc::kNoSuchTable);
}

} // namespace
} // namespace lumenar::store
