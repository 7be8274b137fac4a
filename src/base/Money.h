// An amount of money as a value: a signed count of ten-thousandths of a dollar, as the
// data file stores currency, with the arithmetic that cannot lose a digit. It sits below
// every folder so that any of them can hold an amount; its texts are in pricing.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace lumenar::base {

// An amount in ten-thousandths of a dollar ($1.00 = 10000), from about -$922 trillion to
// +$922 trillion. Sums, differences and products by whole quantities are exact; a result
// outside the range throws MoneyOverflow instead of wrapping.
struct Money {
    static constexpr std::int64_t kPerDollar = 10000;

    std::int64_t tenThousandths = 0;

    auto operator<=>(const Money&) const = default;
};

struct MoneyOverflow : std::overflow_error {
    using std::overflow_error::overflow_error;
};

Money operator+(Money a, Money b);
Money operator-(Money a, Money b);
Money operator-(Money a);
inline Money& operator+=(Money& a, Money b)
{
    return a = a + b;
}
inline Money& operator-=(Money& a, Money b)
{
    return a = a - b;
}

namespace detail {
[[noreturn]] void throwMoneyOverflow(const char* what);
}

// An amount times a whole quantity (blocks, panels), of any whole type: a real factor goes
// through ScaleMoney, so that 2.5 cannot be truncated to 2 on the way in. The overflow
// test sees the quantity as it is, so a huge unsigned quantity cannot wrap to a negative.
// (No concepts here: the window's meta-object compiler reads this header too.)
template <typename Q, std::enable_if_t<std::is_integral_v<Q>, int> = 0>
Money operator*(Money a, Q quantity)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a.tenThousandths, quantity, &r))
        detail::throwMoneyOverflow("product");
    return Money{r};
}
template <typename Q, std::enable_if_t<std::is_integral_v<Q>, int> = 0>
Money operator*(Q quantity, Money a)
{
    return a * quantity;
}

} // namespace lumenar::base
