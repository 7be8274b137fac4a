#include "StoreFixture.h"

#include "store/RecordSet.h"
#include "store/Schema.h"

#include <set>

namespace lumenar::store {
namespace {

using test::kPassword;
using test::TempDir;

class SchemaTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path live = dir / "quarvex.010";
    std::filesystem::path backup = dir / "quarvex.000";

    void SetUp() override { ASSERT_OK(CreateDataFile(dir.path(), kPassword, "1.0.2357", "/home/ann/")); }

    Database openLive()
    {
        auto db = Database::open(live, kPassword);
        EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error().message);
        return std::move(db).value();
    }

    static std::vector<Values> rows(Database& db, const std::string& sql)
    {
        auto r = db.query(sql);
        EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error().message);
        return r.ok() ? *r : std::vector<Values>{};
    }
};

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
    const Case cases[] = {
        {"Accounts", {"AcctName", "Tax", "Include", "Labor"}},
        {"Prices", priceFields},
        {"Patterns", {"PName", "Position", "XSelect"}},
        {"Misc",
         {"Last", "TitleA", "TitleB", "TitleC", "TitleD", "VellumorVer", "PnlPath", "TblNum", "CTotalNoTax",
          "CTotalPrice", "CTotalLabor", "CTotalMatLbr", "StrErr", "Sec"}},
        {"Save", {"SaveID", "Size", "Qty", "Position", "PnlSelect", "PanelPrice", "TotalTx", "TotalNoTax",
                  "TotalPrice", "TotalLabor", "TotalMatLbr", "CalcPnlPrc", "Vent", "VentIdx", "VLoc", "Four",
                  "Blk88S", "Blk68S", "Blk66S", "Blk48S", "Blk88V", "Blk68V", "Blk66V", "Blk48V", "FSize",
                  "FSize2", "FFoot", "FFoot2", "FStyle", "FVent", "FVent2", "FPattern"}},
    };
    std::vector<std::string> tablesInFile;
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
        {"Accounts", "AcctName", FieldType::Text, 80},  {"Accounts", "Tax", FieldType::Single, 0},
        {"Accounts", "Include", FieldType::Int16, 0},   {"Prices", "Item", FieldType::Text, 15},
        {"Prices", "Price List - 20", FieldType::Currency, 0}, {"Patterns", "PName", FieldType::Text, 20},
        {"Misc", "PnlPath", FieldType::Text, 250},      {"Misc", "VellumorVer", FieldType::Text, 20},
        {"Save", "SaveID", FieldType::Int32, 0},        {"Save", "Qty", FieldType::Int16, 0},
        {"Save", "TotalTx", FieldType::Currency, 0},    {"Save", "Vent", FieldType::Text, 10},
        {"Save", "FSize", FieldType::Text, 100},        {"Save", "FPattern", FieldType::Text, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        auto rs = RecordSet::open(db, c.table);
        ASSERT_OK(rs);
        const FieldDef* def = rs->fieldDef(c.field);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->type, c.type);
        EXPECT_EQ(def->size, c.size);
    }
}

TEST_F(SchemaTest, newFile_holdsTheInitialRows)
{
    auto db = openLive();

    auto misc = rows(db, "SELECT Last, TitleA, TitleB, TitleC, TitleD, VellumorVer, PnlPath, TblNum, CTotalNoTax, "
                         "CTotalPrice, CTotalLabor, CTotalMatLbr, StrErr, Sec FROM Misc");
    ASSERT_EQ(misc.size(), 1u);
    const Values expectedMisc = {std::string("General"), std::string(), std::string(), std::string(),
                                 std::string(), std::string("1.0.2357"), std::string("/home/ann/Vellumor"),
                                 std::int64_t{100}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0},
                                 std::int64_t{0}, std::int64_t{0}, std::string(1, '\x14')};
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
        const Values expected = {"Price List - " + std::to_string(n), 0.0, std::int64_t{0}, 0.0};
        EXPECT_EQ(accounts[static_cast<size_t>(n - 1)], expected);
    }

    EXPECT_TRUE(rows(db, "SELECT * FROM Save").empty());
}

