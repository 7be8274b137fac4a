#include "StoreFixture.h"

#include "store/Schema.h"

#include <algorithm>
#include <vector>

namespace lumenar::store {
namespace {

using test::kPassword;
using test::TempDir;

// Creates a live file and its backup in a temporary folder before each test; a test opens its own
// connection when it needs one.
class SchemaTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path live = dir / "quarvex.010";
    std::filesystem::path backup = dir / "quarvex.000";

    // The version and folder given here come back in the Misc row that later tests compare.
    void SetUp() override { ASSERT_OK(CreateDataFile(dir.path(), kPassword, "1.0.2357", "/home/ann/")); }

    Database openLive()
    {
        auto db = Database::open(live, kPassword);
        EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error().message);
        return std::move(db).value();
    }

    // A failed query is recorded as a test failure and returns no rows, so callers check the size
    // before they index into the result.
    static std::vector<Values> rows(Database& db, const std::string& sql)
    {
        auto r = db.query(sql);
        EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error().message);
        return r.ok() ? *r : std::vector<Values>{};
    }
};

// Reduces definitions to their names, in order, so they can be compared with the names read from
// the file.
std::vector<std::string> names(const std::vector<FieldDef>& defs)
{
    std::vector<std::string> out;
    for (const auto& d : defs)
        out.push_back(d.name);
    return out;
}

TEST_F(SchemaTest, newFile_hasTheTablesAndFieldsInOrder)
{
    auto db = openLive();
    std::vector<std::string> priceFields = {"Item"};
    for (int n = 1; n <= 20; ++n)
        priceFields.push_back("Price List - " + std::to_string(n));

    struct Case {
        const char* table;
        std::vector<std::string> fields;
    };
    // The order matters twice: the checks at the end of this test take Misc as cases[3] and Save
    // as cases[4], so a case inserted before them shifts both.
    const Case cases[] = {
        {"Accounts", {"AcctName", "Tax", "Include", "Labor"}},
        {"Prices", priceFields},
        {"Patterns", {"PName", "Position", "XSelect"}},
        {"Misc",
         {"Last", "TitleA", "TitleB", "TitleC", "TitleD", "VellumorVer", "PnlPath", "TblNum", "CTotalNoTax",
          "CTotalPrice", "CTotalLabor", "CTotalMatLbr", "StrErr", "Sec"}},
        {"Save",
         {"SaveID",     "Size",       "Qty",         "Position",   "PnlSelect", "PanelPrice", "TotalTx", "TotalNoTax",
          "TotalPrice", "TotalLabor", "TotalMatLbr", "CalcPnlPrc", "Vent",      "VentIdx",    "VLoc",    "Four",
          "Blk88S",     "Blk68S",     "Blk66S",      "Blk48S",     "Blk88V",    "Blk68V",     "Blk66V",  "Blk48V",
          "FSize",      "FSize2",     "FFoot",       "FFoot2",     "FStyle",    "FVent",      "FVent2",  "FPattern"}},
    };
    std::vector<std::string> tablesInFile;
    // Ordered by rowid, sqlite_master lists the tables as they were created, so this also fixes
    // the order of creation.
    for (const Values& r : rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))
        tablesInFile.push_back(toText(r[0]));
    EXPECT_EQ(tablesInFile, (std::vector<std::string>{"Accounts", "Prices", "Patterns", "Misc", "Save"}));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto fields = db.fieldNames(c.table);
        ASSERT_OK(fields);
        EXPECT_EQ(*fields, c.fields);
    }
    // The definitions other code reads agree with the file.
    EXPECT_EQ(names(saveFields()), cases[4].fields);
    EXPECT_EQ(names(miscFields("/home/ann/Vellumor")), cases[3].fields);
}

