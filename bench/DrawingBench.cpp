// Speed of the panel drawing: the largest panel the entry takes, solid and with a vent.
#include "calc/LayoutSolver.h"
#include "calc/Vents.h"
#include "drawing/PanelDrawing.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lumenar;

// 999 x 999 solved as the calculator solves it (layout 998 x 998: 124 8-inch columns and
// courses and one 6-inch of each), with the chosen vent's counts applied; "" for the solid
// panel.
calc::PanelState largest(const char* vent)
{
    calc::PanelState p;
    p.LblSize = {"999", "999"};
    p.LblSz = {998, 998};
    calc::solveBlocks(p);
    if (*vent) {
        p.Style = calc::PanelStyle::Vent;
        p.LblVent = vent;
        p.Vent = calc::ventSizeOfName(vent);
        calc::applyVentCounts(p);
    }
    return p;
}

void BM_Draw999(benchmark::State& state, const char* vent)
{
    const calc::PanelState p = largest(vent);
    size_t pieces = 0;
    bool priced = false;
    for (auto _ : state) {
        auto d = drawing::drawPanel(p);
        benchmark::DoNotOptimize(d->pieces.data());
        pieces = d->pieces.size();
        priced = d->countsAsPriced;
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["counts_as_priced"] = priced;
}
BENCHMARK_CAPTURE(BM_Draw999, solid, "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Draw999, vent_14x24, "14x24")->Unit(benchmark::kMicrosecond);

} // namespace
