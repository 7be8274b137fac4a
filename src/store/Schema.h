// Layout of the data file (its five tables, indexes and first rows) and the building of a
// new one. The store never shows anything: failures come back as base::Error. No Qt.
#pragma once

#include "base/Result.h"
#include "store/Database.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar::store {

inline constexpr std::string_view kLiveFileName = "quarvex.010";
inline constexpr std::string_view kBackupFileName = "quarvex.000";
inline constexpr std::string_view kCompactFileName = "quarvex.111";
inline constexpr std::string_view kDamagedCopyName = "quarvex.00x";

inline constexpr int kPriceListCount = 20;
inline constexpr int kMaxSavedPanels = 20;

// The stored query of the invoice list.
inline constexpr std::string_view kSavedPanelsQuery = "QryPnl";

// The priced items in the order the Prices rows are first written: "1X1A", "Dryer", the
// 160 vent items (width "x" height "V") and the four block items ("8x8B" ...).
extern const std::array<std::string_view, 166> kPriceItems;

// The largest magnitudes of the numbers read back from the file for pricing (see
// FieldDef::largest). Far above anything the program stores itself (a price is at most
// $199.99, a typed panel price $1,600,000, a labor price $9,999.99 a panel and a tax rate
// 50 %), and low enough that nothing worked out from twenty saved panels of 32,767 panels
// each, with these prices, overflows an amount. Currency amounts in ten-thousandths.
inline constexpr double kLargestPrice = 1e7;        // $1,000: an item's price in a price list
inline constexpr double kLargestPanelPrice = 1e12;  // $100,000,000: a saved panel's price
inline constexpr double kLargestPanelTotal = 1e17;  // a saved panel's totals
inline constexpr double kLargestTaxPercent = 100;   // Accounts.Tax, in percent
inline constexpr double kLargestLaborDollars = 1e6; // Accounts.Labor, in dollars

// "Price List - 1" .. "Price List - 20": both the Accounts row's AcctName and the Prices
// field of that list.
std::string priceListName(int number);

// Fields of each table in their order in the file. Prices lists Item only: the price
// fields are appended one per price list (priceListField).
std::vector<FieldDef> accountsFields();
std::vector<FieldDef> pricesItemFields();
FieldDef priceListField(int number);
std::vector<FieldDef> patternsFields();
// Misc.PnlPath defaults to pnlPath (miscPnlPath of the drive root).
std::vector<FieldDef> miscFields(std::string_view pnlPath);
std::vector<FieldDef> saveFields();

// The sibling program's default folder: driveRoot + "Vellumor", with a separator put
// between them when driveRoot lacks one ("/home/ann" gives "/home/ann/Vellumor").
std::string miscPnlPath(std::string_view driveRoot);

// Adds the one Misc row as a new file has it: Last "General", empty titles, VellumorVer =
// version, PnlPath = miscPnlPath(driveRoot), TblNum 100, zero totals, StrErr 0, Sec the one
// character of code 20. For CreateDataFile and for mending a file that lost the row.
base::Result<void> insertInitialMiscRow(Database& db, std::string_view version, std::string_view driveRoot);

// What CreateDataFile made besides the live file. A backup copy that could not be made
// does not stop the start: the live file is complete, and the next clean end copies it.
struct NewDataFile {
    std::optional<base::Error> backupNotMade;
};

// Builds a new live data file "quarvex.010" in dataFolder with every table, index and
// initial row, closes it, and copies it to the backup copy "quarvex.000" (a failed copy
// comes back in backupNotMade for the caller to report).
//
// dataFolder must exist and hold neither file. version is the program's version as
// "major.minor.revision"; driveRoot is the root the data folder hangs from, with its
// separator ("C:\" on Windows, the home folder such as "/home/ann/" elsewhere), from which
// Misc.PnlPath becomes driveRoot + "Vellumor".
//
// The file is built in a private temp file (0600, a fresh name, see base::TempFile) and renamed
// when complete and flushed, so a failure leaves no half-built live file; it returns the
// error for the caller to report. The backup copy is made by copyDataFile.
base::Result<NewDataFile> CreateDataFile(const std::filesystem::path& dataFolder, std::string_view password,
                                         std::string_view version, std::string_view driveRoot);

} // namespace lumenar::store
