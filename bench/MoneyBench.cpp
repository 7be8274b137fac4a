// Money texts: every amount on screen and on an invoice is formatted, and every field the
// user leaves is parsed, so both sit on the path of each keystroke that changes a price.
#include "pricing/Money.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

using lumenar::pricing::FormatMoney;
using lumenar::pricing::Money;
using lumenar::pricing::MoneyPattern;
using lumenar::pricing::ParseMoney;

// Amounts of every size an invoice shows, in ten-thousandths.
constexpr std::array<std::int64_t, 8> kAmounts = {0, 1250, 99990000, -4500, 123456789, 5, 199999999900, 7250000};

void BM_FormatMoney(benchmark::State& state)
{
    const auto pattern = static_cast<MoneyPattern>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = FormatMoney(Money{kAmounts[i++ % kAmounts.size()]}, pattern);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatMoney)
    ->Arg(static_cast<int>(MoneyPattern::Dollars))
    ->Arg(static_cast<int>(MoneyPattern::Price))
    ->Arg(static_cast<int>(MoneyPattern::Percent));

void BM_ParseMoney(benchmark::State& state)
{
    const std::array<std::string, 6> texts = {"$1,234.50", "12", "$0.00", "-$45.125", "99.99", " 1,999,999.99 "};
    std::size_t i = 0;
    for (auto _ : state) {
        auto value = ParseMoney(texts[i++ % texts.size()]);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseMoney);

} // namespace

BENCHMARK_MAIN();
