// Speed of pricing the current panel, and of a price typed into the prices pane up to the
// refreshed window, with the write to the encrypted data file that keeps it. Each
// benchmark runs on a new data file in a temporary folder on the real disk.
#include "BenchForm.h"
#include "store/MiscRecord.h"
#include "support/AppFixture.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace lumenar;
using bench::expectNoMessage;
using bench::solvePanel;
using bench::stop;
using ui::ControlId;

// The window model on a new data file, shown, with a solved panel.
struct PricedForm : bench::DataFileForm {
    PricedForm()
    {
        solvePanel(form, 48, 64);
        // A first price in the list, so that the panel's totals are not all zero.
        editPrice(form, "24");
        expectNoMessage(dialogs);
    }

    // The first block price typed over and the field left, as the user does it.
    static void editPrice(ui::MainForm& form, const char* text) { bench::editPrice(form, ControlId::TxtPrice_0, text); }
};

// Pricing again with nothing changed: the computation and the calculator's displays; the
// entry's totals are unchanged, so the data file is not written.
void BM_PricePnl(benchmark::State& state, calc::PriceMode mode)
{
    PricedForm f;
    auto& pricer = f.form.workbench();
    for (auto _ : state) {
        auto priced = pricer.pricePanel(mode, calc::TotalsStep::Idle);
        benchmark::DoNotOptimize(priced);
        benchmark::DoNotOptimize(f.form.state().Total);
    }
    expectNoMessage(f.dialogs);
}
BENCHMARK_CAPTURE(BM_PricePnl, Recompute, calc::PriceMode::Recompute)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PricePnl, Keep, calc::PriceMode::Keep)->Unit(benchmark::kMicrosecond);

// The quantity alternating between 2 and 3: the calculator re-prices (PricePnl Keep) and
// the entry's four new totals are written to the data file in one transaction.
void BM_QuantityChangeWithTotalsWrite(benchmark::State& state)
{
    PricedForm f;
    auto& calc = f.form.calculator();
    const auto two = lumenar::calc::Quantity::ofDigits("2");
    const auto three = lumenar::calc::Quantity::ofDigits("3");
    bool odd = false;
    for (auto _ : state) {
        calc.setLblQty((odd = !odd) ? two : three);
        benchmark::DoNotOptimize(f.form.state().Total);
    }
    if (f.form.state().LblQty != (odd ? two : three))
        stop("the quantity did not change");
    expectNoMessage(f.dialogs);
}
BENCHMARK(BM_QuantityChangeWithTotalsWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The first block price alternating between $25.00 and $26.00: the field entered, typed
// over and left (checked, stored in the data file in one transaction, the panel re-priced),
// then the window model's refresh.
void BM_PriceEditStored(benchmark::State& state)
{
    PricedForm f;
    bool odd = false;
    for (auto _ : state) {
        PricedForm::editPrice(f.form, (odd = !odd) ? "25" : "26");
        benchmark::DoNotOptimize(f.form.view().data());
    }
    if (f.form.state().Prices[0] != pricing::Money{odd ? 250'000 : 260'000})
        stop("the price was not taken");
    expectNoMessage(f.dialogs);
}
BENCHMARK(BM_PriceEditStored)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same edit in the program as main() builds it, up to the refresh of the real window
// (offscreen) instead of the model's alone.
void BM_PriceEditStoredRealWindow(benchmark::State& state)
{
    test::AppFixture program;
    if (program.start() != app::Application::Start::WindowShown)
        stop("the program did not start");
    auto& window = *program.window();
    auto& form = *program.form();
    QApplication::processEvents();
    solvePanel(form, 48, 64);
    PricedForm::editPrice(form, "24");
    window.refresh();
    bool odd = false;
    for (auto _ : state) {
        PricedForm::editPrice(form, (odd = !odd) ? "25" : "26");
        window.refresh();
    }
    if (form.state().Prices[0] != pricing::Money{odd ? 250'000 : 260'000})
        stop("the price was not taken");
    expectNoMessage(program.dialogs);
}
BENCHMARK(BM_PriceEditStoredRealWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Breakdown of the writes above: one transaction on the data file setting the entry's four
// totals, as the re-pricing does when they change, without the pricing around it.
void BM_TotalsCommitOnly(benchmark::State& state)
{
    PricedForm f;
    store::MiscRecord misc(f.db, LUMENAR_VERSION, std::string{});
    using store::MiscField;
    std::int64_t amount = 10000;
    for (auto _ : state) {
        amount = amount == 10000 ? 20000 : 10000;
        auto r = misc.set({{MiscField::CTotalNoTax, store::Value(amount)},
                           {MiscField::CTotalPrice, store::Value(amount)},
                           {MiscField::CTotalLabor, store::Value(amount)},
                           {MiscField::CTotalMatLbr, store::Value(amount)}});
        if (!r)
            stop("the totals were not written: " + r.error().message);
    }
}
BENCHMARK(BM_TotalsCommitOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor the disk sets, not the program: one 4 KiB page written and flushed in the folder
// the data file lives in. A commit of the data file flushes once: its write-ahead log.
void BM_DiskFlushFloor(benchmark::State& state)
{
    test::TempDir dir;
    const std::string path = (dir / "flush").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        stop("no file to flush");
    std::vector<char> page(4096, 'x');
    for (auto _ : state) {
        page[0] ^= 1;
        if (::pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) || ::fdatasync(fd) != 0)
            stop("the page was not flushed");
    }
    ::close(fd);
}
BENCHMARK(BM_DiskFlushFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