TEST_F(SchemaTest, newFile_fieldsCarryTheirTypesAndSizes)
{
    auto db = openLive();
    struct Case {
        const char* table;
        const char* field;
        FieldType type;
        int size;
    };
    const Case cases[] = {
        {"Accounts", "AcctName", FieldType::Text, 80},
        {"Accounts", "Tax", FieldType::Single, 0},
        {"Accounts", "Include", FieldType::Int16, 0},
        {"Prices", "Item", FieldType::Text, 15},
        {"Prices", "Price List - 20", FieldType::Currency, 0},
        {"Patterns", "PName", FieldType::Text, 20},
        {"Misc", "PnlPath", FieldType::Text, 250},
        {"Misc", "VellumorVer", FieldType::Text, 20},
        {"Save", "SaveID", FieldType::Int32, 0},
        {"Save", "Qty", FieldType::Int16, 0},
        {"Save", "TotalTx", FieldType::Currency, 0},
        {"Save", "Vent", FieldType::Text, 10},
        {"Save", "FSize", FieldType::Text, 100},
        {"Save", "FPattern", FieldType::Text, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        // table_info: cid, name, type (as declared), notnull, dflt_value, pk
        const auto info = rows(db, std::string("PRAGMA table_info(\"") + c.table + "\")");
        const auto found =
            std::find_if(info.begin(), info.end(), [&](const Values& r) { return toText(r[1]) == c.field; });
        ASSERT_NE(found, info.end());
        const FieldDef def = fieldTypeFromDecl(toText((*found)[2]));
        EXPECT_EQ(def.type, c.type);
        EXPECT_EQ(def.size, c.size);
    }
}

TEST_F(SchemaTest, newFile_holdsTheInitialRows)
{
    auto db = openLive();

    // Fields are named one by one, so the result lines up with expectedMisc whatever order the
    // table has.
    auto misc = rows(db,
                     "SELECT Last, TitleA, TitleB, TitleC, TitleD, VellumorVer, PnlPath, TblNum, CTotalNoTax, "
                     "CTotalPrice, CTotalLabor, CTotalMatLbr, StrErr, Sec FROM Misc");
    ASSERT_EQ(misc.size(), 1u);
    // The empty titles are empty text, not Null; Value{} in their place would not be equal.
    const Values expectedMisc = {std::string("General"),
                                 std::string(),
                                 std::string(),
                                 std::string(),
                                 std::string(),
                                 std::string("1.0.2357"),
                                 std::string("/home/ann/Vellumor"),
                                 std::int64_t{100},
                                 std::int64_t{0},
                                 std::int64_t{0},
                                 std::int64_t{0},
                                 std::int64_t{0},
                                 std::int64_t{0},
                                 std::string(1, '\x14')};
    EXPECT_EQ(misc[0], expectedMisc);

    auto patterns = rows(db, "SELECT PName, Position, XSelect FROM Patterns ORDER BY rowid");
    const std::vector<Values> expectedPatterns = {
        {std::string("Wave"), std::int64_t{0}, std::int64_t{0}},
        {std::string("Diamond"), std::int64_t{1}, std::int64_t{0}},
        {std::string("Clear"), std::int64_t{2}, std::int64_t{0}},
    };
    EXPECT_EQ(patterns, expectedPatterns);

    auto accounts = rows(db, "SELECT AcctName, Tax, Include, Labor FROM Accounts ORDER BY rowid");
    ASSERT_EQ(accounts.size(), 20u);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        // Tax and Labor are expected as reals and Include as an integer, which follows their field
        // types.
        const Values expected = {"Price List - " + std::to_string(n), 0.0, std::int64_t{0}, 0.0};
        // Names count from 1 and rows from 0: "Price List - 20" is at index 19.
        EXPECT_EQ(accounts[static_cast<size_t>(n - 1)], expected);
    }

    EXPECT_TRUE(rows(db, "SELECT * FROM Save").empty());
}

TEST_F(SchemaTest, newFile_pricesListEveryItemInOrderAtZero)
{
    // The items of a new file, in the order they are inserted.
    const std::vector<std::string> expected = {
        "1X1A",   "Dryer",  "6x6V",   "6x8V",   "8x6V",   "8x8V",   "6x12V",  "6x14V",  "6x16V",  "8x10V",  "8x12V",
        "8x14V",  "8x16V",  "10x8V",  "12x6V",  "12x8V",  "14x6V",  "14x8V",  "16x6V",  "16x8V",  "6x18V",  "6x24V",
        "8x18V",  "8x24V",  "18x6V",  "18x8V",  "20x6V",  "20x8V",  "22x6V",  "22x8V",  "24x6V",  "24x8V",  "6x32V",
        "8x32V",  "10x16V", "12x12V", "12x14V", "12x16V", "14x12V", "14x14V", "14x16V", "16x10V", "16x12V", "16x14V",
        "16x16V", "32x6V",  "32x8V",  "10x24V", "12x18V", "12x24V", "14x18V", "14x24V", "16x18V", "16x24V", "18x12V",
        "18x14V", "18x16V", "20x12V", "20x14V", "20x16V", "22x12V", "22x14V", "22x16V", "24x10V", "24x12V", "24x14V",
        "24x16V", "32x10V", "32x12V", "32x14V", "32x16V", "18x18V", "18x24V", "20x18V", "20x24V", "22x18V", "22x24V",
        "24x18V", "24x24V", "32x18V", "32x24V", "6x22V",  "6x20V",  "8x22V",  "6x26V",  "6x28V",  "6x30V",  "8x26V",
        "8x28V",  "8x30V",  "26x6V",  "26x8V",  "28x6V",  "28x8V",  "12x22V", "14x22V", "16x22V", "12x26V", "12x28V",
        "12x32V", "14x26V", "14x28V", "14x32V", "16x26V", "16x28V", "16x32V", "26x12V", "26x14V", "26x16V", "28x12V",
        "28x14V", "28x16V", "18x22V", "20x22V", "22x22V", "24x22V", "18x26V", "18x28V", "18x32V", "20x26V", "20x28V",
        "20x32V", "22x26V", "22x28V", "22x32V", "24x26V", "24x28V", "24x32V", "26x18V", "26x20V", "26x22V", "26x24V",
        "28x18V", "28x20V", "28x22V", "28x24V", "32x22V", "26x26V", "26x28V", "26x30V", "26x32V", "28x26V", "28x28V",
        "28x30V", "28x32V", "32x26V", "32x28V", "32x30V", "32x32V", "30x6V",  "30x8V",  "30x12V", "30x14V", "30x16V",
        "30x18V", "30x20V", "30x22V", "30x24V", "30x26V", "30x28V", "30x30V", "30x32V", "8x8B",   "6x8B",   "6x6B",
        "4x8B"};
    ASSERT_EQ(expected.size(), 166u);

    auto db = openLive();
    // The fields in the file's order: Item, then the twenty price lists.
    const auto prices = rows(db, "SELECT * FROM Prices ORDER BY rowid");
    ASSERT_EQ(prices.size(), expected.size());
    for (size_t i = 0; i < prices.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(prices[i].size(), 21u);
        EXPECT_EQ(prices[i][0], Value{expected[i]});
        for (size_t n = 1; n <= 20; ++n)
            EXPECT_EQ(prices[i][n], Value{std::int64_t{0}});
    }
}

