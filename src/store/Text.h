// Letter case, the one way the core ignores it: ASCII letters only, whatever locale the
// process runs in. That is also how the data file's COLLATE NOCASE compares, so a find in
// memory and a WHERE in the file agree on which texts are equal. Bytes from 0x80 up are
// compared as they are. No Qt.
#pragma once

#include <string>
#include <string_view>

namespace lumenar::store {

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

} // namespace lumenar::store
