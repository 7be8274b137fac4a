// Small text helpers shared by the core: the values the window shows are held as texts,
// so numeric tests and conversions work on texts. No toolkit types.
#pragma once

#include <string>
#include <string_view>

namespace lumenar::calc {

// True for an optionally signed decimal number with at most one point and at least one
// digit, blanks around it allowed: "48", " 6.3", "-2", "6." and ".5" are numeric; "", ".",
// "4x8" are not.
bool isNumeric(std::string_view s);

// The value of a numeric text; 0 for anything else.
double numericValue(std::string_view s);

// Leading and trailing blanks removed.
std::string trim(std::string_view s);

// Removes up to `count` leading '0' characters: ("007", 3) -> "7", ("000", 3) -> "".
std::string stripLeadingZeros(std::string_view s, int count);

// True when s consists of `before` digits (1 to 3 of them when before is 0), then `tail`;
// matchesDigitsThen("12.5", ".5") is true. Used for "#.5", "##.5", "###.5" style tests.
bool matchesDigitsThen(std::string_view s, std::string_view tail, int minDigits = 1, int maxDigits = 3);

// True when s is 1 to maxDigits decimal digits and nothing else.
bool isDigits(std::string_view s, int maxDigits = 3);

} // namespace lumenar::calc
