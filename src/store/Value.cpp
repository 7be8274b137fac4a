/*
 * Converts a Value to text, integer or real, and compares two of them. The conversions do not
 * fail: Null and unreadable text become "" or 0. Number parsing and printing ignore the locale.
 */
#include "store/Value.h"

#include "base/Text.h"

#include <charconv>
#include <cmath>

namespace lumenar::store {

std::string toText(const Value& v)
{
    if (auto* s = std::get_if<std::string>(&v))
        return *s;
    if (auto* i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        char buf[32];
        // Writes the shortest digits that read back as the same double, without a terminating
        // zero, hence the end pointer.
        auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    return {};
}

std::int64_t toInt(const Value& v)
{
    if (auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    // Halves round away from zero: 2.5 gives 3. Text stops at the first non-digit instead, so
    // "2.7" gives 2.
    if (auto* d = std::get_if<double>(&v))
        return static_cast<std::int64_t>(std::llround(*d));
    if (auto* s = std::get_if<std::string>(&v)) {
        std::int64_t out = 0;
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

double toReal(const Value& v)
{
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    if (auto* s = std::get_if<std::string>(&v)) {
        double out = 0;
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

double toSingle(double v)
{
    return static_cast<double>(static_cast<float>(v));
}

bool valuesMatch(const Value& a, const Value& b)
{
    // Null matches nothing, not even Null.
    if (isNull(a) || isNull(b))
        return false;
    auto* sa = std::get_if<std::string>(&a);
    auto* sb = std::get_if<std::string>(&b);
    if (sa && sb)
        return base::equalsNoCase(*sa, *sb);
    if (sa || sb)
        return false;
    // Two integers are compared exactly, since beyond 2^53 different ones can become the same
    // double.
    auto* ia = std::get_if<std::int64_t>(&a);
    auto* ib = std::get_if<std::int64_t>(&b);
    if (ia && ib)
        return *ia == *ib;
    return toReal(a) == toReal(b);
}

} // namespace lumenar::store
