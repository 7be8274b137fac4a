// The printed invoice: the answers to the questions asked before a print, read as counts,
// and the page itself as drawing operations for the Printer port. No toolkit types.
#pragma once

#include "documents/Invoice.h"
#include "ports/Printer.h"
#include "ports/TextMetrics.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumenar::documents {

// ---- the questions before a print ----
//
// An answer is read after its leading and trailing blanks are removed; an empty answer
// (as a cancelled box) abandons the print, which the readings say with nullopt. "Numeric"
// is base::isNumeric: an optional sign, digits with at most one decimal point, blanks
// around allowed ("3", "+3", " 2.5 ", ".5", "6."); an exponent, a thousands separator or
// a "$" makes an answer not numeric ("1e1", "1,000", "$2" are not numbers of copies).

inline constexpr int kMaxCopies = 9;
inline constexpr int kMinBlankRows = 10;
inline constexpr int kMaxBlankRows = 20;

// The copy count as the copies box keeps it, "1" to "9": a number above 0 and not above
// 9 rounded to a whole one, a half to the even number; anything else "1". A number that
// rounds to 0 is "1" too, as the print would take it.
//   "3" -> "3", "  4 " -> "4", "2.5" -> "2", "3.5" -> "4", "8.6" -> "9", "9.4" -> "1",
//   "12" -> "1", "0" -> "1", "-2" -> "1", "two" -> "1", "0.4" -> "1", "" -> nullopt.
std::optional<std::string> copyCountFromAnswer(std::string_view answer);

// The copies a print makes from the kept copy count: a number above 0 and not above 9,
// rounded as above (at least 1); 1 for anything else.
int copiesToPrint(std::string_view copyCount);

// The rows of a blank form, 10 to 20: a number of 9 or less gives 10, one of 21 or more
// gives 20, one between is rounded to a whole number (a half to the even number) and kept
// within 10 to 20; an answer that is not a number gives 10.
//   "15" -> 15, "5" -> 10, "25" -> 20, "14.5" -> 14, "20.7" -> 20, "abc" -> 10,
//   "" -> nullopt.
std::optional<int> blankRowsFromAnswer(std::string_view answer);

// ---- the page ----

// What a print puts on the page:
//   Full           everything.
//   Blank          an empty form: headings, grid and labels, with blankRows numbered rows.
//   NoPrices       no row prices or amounts, material and tax left blank, no other total.
//   AmountDueOnly  no row prices or amounts, every total left blank but the amount due.
//   TotalsOnly     no row prices or amounts, every total.
// A Full print of no checked panel, with every total "$0.00", is printed as NoPrices.
enum class PrintMode { Full, Blank, NoPrices, AmountDueOnly, TotalsOnly };

// The widest a comment line may be, in 11-point "Times New Roman": it is printed from
// x 675 and the comments area ends at x 7000.
inline constexpr int kPrintedCommentWidth = 6302;
// Whether a comment line (UTF-8) fits on the printed page.
bool fitsPrintedComment(std::string_view line, const ports::TextMetrics& metrics);

// One page of the printed invoice, laid out for a printable area `printableWidth` twips
// wide, texts measured with `metrics` (the printer's); a print draws it once per copy.
// The company name is printed in `companyFontName`, 24 points bold, or at the first of
// 22, 20, ... 8 points at which it is narrower than the page (8 when none is); a name
// equal to "Orvane", any letter case, is not printed. The table has `blankRows` rows in
// a Blank print (10 when that is outside 10 to 20); otherwise one more than the checked
// panels from 10 of them on, else 10; with none checked, as many as are saved, at least 10.
ports::Page printedInvoicePage(const Invoice& invoice, PrintMode mode, int blankRows,
                               const std::string& companyFontName, const ports::TextMetrics& metrics,
                               int printableWidth);

} // namespace lumenar::documents
