// Speed of the calculator: solving every accepted panel size, and one keypad event through
// the window model including the refresh of what the window shows.
#include "BenchForm.h"
#include "calc/Calculator.h"
#include "calc/LayoutSolver.h"
#include "store/Db.h"
#include "support/FakeDialogs.h"
#include "support/FakeDocumentDesk.h"
#include "support/FakeScreen.h"
#include "support/NoInvoice.h"
#include "ui/MainForm.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using namespace lumenar;

// The calculator with its collaborators doing nothing: no data file, nothing priced.
struct QuietWindow : calc::PanelWindow {
    void showMessage(const ports::Message&) override {}
    void reportFailure(const base::Error&) override {}
    void parkFocus() override {}
    bool windowVisible() const override { return true; }
};

struct QuietPricer : calc::PanelPricer, calc::VentPrices {
    void PricePnl(calc::PriceMode, calc::TotalsStep) override {}
    base::Money ventPrice(const std::string&) const override { return {}; }
};

// Every typed size pair from 6 to 999 inches that the entry accepts (not 10 or 11).
const std::vector<std::pair<std::string, std::string>>& acceptedSizes()
{
    static const auto sizes = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (int w = 6; w <= 999; ++w) {
            if (w == 10 || w == 11)
                continue;
            for (int h = 6; h <= 999; ++h) {
                if (h != 10 && h != 11)
                    out.emplace_back(std::to_string(w), std::to_string(h));
            }
        }
        return out;
    }();
    return sizes;
}

// Every accepted size pair solved once per iteration, with the vent style so that the
// first vent size is chosen and applied; the counter reports time per panel.
void BM_SolveAndApplyVent(benchmark::State& state)
{
    QuietWindow window;
    QuietPricer pricer;
    test::NoInvoice invoice;
    calc::Calculator calc(pricer, pricer, invoice, invoice, window);
    calc.selectCmbVent(1); // the vent style
    const auto& s = calc.state();
    const auto& sizes = acceptedSizes();
    for (auto _ : state) {
        for (const auto& [w, h] : sizes) {
            calc.setSizes(w, h);
            calc.ClearResults(); // back to the generic list, no key
            calc.SolveLayout();
            benchmark::DoNotOptimize(s.layout.vented.b4x8);
        }
    }
    state.counters["per_panel"] = benchmark::Counter(
        static_cast<double>(sizes.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolveAndApplyVent)->Unit(benchmark::kMillisecond)->Iterations(1);

// A cycle of keypad events, each followed by the refresh of the controls: 48 x 64, which
// solves on the last digit, Clear, then 48 x 72 and Clear. The two panels price apart, so
// that every solving click stores its new totals, one commit, as a user's does; the counter
// reports time per event.
void BM_KeypadEvent(benchmark::State& state)
{
    bench::DataFileForm window;
    ui::MainForm& form = window.form;
    using ui::ControlId;
    // Priced blocks: with none, every panel's totals are zero and nothing is stored.
    bench::editPrice(form, ControlId::TxtPrice_0, "24");
    bench::editPrice(form, ControlId::TxtPrice_1, "18");
    bench::expectNoMessage(window.dialogs);
    const ControlId cycle[] = {ControlId::CmdNum_4,  ControlId::CmdNum_8, ControlId::CmdNum_6, ControlId::CmdNum_4,
                               ControlId::CmdCalc_1, ControlId::CmdNum_4, ControlId::CmdNum_8, ControlId::CmdNum_7,
                               ControlId::CmdNum_2,  ControlId::CmdCalc_1};
    const std::int64_t commitsBefore = store::commitCount();
    for (auto _ : state) {
        for (ControlId key : cycle) {
            form.click(key);
            benchmark::DoNotOptimize(form.view().data());
        }
    }
    // Two a cycle, one for each solve; counted in a build with the test hooks only.
    state.counters["commits_per_cycle"] = benchmark::Counter(static_cast<double>(store::commitCount() - commitsBefore),
                                                             benchmark::Counter::kAvgIterations);
    state.counters["per_event"] =
        benchmark::Counter(static_cast<double>(std::size(cycle)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeypadEvent);

} // namespace
