// A field value as the store reads and writes it: Null, a 64-bit integer (also currency in
// ten-thousandths), a real, or a text. No engine types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumenar::store {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Values = std::vector<Value>;

inline bool isNull(const Value& v)
{
    return std::holds_alternative<std::monostate>(v);
}

// Null reads as "", numbers in their shortest exact decimal form.
std::string toText(const Value& v);
// Null and a text that is not a whole number read as 0; a real is rounded half away from zero.
std::int64_t toInt(const Value& v);
// Null and a non-numeric text read as 0.
double toReal(const Value& v);

// A single (4-byte float) field holds only what a float can: 0.1 becomes 0.100000001490116.
double toSingle(double v);

// Equal as a find compares: texts without regard to ASCII case, numbers by value whatever
// their kind; Null equals nothing, not even Null.
bool valuesMatch(const Value& a, const Value& b);

} // namespace lumenar::store