TEST_F(SchemaTest, newFile_pricesListEveryItemInOrderAtZero)
{
    auto db = openLive();
    auto rs = RecordSet::open(db, "Prices");
    ASSERT_OK(rs);
    ASSERT_EQ(rs->recordCount(), 166u);
    ASSERT_EQ(rs->fields().size(), 21u);
    size_t i = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rs->text("Item"), kPriceItems[i]);
        for (int n = 1; n <= 20; ++n) {
            auto v = rs->value(priceListName(n));
            ASSERT_OK(v);
            EXPECT_EQ(*v, Value{std::int64_t{0}});
        }
    }
    EXPECT_EQ(kPriceItems.front(), "1X1A");
    EXPECT_EQ(kPriceItems[1], "Dryer");
    EXPECT_EQ(kPriceItems.back(), "4x8B");
    EXPECT_EQ(std::set<std::string_view>(kPriceItems.begin(), kPriceItems.end()).size(), 166u);
    size_t vents = 0;
    for (auto item : kPriceItems)
        vents += item.back() == 'V';
    EXPECT_EQ(vents, 160u);
}

TEST_F(SchemaTest, newFile_hasItsFourIndexes)
{
    auto db = openLive();
    auto idx = rows(db, "SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' ORDER BY tbl_name");
    std::vector<std::string> seen;
    for (const Values& r : idx)
        seen.push_back(toText(r[0]) + ": " + toText(r[1]).substr(toText(r[1]).find(" ON ") + 4));
    EXPECT_EQ(seen, (std::vector<std::string>{"Accounts: Accounts (AcctName)", "Patterns: Patterns (PName)",
                                              "Prices: Prices (Item)", "Save: Save (SaveID)"}));
}

TEST_F(SchemaTest, backupCopy_isTheSameEncryptedFile)
{
    EXPECT_EQ(test::readFile(backup), test::readFile(live));
    EXPECT_FALSE(std::filesystem::exists(dir / "quarvex.010.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "quarvex.000.tmp"));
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
    EXPECT_EQ(again.error().number, errc::kAlreadyExists);
    EXPECT_EQ(test::readFile(live), before);
}

TEST(CreateDataFile, missingFolder_failsWithoutFiles)
{
    TempDir dir;
    auto r = CreateDataFile(dir / "absent", kPassword, "1.0.1", "/home/ann/");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, 75);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

// PnlPath had no default in the file, so a Misc row written without it read Null.
TEST(CreateDataFile, pnlPath_isTheDriveRootAndVellumorInTheRowAndAsDefault)
{
    struct Case {
        const char* driveRoot;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/ann/", "/home/ann/Vellumor"},
        {"/home/ann", "/home/ann/Vellumor"},
        {"/home/o'brien/", "/home/o'brien/Vellumor"},  // a quote must not break the schema
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driveRoot);
        TempDir dir;
        ASSERT_OK(CreateDataFile(dir.path(), kPassword, "1.0.1", c.driveRoot));
        auto db = Database::open(dir / "quarvex.010", kPassword);
        ASSERT_OK(db);
        auto initial = db->scalar("SELECT PnlPath FROM Misc");
        ASSERT_OK(initial);
        EXPECT_EQ(toText(*initial), c.expected);

        ASSERT_OK(db->execute("DELETE FROM Misc"));
        ASSERT_OK(db->execute("INSERT INTO Misc DEFAULT VALUES"));
        auto row = db->query("SELECT PnlPath, TblNum, StrErr, CTotalPrice, Last FROM Misc");
        ASSERT_OK(row);
        ASSERT_EQ(row->size(), 1u);
        const Values expected = {std::string(c.expected), std::int64_t{1}, std::int64_t{0}, std::int64_t{0}, Value{}};
        EXPECT_EQ(row->front(), expected);
    }
}

} // namespace
} // namespace lumenar::store