TEST_F(SchemaTest, newFile_hasItsFourIndexes)
{
    auto db = openLive();
    auto idx = rows(db, "SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' ORDER BY tbl_name");
    // Each entry joins the table name with what follows " ON " in the index's SQL; the 4 skips
    // those four characters. "CREATE INDEX x ON Save (SaveID)" on table Save gives "Save: Save
    // (SaveID)". The name of the index, x here, is left out of the comparison.
    std::vector<std::string> seen;
    for (const Values& r : idx)
        seen.push_back(toText(r[0]) + ": " + toText(r[1]).substr(toText(r[1]).find(" ON ") + 4));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Accounts: Accounts (AcctName)", "Patterns: Patterns (PName)",
                                        "Prices: Prices (Item)", "Save: Save (SaveID)"}));
}

TEST_F(SchemaTest, backupCopy_isTheSameEncryptedFile)
{
    // Compared byte by byte, so the backup has to be an exact copy; a second file with merely the
    // same rows would not be enough.
    EXPECT_EQ(test::readFile(backup), test::readFile(live));
    // Neither temporary name may be left behind after a successful creation.
    EXPECT_FALSE(std::filesystem::exists(dir / "quarvex.010.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "quarvex.000.tmp"));
    // Opens with the same password as the live file, so it can take that file's place.
    auto db = Database::open(backup, kPassword);
    ASSERT_OK(db);
    auto n = db->scalar("SELECT count(*) FROM Prices");
    ASSERT_OK(n);
    EXPECT_EQ(toInt(*n), 166);
}

TEST_F(SchemaTest, createAgain_refusesToReplaceTheLiveFile)
{
    const std::string before = test::readFile(live);
    auto again = CreateDataFile(dir.path(), kPassword, "1.0.1", "/home/ann/");
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().number, base::errc::kAlreadyExists);
    EXPECT_EQ(test::readFile(live), before);
}

// Works without the fixture, whose SetUp would already have created a file.
TEST(CreateDataFile, missingFolder_failsWithoutFiles)
{
    TempDir dir;
    auto r = CreateDataFile(dir / "absent", kPassword, "1.0.1", "/home/ann/");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, 75);
    // The missing folder is not created on the way to the error.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

// PnlPath had no default in the file, so a Misc row written without it read Null.
TEST(CreateDataFile, pnlPath_isTheDriveRootAndVellumorInTheRowAndAsDefault)
{
    struct Case {
        const char* driveRoot;
        const char* expected;
    };
    // With or without the final slash the root gives the same path, with exactly one separator.
    const Case cases[] = {
        {"/home/ann/", "/home/ann/Vellumor"},
        {"/home/ann", "/home/ann/Vellumor"},
        {"/home/o'brien/", "/home/o'brien/Vellumor"}, // a quote must not break the schema
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driveRoot);
        // A new folder for each case, since CreateDataFile refuses a folder that already holds a
        // live file.
        TempDir dir;
        ASSERT_OK(CreateDataFile(dir.path(), kPassword, "1.0.1", c.driveRoot));
        auto db = Database::open(dir / "quarvex.010", kPassword);
        ASSERT_OK(db);
        auto initial = db->scalar("SELECT PnlPath FROM Misc");
        ASSERT_OK(initial);
        EXPECT_EQ(toText(*initial), c.expected);

        ASSERT_OK(db->execute("DELETE FROM Misc"));
        // Leaves each field to its column default, which shows that the path is stored in the
        // table definition and not only in the first row.
        ASSERT_OK(db->execute("INSERT INTO Misc DEFAULT VALUES"));
        auto row = db->query("SELECT PnlPath, TblNum, StrErr, CTotalPrice, Last FROM Misc");
        ASSERT_OK(row);
        ASSERT_EQ(row->size(), 1u);
        // Column defaults differ from the starting row: TblNum is 1 here but 100 in a new file,
        // and Last is Null instead of "General". A row inserted with defaults alone is therefore
        // not the same as the initial one.
        const Values expected = {std::string(c.expected), std::int64_t{1}, std::int64_t{0}, std::int64_t{0}, Value{}};
        EXPECT_EQ(row->front(), expected);
    }
}

} // namespace
} // namespace lumenar::store
