/*
 * Tests and reads numbers that are held as texts. The numeric test and the conversion first cut
 * the blanks off with the same view helper, so they accept the same texts, and the digit tests run
 * through matchesDigitsThen.
 */
#include "base/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace lumenar::base {

namespace {

// Cuts only ' ', not tabs or line ends. The result points into the caller's text and must not
// outlive it.
std::string_view trimView(std::string_view s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

} // namespace

bool isNumeric(std::string_view s)
{
    const std::string_view t = trimView(s);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            ++digits;
        else if (t[i] == '.' && points == 0)
            ++points;
        else
            return false;
    }
    return digits > 0;
}

double numericValue(std::string_view s)
{
    const std::string_view t = trimView(s);
    // Sizes and counts are short runs of digits: read those without the general parser.
    if (!t.empty() && t.size() <= 15 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Fifteen digits stay below 2^53, so each step is exact in a double: "48" gives 4, then
        // 48.
        double v = 0;
        for (char c : t)
            v = v * 10 + (c - '0');
        return v;
    }
    // strtod alone would also read "1e5" or "inf"; this test makes them 0.
    if (!isNumeric(t))
        return 0.0;
    return std::strtod(std::string(t).c_str(), nullptr);
}

std::string trim(std::string_view s)
{
    return std::string(trimView(s));
}

std::string stripLeadingZeros(std::string_view s, int count)
{
    size_t i = 0;
    while (i < s.size() && static_cast<int>(i) < count && s[i] == '0')
        ++i;
    return std::string(s.substr(i));
}

bool matchesDigitsThen(std::string_view s, std::string_view tail, int minDigits, int maxDigits)
{
    // The length is tested first, since the subtraction would wrap for a tail longer than the
    // text.
    if (s.size() < tail.size() || s.substr(s.size() - tail.size()) != tail)
        return false;
    auto head = s.substr(0, s.size() - tail.size());
    int n = static_cast<int>(head.size());
    if (n < minDigits || n > maxDigits)
        return false;
    return std::all_of(head.begin(), head.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool isDigits(std::string_view s, int maxDigits)
{
    return matchesDigitsThen(s, "", 1, maxDigits);
}

} // namespace lumenar::base
