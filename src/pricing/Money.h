// Money values and their texts. Amounts are held as a signed count of ten-thousandths of
// a dollar, as the data file stores currency. No toolkit types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumenar::pricing {

// An amount in ten-thousandths of a dollar ($1.00 = 10000).
struct Money {
    std::int64_t tenThousandths = 0;

    auto operator<=>(const Money&) const = default;
};

// An amount text in the form "$###,###,##0.00": optional "-", optional "$", digits with
// commas allowed between them, an optional point and decimals; blanks around are ignored.
// Rounds to cents half away from zero; a text that is not such an amount comes back as it
// was. "1234.5" -> "$1,234.50", "$1,234" -> "$1,234.00", "-$12" -> "-$12.00",
// "0.125" -> "$0.13", "" -> "", "12a" -> "12a".
std::string formatDollars(std::string_view text);

// An amount as "$##0.00", rounded to cents half away from zero: $1.2345 -> "$1.23",
// $12.50 -> "$12.50", $1234.5678 -> "$1234.57", -$0.50 -> "-$0.50".
std::string formatPrice(Money amount);

} // namespace lumenar::pricing
