#include "pricing/Money.h"

#include <cctype>

namespace lumenar::pricing {

namespace {

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Sixteen digits before the point would overflow the ten-thousandths count.
constexpr size_t kMaxWholeDigits = 15;

} // namespace

std::string formatDollars(std::string_view text)
{
    const std::string original(text);
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string_view t = text.substr(b, e - b);

    bool negative = false;
    if (!t.empty() && t.front() == '-') {
        negative = true;
        t.remove_prefix(1);
    }
    if (!t.empty() && t.front() == '$')
        t.remove_prefix(1);

    std::string whole, fraction;
    size_t i = 0;
    if (i < t.size() && isDigit(t[i])) {
        while (i < t.size() && (isDigit(t[i]) || t[i] == ',')) {
            if (t[i] == ',' && (i + 1 >= t.size() || !isDigit(t[i + 1])))
                return original;
            if (t[i] != ',')
                whole += t[i];
            ++i;
        }
        if (i < t.size() && t[i] == '.') {
            ++i;
            while (i < t.size() && isDigit(t[i]))
                fraction += t[i++];
        }
    } else if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i]))
            fraction += t[i++];
        if (fraction.empty())
            return original;
    } else {
        return original;
    }
    if (i != t.size())
        return original;

    while (whole.size() > 1 && whole.front() == '0')
        whole.erase(0, 1);
    if (whole.size() > kMaxWholeDigits)
        return original;

    // The amount is held to four decimals first (ties to even), as money values are, and
    // then shown to cents, half away from zero.
    long long units = 0;
    for (char c : whole)
        units = units * 10 + (c - '0');
    for (size_t k = 0; k < 4; ++k)
        units = units * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);
    if (fraction.size() > 4) {
        const std::string rest = fraction.substr(4);
        const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && units % 2 == 1))
            ++units;
    }
    long long cents = units / 100 + (units % 100 >= 50 ? 1 : 0);

    std::string digits = std::to_string(cents / 100);
    std::string grouped;
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0)
            grouped += ',';
        grouped += digits[k];
    }
    const int c = static_cast<int>(cents % 100);
    std::string out = (negative && cents != 0) ? "-$" : "$";
    out += grouped;
    out += '.';
    out += static_cast<char>('0' + c / 10);
    out += static_cast<char>('0' + c % 10);
    return out;
}

std::string formatPrice(Money amount)
{
    const std::int64_t v = amount.tenThousandths;
    const bool negative = v < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const std::uint64_t cents = (magnitude + 50) / 100;
    std::string c = std::to_string(cents % 100);
    if (c.size() < 2)
        c.insert(0, 1, '0');
    return std::string(negative && cents != 0 ? "-$" : "$") + std::to_string(cents / 100) + "." + c;
}

} // namespace lumenar::pricing
