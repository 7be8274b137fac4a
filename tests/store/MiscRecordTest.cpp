#include "StoreFixture.h"

#include "store/MiscRecord.h"
#include "store/Schema.h"

namespace lumenar::store {
namespace {

using test::kPassword;
using test::TempDir;

class MiscRecordTest : public ::testing::Test {
protected:
    // Declared first because live is built from it; members are destroyed in reverse, so db goes
    // before the folder its file lies in.
    TempDir dir;
    std::filesystem::path live = dir / "quarvex.010";
    Database db;

    void SetUp() override
    {
        ASSERT_OK(CreateDataFile(dir.path(), kPassword, "1.0.2357", "/home/ann/"));
        reopen();
    }
    void reopen()
    {
        // The first call comes from SetUp with a db that was never opened, so close() has to
        // accept that too.
        db.close();
        auto opened = Database::open(live, kPassword);
        ASSERT_OK(opened);
        db = std::move(opened).value();
    }
    // Version and folder differ on purpose from those SetUp gives to CreateDataFile: "1.2.3" in
    // the row means the record inserted it, "1.0.2357" means it came with the file.
    MiscRecord record() { return MiscRecord(db, "1.2.3", "/home/bob/"); }
    std::int64_t rowCount()
    {
        auto n = db.scalar("SELECT count(*) FROM Misc");
        EXPECT_TRUE(n.ok());
        // -1 can never be a count, so a failed query also fails the caller's comparison.
        return n.ok() ? toInt(*n) : -1;
    }
};

// Each field read by its own name: a name mapped to the wrong column shows here.
TEST_F(MiscRecordTest, newFile_readsEachFieldByItsName)
{
    auto misc = record();
    struct Case {
        MiscField field;
        Value expected;
    };
    const Case cases[] = {
        {MiscField::Last, std::string("General")},
        {MiscField::TitleA, std::string()},
        {MiscField::TitleD, std::string()},
        {MiscField::VellumorVer, std::string("1.0.2357")},
        {MiscField::PnlPath, std::string("/home/ann/Vellumor")},
        {MiscField::TblNum, std::int64_t{100}},
        {MiscField::CTotalNoTax, std::int64_t{0}},
        {MiscField::CTotalMatLbr, std::int64_t{0}},
        {MiscField::StrErr, std::int64_t{0}},
        {MiscField::Sec, std::string(1, '\x14')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(miscFieldName(c.field)));
        auto v = misc.value(c.field);
        ASSERT_OK(v);
        EXPECT_EQ(*v, c.expected);
    }
    // Every field of the file has its name, in the file's order.
    auto inFile = db.fieldNames("Misc");
    ASSERT_OK(inFile);
    std::vector<std::string> named;
    // Relies on the enumerators running from 0 without gaps and on Sec being the last; a field
    // added to both table and enum after Sec would leave this list one name short and fail the
    // comparison.
    for (int f = 0; f <= static_cast<int>(MiscField::Sec); ++f)
        named.emplace_back(miscFieldName(static_cast<MiscField>(f)));
    EXPECT_EQ(named, *inFile);
    EXPECT_FALSE(misc.rowRepaired());
}

TEST_F(MiscRecordTest, set_storesBoundValuesTogetherOrNotAtAll)
{
    auto misc = record();
    const std::string tricky = "O'Brien \"Glass\"; DROP TABLE Misc; --";
    ASSERT_OK(misc.set({{MiscField::Last, std::string("3")},
                        {MiscField::StrErr, std::int64_t{1}},
                        {MiscField::TitleA, tricky},
                        {MiscField::CTotalPrice, std::int64_t{1234500}}}));
    reopen();
    auto after = record();
    EXPECT_EQ(*after.text(MiscField::Last), "3");
    EXPECT_EQ(*after.integer(MiscField::StrErr), 1);
    EXPECT_EQ(*after.text(MiscField::TitleA), tricky);
    EXPECT_EQ(*after.integer(MiscField::CTotalPrice), 1234500);
    EXPECT_EQ(rowCount(), 1);

    struct Case {
        const char* name;
        MiscField field;
        Value value;
        int error;
    };
    const Case refused[] = {
        {"text longer than the field", MiscField::TitleB, std::string(81, 'x'), base::errc::kFieldTooSmall},
        {"integer beyond 16 bits", MiscField::StrErr, std::int64_t{40000}, base::errc::kFieldTooSmall},
        {"text into a number", MiscField::StrErr, std::string("1"), base::errc::kTypeConversion},
        {"number into a text", MiscField::TitleB, std::int64_t{5}, base::errc::kTypeConversion},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // The good change before the refused one must not be stored either.
        auto r = after.set({{MiscField::Last, std::string("7")}, {c.field, c.value}});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, c.error);
        EXPECT_EQ(*after.text(MiscField::Last), "3");
    }
}

// A file whose Misc row was lost used to take every write without storing anything.
TEST_F(MiscRecordTest, missingRow_isMendedAndReported)
{
    ASSERT_OK(db.execute("DELETE FROM Misc"));
    auto writer = record();
    // There is no row to update, so set() has to insert one first and then apply the change:
    // StrErr ends as the caller's 1, while the other fields checked below hold their starting
    // values.
    ASSERT_OK(writer.set(MiscField::StrErr, std::int64_t{1}));
    EXPECT_TRUE(writer.rowRepaired());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(*writer.integer(MiscField::StrErr), 1);
    EXPECT_EQ(*writer.text(MiscField::Last), "General");
    EXPECT_EQ(*writer.text(MiscField::VellumorVer), "1.2.3");
    EXPECT_EQ(*writer.text(MiscField::PnlPath), "/home/bob/Vellumor");
    EXPECT_EQ(*writer.integer(MiscField::TblNum), 100);

    ASSERT_OK(db.execute("DELETE FROM Misc"));
    auto reader = record();
    // The read itself triggers the repair, so it has to come before rowRepaired() is asked.
    EXPECT_EQ(*reader.text(MiscField::Last), "General");
    EXPECT_TRUE(reader.rowRepaired());
    auto again = reader.ensureRow();
    ASSERT_OK(again);
    EXPECT_FALSE(*again) << "only a missing row is inserted";
    EXPECT_EQ(rowCount(), 1);

    reopen();
    auto fresh = record();
    auto ensured = fresh.ensureRow();
    ASSERT_OK(ensured);
    EXPECT_FALSE(*ensured);
    // The flag belongs to the record object, not to the file: this new record finds the row
    // already there and has mended nothing.
    EXPECT_FALSE(fresh.rowRepaired());
}

TEST_F(MiscRecordTest, closedDatabase_reportsClosedAndMendsNothing)
{
    auto misc = record();
    db.close();
    auto r = misc.set(MiscField::StrErr, std::int64_t{0});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kObjectClosed);
    auto v = misc.value(MiscField::Last);
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.error().number, base::errc::kObjectClosed);
    EXPECT_FALSE(misc.rowRepaired());
}

} // namespace
} // namespace lumenar::store
