// The printed invoice: the answers to the questions asked before a print, read as counts,
// and the page itself as drawing operations for the Printer port. No toolkit types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumenar::documents {

// ---- the questions before a print ----
//
// An answer is read after its leading and trailing blanks are removed; an empty answer
// (as a cancelled box) abandons the print, which the readings say with nullopt. "Numeric"
// is store::isNumeric: an optional sign, digits with at most one decimal point, blanks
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

} // namespace lumenar::documents
