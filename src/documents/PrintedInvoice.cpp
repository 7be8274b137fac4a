#include "documents/PrintedInvoice.h"

#include "store/Text.h"

#include <algorithm>
#include <cmath>

namespace lumenar::documents {

namespace {

// The nearest whole number, a half to the even one (the default rounding mode).
int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// A copy count between 0 (excluded) and 9 as a whole number of at least 1; 1 otherwise.
int wholeCopies(std::string_view text)
{
    if (!store::isNumeric(text))
        return 1;
    const double v = store::numericValue(text);
    if (v <= 0 || v > kMaxCopies)
        return 1;
    return std::max(roundHalfEven(v), 1);
}

} // namespace

std::optional<std::string> copyCountFromAnswer(std::string_view answer)
{
    const std::string t = store::trim(answer);
    if (t.empty())
        return std::nullopt;
    return std::to_string(wholeCopies(t));
}

int copiesToPrint(std::string_view copyCount)
{
    return wholeCopies(copyCount);
}

std::optional<int> blankRowsFromAnswer(std::string_view answer)
{
    const std::string t = store::trim(answer);
    if (t.empty())
        return std::nullopt;
    if (!store::isNumeric(t))
        return kMinBlankRows;
    const double v = store::numericValue(t);
    if (v <= 9)
        return kMinBlankRows;
    if (v >= 21)
        return kMaxBlankRows;
    // 20.5 < v < 21 rounds to 21, still a request for the largest form.
    return std::clamp(roundHalfEven(v), kMinBlankRows, kMaxBlankRows);
}

} // namespace lumenar::documents
