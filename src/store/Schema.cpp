/*
 * Defines the layout of the data file and builds a new one from it. Small helpers turn a name,
 * type, default and limits into a FieldDef, the table functions list those in column order, and
 * buildContents passes the lists to createTable and then writes the first rows. CreateDataFile
 * runs that build on a temp file, folds the log into it, closes it, renames it to the live name
 * and copies the result to the backup. The steps depend on that order, and each one before the
 * copy ends the build with its error if it fails.
 */
#include "store/Schema.h"

#include "base/FileCopy.h"

#include <cstdint>

namespace lumenar::store {

namespace fs = std::filesystem;

// buildContents writes one Prices row per entry, in this order. The count is fixed at 166 here and
// in the header: one entry more does not compile, while one fewer leaves an empty view at the end,
// which would become a row with an empty Item. Change the list and both counts together.
const std::array<std::string_view, 166> kPriceItems = {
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
    "4x8B",
};

// The number goes in without padding, so 7 gives "Price List - 7". The Accounts row and the Prices
// field of a list are tied together by this text alone, so both must be made through this
// function.
std::string priceListName(int number)
{
    return "Price List - " + std::to_string(number);
}

namespace {

FieldDef text(std::string name, int size)
{
    return {std::move(name), FieldType::Text, size, std::nullopt};
}
FieldDef int16(std::string name, std::int64_t def)
{
    return {std::move(name), FieldType::Int16, 0, def};
}
FieldDef int32(std::string name, std::int64_t def)
{
    return {std::move(name), FieldType::Int32, 0, def};
}
FieldDef single(std::string name)
{
    return {std::move(name), FieldType::Single, 0, 0};
}
FieldDef currency(std::string name)
{
    return {std::move(name), FieldType::Currency, 0, 0};
}

// A price, rate or labor amount: never negative from the entry fields.
FieldDef upTo(FieldDef field, double largest)
{
    // Both limits are in the unit the field stores. For a currency field that is ten-thousandths,
    // so 1e7 means $1,000; for a Single such as Tax, 100 is simply 100 percent.
    field.lowest = 0;
    field.largest = largest;
    return field;
}

// A count of panels or blocks.
FieldDef count(std::string name, std::int64_t def)
{
    // Only the lower limit is set here; the upper one stays as FieldDef has it.
    FieldDef field = int16(std::move(name), def);
    field.lowest = 0;
    return field;
}

} // namespace

std::vector<FieldDef> accountsFields()
{
    return {text("AcctName", 80), upTo(single("Tax"), kLargestTaxPercent), int16("Include", 0),
            upTo(single("Labor"), kLargestLaborDollars)};
}

std::vector<FieldDef> pricesItemFields()
{
    return {text("Item", 15)};
}

// The currency helper gives the field a default of 0, so an item has the price 0 in a new list
// until one is entered.
FieldDef priceListField(int number)
{
    return upTo(currency(priceListName(number)), kLargestPrice);
}

std::vector<FieldDef> patternsFields()
{
    return {text("PName", 20), int16("Position", 0), int16("XSelect", 0)};
}

std::vector<FieldDef> miscFields(std::string_view pnlPath)
{
    // Built apart from the list because its default is a text, which the text helper does not
    // take. The view is copied into a string, so the definition does not depend on the caller's
    // buffer.
    FieldDef path = text("PnlPath", 250);
    path.defaultText = std::string(pnlPath);
    return {text("Last", 80),
            text("TitleA", 80),
            text("TitleB", 80),
            text("TitleC", 80),
            text("TitleD", 80),
            text("VellumorVer", 20),
            path,
            int16("TblNum", 1),
            currency("CTotalNoTax"),
            currency("CTotalPrice"),
            currency("CTotalLabor"),
            currency("CTotalMatLbr"),
            int16("StrErr", 0),
            text("Sec", 80)};
}

std::vector<FieldDef> saveFields()
{
    // The totals get a wider limit than the prices because they can include the quantity: 1e12
    // times 32,767 panels is about 3.3e16, which is under 1e17. Twenty totals at the limit add up
    // to 2e18, still within a 64-bit integer (about 9.2e18).
    const auto price = [](std::string name) { return upTo(currency(std::move(name)), kLargestPanelPrice); };
    const auto total = [](std::string name) { return upTo(currency(std::move(name)), kLargestPanelTotal); };
    return {int32("SaveID", 1),   text("Size", 80),    count("Qty", 1),     int16("Position", 0), int16("PnlSelect", 0),
            price("PanelPrice"),  total("TotalTx"),    total("TotalNoTax"), total("TotalPrice"),  total("TotalLabor"),
            total("TotalMatLbr"), price("CalcPnlPrc"), text("Vent", 10),    int16("VentIdx", 0),  text("VLoc", 10),
            text("Four", 10),     count("Blk88S", 0),  count("Blk68S", 0),  count("Blk66S", 0),   count("Blk48S", 0),
            count("Blk88V", 0),   count("Blk68V", 0),  count("Blk66V", 0),  count("Blk48V", 0),   text("FSize", 100),
            text("FSize2", 100),  text("FFoot", 100),  text("FFoot2", 100), text("FStyle", 20),   text("FVent", 20),
            text("FVent2", 20),   text("FPattern", 20)};
}

std::string miscPnlPath(std::string_view driveRoot)
{
    std::string out(driveRoot);
    // Both kinds of slash count as a separator on every platform, so "C:\" and "/home/ann/" are
    // left as they are. An empty root gets no separator, as that would turn the result into a path
    // from the root of the file system; it gives plain "Vellumor".
    if (!out.empty() && out.back() != '/' && out.back() != '\\')
        out += static_cast<char>(fs::path::preferred_separator);
    return out + "Vellumor";
}

base::Result<void> insertInitialMiscRow(Database& db, std::string_view version, std::string_view driveRoot)
{
    // Count first, then character: swapped, the arguments would give twenty characters of code 1.
    const std::string sec(1, '\x14');
    // The values are bound by position, so their order must follow the column list. TblNum is
    // written as 100 here, although the field's own default is 1.
    return db.execute("INSERT INTO Misc (Last, TitleA, TitleB, TitleC, TitleD, VellumorVer, PnlPath, TblNum, "
                      "CTotalNoTax, CTotalPrice, CTotalLabor, CTotalMatLbr, StrErr, Sec) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
                      {"General", "", "", "", "", std::string(version), miscPnlPath(driveRoot), std::int64_t{100},
                       std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, sec});
}

namespace {

base::Result<void> buildContents(Database& db, std::string_view version, std::string_view driveRoot)
{
    // One transaction: the whole build is one write to the file instead of some two hundred.
    Txn txn = db.transaction();

    base::Result<void> r;
    // Index names are unique per file in this engine, not per table, so each table's
    // "NewIndex" carries its table's name.
    if (!(r = db.createTable("Accounts", accountsFields())))
        return r;
    if (!(r = db.execute("CREATE INDEX Accounts_NewIndex ON Accounts (AcctName)")))
        return r;
    if (!(r = db.createTable("Prices", pricesItemFields())))
        return r;
    if (!(r = db.execute("CREATE INDEX Prices_NewIndex ON Prices (Item)")))
        return r;
    if (!(r = db.createTable("Patterns", patternsFields())))
        return r;
    if (!(r = db.execute("CREATE INDEX Patterns_NewIndex ON Patterns (PName)")))
        return r;
    if (!(r = db.createTable("Misc", miscFields(miscPnlPath(driveRoot)))))
        return r;
    if (!(r = db.createTable("Save", saveFields())))
        return r;
    if (!(r = db.execute("CREATE INDEX OrderIndex ON Save (SaveID)")))
        return r;

    if (!(r = insertInitialMiscRow(db, version, driveRoot)))
        return r;

    const char* patterns[] = {"Wave", "Diamond", "Clear"};
    // The loop index doubles as Position, giving Wave 0, Diamond 1 and Clear 2. It is 64-bit
    // because that is the integer type a Value holds.
    for (std::int64_t i = 0; i < 3; ++i) {
        if (!(r = db.execute("INSERT INTO Patterns (PName, Position, XSelect) VALUES (?1, ?2, 0)", {patterns[i], i})))
            return r;
    }

    // Each pass adds an Accounts row and the Prices field of the same name. The fields are added
    // while Prices is still empty, so no stored rows have to be taken into account.
    for (int n = 1; n <= kPriceListCount; ++n) {
        if (!(r = db.execute("INSERT INTO Accounts (AcctName, Tax, Include, Labor) VALUES (?1, 0, 0, 0)",
                             {priceListName(n)})))
            return r;
        if (!(r = db.addField("Prices", priceListField(n))))
            return r;
    }

    // Only Item is named, so the twenty price fields of each row are left to their defaults.
    for (std::string_view item : kPriceItems) {
        if (!(r = db.execute("INSERT INTO Prices (Item) VALUES (?1)", {std::string(item)})))
            return r;
    }
    // Every early return above skips this commit, so success is reported only for the complete
    // contents.
    return txn.commit();
}

} // namespace

base::Result<NewDataFile> CreateDataFile(const fs::path& dataFolder, std::string_view password,
                                         std::string_view version, std::string_view driveRoot)
{
    const fs::path live = dataFolder / kLiveFileName;
    const fs::path backup = dataFolder / kBackupFileName;

    std::error_code ec;
    // The link itself is looked at, not its target, so a symbolic link at the live name counts as
    // an existing file even when it points nowhere.
    if (fs::exists(fs::symlink_status(live, ec)))
        return base::Error{base::errc::kAlreadyExists, "the file already exists: " + live.string()};

    auto tmp = base::TempFile::create(live, base::kPrivateFileMode);
    if (!tmp)
        return tmp.error();
    {
        auto db = Database::create(*tmp, password);
        if (!db)
            return db.error();
        if (auto r = buildContents(*db, version, driveRoot); !r)
            return r.error();
        // The contents are in the log until written back: the file renamed into place must
        // hold them itself.
        if (auto r = db->checkpoint(); !r)
            return r.error();
        // Closed ahead of the rename, so that this connection no longer has the file open when its
        // name changes.
        db->close();
    }
    base::faultPoint("data-written", live);
    // A log left by a live file that is gone belongs to none of this file's pages.
    if (auto r = removeSideFiles(live); !r)
        return r.error();
    if (auto r = tmp->commit(); !r)
        return r.error();

    // The live file is in place by now, so a failed copy is noted in the result instead of being
    // returned as an error.
    NewDataFile made;
    if (auto r = copyDataFile(live, backup); !r)
        made.backupNotMade = r.error();
    return made;
}

} // namespace lumenar::store
