// Money's texts and the arithmetic that rounds; the value itself is base::Money. The text
// forms here are behaviour: a field's text is what the user reads and types, and its value
// keeps exactly the rounding the text shows. All formatting is integer arithmetic on the
// ten-thousandths; no double is ever printed. No toolkit types.
#pragma once

#include "base/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumenar::pricing {

using base::Money;
using base::MoneyOverflow;

// An amount times a real factor (a tax factor, a count or price read from text): the
// product is taken in double and rounded to the nearest ten-thousandth, ties to even.
// $10.00 x 0.0725 -> $0.7250; $0.0001 x 0.5 -> $0.0000; $0.0003 x 0.5 -> $0.0002.
// Throws MoneyOverflow when the factor is not finite or the product is out of range.
Money ScaleMoney(Money a, double factor);

// A real number of dollars (a single-precision setting read back) as Money, rounded to
// the nearest ten-thousandth, ties to even: 7.25 -> 7.2500, 7.1f -> 7.1000,
// 1234.56f -> 1234.5601 (a float holds 1234.56005859375). Throws MoneyOverflow when not
// finite or out of range.
Money MoneyFromReal(double dollars);
// The amount in dollars as a double: 12345 -> 1.2345.
double MoneyToReal(Money a);

// A text as an amount; nullopt when it is not a valid number. Blanks around are removed;
// then an optional "-", an optional "$", and either digits (commas between digits are
// ignored) with an optional "." and zero or more decimals, or "." and one or more
// decimals. Decimals beyond the fourth round to the nearest ten-thousandth, ties to even.
// A value outside the range of Money is not a valid number either.
//   "12" -> 12, "12." -> 12, ".5" -> 0.5, " -$1,234.50 " -> -1234.5, "1,2,3" -> 123,
//   "-0" -> 0, "0.00005" -> 0.0000, "0.00015" -> 0.0002, "0.000051" -> 0.0001;
//   "", " ", "$", "-", ".", "12a", "1.2.3", "$-1", "1,", ",1", "1 2", "+1" -> nullopt.
std::optional<Money> ParseMoney(std::string_view text);

// Rounded to cents, half away from zero: 0.125 -> 0.13, -0.125 -> -0.13, 2.675 -> 2.68,
// 1.234 -> 1.23, 0.0049 -> 0.
Money RoundCents(Money a);

// The display patterns. Every pattern rounds half away from zero to the decimals it
// shows; a negative amount shows "-" before everything ("-$12.00"), unless it rounds to
// zero ("$0.00"). Grouping puts "," every three digits, however many there are.
// Examples for 1234.5 / 12 / 0:
enum class MoneyPattern {
    Dollars,        // "$###,###,##0.00"  "$1,234.50" / "$12.00" / "$0.00"
    WholeDollars,   // "$###,###,##0"     "$1,235"    / "$12"    / "$0"
    Price,          // "$##0.00"          "$1234.50"  / "$12.00" / "$0.00"   block and vent prices
    PriceOverLimit, // "$###0.00"         "$1234.50"  / "$12.00" / "$0.00"   behind a limit message
    LaborPrice,     // "$##,##0.00"       "$1,234.50" / "$12.00" / "$0.00"
    Cents,          // "###,###,##0.00"   "1,234.50"  / "12.00"  / "0.00"
    Count,          // "###,###,##0"      "1,235"     / "12"     / "0"       block counts
    Quantity,       // "#,##0"            "1,235"     / "12"     / "0"
    Percent,        // "0.##"             "1234.5"    / "12."    / "0."      tax percentage
    Initial,        // "$0.00"            "$1234.50"  / "$12.00" / "$0.00"   fields at start
};

// The decimals a pattern shows at most (0 or 2).
int patternDecimals(MoneyPattern pattern);

// An amount in a display pattern: FormatMoney(1234.5, Dollars) -> "$1,234.50",
// FormatMoney(-0.125, Dollars) -> "-$0.13", FormatMoney(0.125, Percent) -> "0.13",
// FormatMoney(7.5, Percent) -> "7.5", FormatMoney(-0.004, Dollars) -> "$0.00".
std::string FormatMoney(Money value, MoneyPattern pattern);
// A text read with ParseMoney and then formatted; a text that is not a valid number comes
// back unchanged: ("1234.5", Dollars) -> "$1,234.50", ("1.2.3", Dollars) -> "1.2.3".
std::string FormatMoney(std::string_view text, MoneyPattern pattern);

// The plain decimal text: no "$", no grouping, no trailing zeros, no point for whole
// amounts, "-" for negatives: 1234.5 -> "1234.5", 12 -> "12", 0 -> "0", -3.25 -> "-3.25",
// 0.0001 -> "0.0001". ParseMoney reads it back exactly.
std::string MoneyText(Money value);

// The whole-dollar rule for the current panel's price, tax and total: the amount is
// formatted with "$###,###,##0.00"; when that ends in "00" and is not "$0.00" it is shown
// with "$###,###,##0" instead. A text that is not a valid number comes back unchanged.
//   "1234.5" -> "$1,234.50", "1234" -> "$1,234", "1234.004" -> "$1,234", "0" -> "$0.00",
//   "-12" -> "-$12", "0.001" -> "$0.00", "abc" -> "abc".
std::string ShowAmount(std::string_view plainText);
std::string ShowAmount(Money value);

// A tax percentage as its field shows it: "0.##" without a trailing point, then "%":
// 7.5 -> "7.5%", 7 -> "7%", 7.125 -> "7.13%", 0 -> "0%".
std::string PercentText(Money rate);

// The editable money fields and their highest accepted values (a value equal to the limit
// is accepted, only a greater one refused).
enum class MoneyField {
    BlockPrice,    // 99.99
    VentPrice,     // 199.99
    LaborPrice,    // 9,999.99 per panel
    TaxPercent,    // 50 (percent, not dollars)
    PanelPrice,    // 1,600,000
    InvoiceAmount, // 19,999,999.99: labor, misc or delivery amount; deposit or discount
};

Money fieldLimit(MoneyField field);
bool exceedsLimit(MoneyField field, Money value);
// The message shown when a value is over the limit, e.g. "Block prices cannot be over
// $99.99". An invoice amount's message starts with the line's name:
// ("Deposit") -> "Deposit price cannot be over $19,999,999.99".
std::string limitMessage(MoneyField field, std::string_view lineName = {});

// The messages for a text that is not a valid number; two blanks before "is":
// "1.2.3" -> "'1.2.3'  is not a valid price !" / "'1.2.3'  is not a valid number !".
std::string invalidPriceMessage(std::string_view text);
std::string invalidNumberMessage(std::string_view text);

// Earlier names, kept for their callers.
// The text in "$###,###,##0.00"; a text that is not an amount comes back as it was.
std::string formatDollars(std::string_view text);
// The amount in "$##0.00": $1234.5678 -> "$1234.57", -$0.50 -> "-$0.50".
std::string formatPrice(Money amount);

} // namespace lumenar::pricing
