// Dollar texts for the window's menus and labels. Amounts on screen are held as text, so
// formatting starts from a text. No toolkit types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumenar::ui {

// An amount text in the form "$###,###,##0.00": optional "-", optional "$", digits with
// commas allowed between them, an optional point and decimals; blanks around are ignored.
// Rounds to cents half away from zero; a text that is not such an amount comes back as it
// was. "1234.5" -> "$1,234.50", "$1,234" -> "$1,234.00", "-$12" -> "-$12.00",
// "0.125" -> "$0.13", "" -> "", "12a" -> "12a".
std::string formatDollars(std::string_view text);

// A stored amount (ten-thousandths of a dollar) as "$##0.00", rounded to cents half away
// from zero: 12345 -> "$1.23", 125000 -> "$12.50", 12345678 -> "$1234.57", -5000 -> "-$0.50".
std::string formatPrice(std::int64_t tenThousandths);

} // namespace lumenar::ui
