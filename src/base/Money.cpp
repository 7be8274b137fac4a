/*
 * Adds and subtracts amounts with a checked 64-bit operation that throws MoneyOverflow when the
 * result does not fit.
 */
#include "base/Money.h"

#include <string>

namespace lumenar::base {

namespace {

[[noreturn]] void overflow(const char* what)
{
    detail::throwMoneyOverflow(what);
}

} // namespace

void detail::throwMoneyOverflow(const char* what)
{
    throw MoneyOverflow(std::string("money amount out of range: ") + what);
}

Money operator+(Money a, Money b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a.tenThousandths, b.tenThousandths, &r))
        overflow("sum");
    return Money{r};
}

Money operator-(Money a, Money b)
{
    std::int64_t r;
    if (__builtin_sub_overflow(a.tenThousandths, b.tenThousandths, &r))
        overflow("difference");
    return Money{r};
}

Money operator-(Money a)
{
    // Subtracting from zero goes through the checked operator, so negating the smallest int64
    // value throws instead of overflowing.
    return Money{} - a;
}

} // namespace lumenar::base
