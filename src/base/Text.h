// The core's text helpers. The values the window shows are held as texts, so numeric
// tests and conversions work on texts. No toolkit types.
//
// Letter case, the one way the core ignores it: ASCII letters only, whatever locale the
// process runs in. That is also how the data file's COLLATE NOCASE compares, so a find in
// memory and a WHERE in the file agree on which texts are equal. Bytes from 0x80 up are
// compared as they are. No Qt.
#pragma once

#include <string>
#include <string_view>

namespace lumenar::base {

constexpr char toLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char toUpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "Price List - 1" equals "PRICE LIST - 1"; "\xc9" (É in Windows-1252) does not equal "\xe9".
constexpr bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toLowerAscii(a[i]) != toLowerAscii(b[i]))
            return false;
    }
    return true;
}

inline std::string toUpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = toUpperAscii(c);
    return out;
}

// ---- numbers held as texts ----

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

} // namespace lumenar::base
