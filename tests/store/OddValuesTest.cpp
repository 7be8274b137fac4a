// Values written past the file's own rules: which ones a field cannot hold, and their reset
// to the field's default, row by row, on a real encrypted file.
#include "store/StoreFixture.h"

#include "store/OddValues.h"

#include <cstdint>
#include <vector>

namespace lumenar::test {
namespace {

using store::FieldDef;
using store::FieldType;
using store::Value;

TEST(FitsFieldTest, numberFieldsTakeNumbersOfTheirTypeAndRange)
{
    FieldDef int16{"Qty", FieldType::Int16, 0, 1};
    FieldDef int32{"SaveID", FieldType::Int32, 0, 1};
    FieldDef single{"Tax", FieldType::Single, 0, 0};
    FieldDef currency{"Price", FieldType::Currency, 0, 0};
    FieldDef price = currency;
    price.lowest = 0;
    price.largest = 1e7;
    FieldDef count = int16;
    count.lowest = 0;
    FieldDef text{"Size", FieldType::Text, 3, std::nullopt};
    struct Case {
        const char* name;
        const FieldDef& field;
        Value value;
        bool fits;
    };
    const Case cases[] = {
        {"Null", int16, Value{}, true},
        {"16-bit edge", int16, std::int64_t{-32768}, true},
        {"16-bit over", int16, std::int64_t{32768}, false},
        {"16-bit whole real", int16, 7.0, true},
        {"16-bit part", int16, 7.5, false},
        {"16-bit text", int16, std::string("many"), false},
        {"16-bit huge negative real", int16, -9e18, false},
        {"32-bit edge", int32, std::int64_t{2147483647}, true},
        {"32-bit over", int32, std::int64_t{2147483648}, false},
        {"single edge", single, 3.4028234663852886e38, true},
        {"single over", single, 3.5e38, false},
        {"single text", single, std::string("high"), false},
        {"currency 9e18", currency, std::int64_t{9'000'000'000'000'000'000}, true},
        {"currency beyond 64 bits", currency, 1e300, false},
        {"currency part", currency, 0.5, false},
        {"currency text", currency, std::string("cheap"), false},
        {"price at its largest", price, std::int64_t{10'000'000}, true},
        {"price beyond its largest", price, std::int64_t{10'000'001}, false},
        {"price beyond its largest, negative", price, std::int64_t{-10'000'001}, false},
        {"price 9e18", price, std::int64_t{9'000'000'000'000'000'000}, false},
        {"count of zero", count, std::int64_t{0}, true},
        {"negative count", count, std::int64_t{-1}, false},
        {"negative whole real count", count, -5.0, false},
        {"negative zero real count", count, -0.0, true},
        {"price of zero", price, std::int64_t{0}, true},
        {"negative price", price, std::int64_t{-1}, false},
        {"signed currency takes a negative amount", currency, std::int64_t{-25000}, true},
        {"text of any length", text, std::string("longer than three"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store::fitsField(c.field, c.value), c.fits) << c.name;
}

// Covers three kinds of row: one with nothing odd, one with two odd fields, and one with an odd
// field and a Null key. The result has one entry per row that was changed, with the field names in
// the order of the definitions.
TEST_F(StoreTest, resetOddValues_setsOnlyTheOddValuesToTheirDefaultsAndNamesTheirRows)
{
    auto db = createDb();
    createPanels(db);
    std::vector<FieldDef> fields = {{"Size", FieldType::Text, 20, std::nullopt},
                                    {"Qty", FieldType::Int16, 0, 1},
                                    {"SaveID", FieldType::Int32, 0, 1},
                                    {"Tax", FieldType::Single, 0, 0},
                                    {"Price", FieldType::Currency, 0, 0}};
    // Price is the last definition. Without this limit its 9e18 would pass as a valid 64-bit
    // currency and would not be reset.
    fields.back().largest = 1e7;
    ASSERT_OK(db.execute("INSERT INTO Panels (Size, Qty, SaveID, Tax, Price) VALUES ('sound', 2, 5, 7.5, 12345)"));
    ASSERT_OK(db.execute("INSERT INTO Panels (Size, Qty, SaveID, Tax, Price) VALUES ('odd', 3, 6, 8.5, 100)"));
    ASSERT_OK(db.execute("INSERT INTO Panels (Size, Qty, SaveID, Tax, Price) VALUES (NULL, 4, 7, 9.5, 200)"));
    // Written as another program could, past the file's own checks.
    ASSERT_OK(db.execute("PRAGMA ignore_check_constraints = 1"));
    // SQLite keeps text it cannot convert as text even in a number column, so 'many' really lands
    // in Qty.
    ASSERT_OK(db.execute("UPDATE Panels SET Qty = 'many', Price = 9000000000000000000 WHERE Size = 'odd'"));
    ASSERT_OK(db.execute("UPDATE Panels SET Tax = 'high' WHERE Size IS NULL"));
    // Checks are back in force, so the resets below have to satisfy them.
    ASSERT_OK(db.execute("PRAGMA ignore_check_constraints = 0"));

    auto odd = store::resetOddValues(db, "Panels", "Size", fields);
    ASSERT_OK(odd);
    ASSERT_EQ(odd->size(), 2u);
    EXPECT_EQ((*odd)[0].table, "Panels");
    EXPECT_EQ((*odd)[0].key, "odd");
    EXPECT_EQ((*odd)[0].fields, (std::vector<std::string>{"Qty", "Price"}));
    // A Null key is reported as empty text. Its row is still reset, although in SQL a comparison
    // with Null matches no row, so the key alone cannot be what locates it.
    EXPECT_EQ((*odd)[1].key, "");
    EXPECT_EQ((*odd)[1].fields, (std::vector<std::string>{"Tax"}));

    auto rows = db.query("SELECT Size, Qty, SaveID, Tax, Price FROM Panels ORDER BY _rowid_");
    ASSERT_OK(rows);
    // In the second row Qty goes from 'many' to its default 1 and Price from 9e18 to 0, while Tax
    // keeps 8.5. In the third only Tax changes, to 0.
    const std::vector<std::vector<std::string>> expected = {
        {"sound", "2", "5", "7.5", "12345"}, {"odd", "1", "6", "8.5", "0"}, {"", "4", "7", "0", "200"}};
    ASSERT_EQ(rows->size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r)
        for (std::size_t c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(store::toText((*rows)[r][c]), expected[r][c]) << r << ", " << c;

    // Now every value fits: nothing more to reset.
    auto again = store::resetOddValues(db, "Panels", "Size", fields);
    // A second pass finds nothing only if the defaults themselves fit their fields.
    ASSERT_OK(again);
    EXPECT_TRUE(again->empty());
}

} // namespace
} // namespace lumenar::test
