// Speed of the invoice list's steps through the window model: saving the current panel,
// re-pricing every saved panel when another price list is chosen, and opening a saved
// panel again in the calculator. Each benchmark runs on a new data file in a temporary
// folder on the real disk.
#include "BenchForm.h"
#include "store/Value.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace lumenar;
using bench::expectNoMessage;
using bench::solvePanel;
using bench::stop;
using ui::ControlId;

// The window model on a new data file, shown, with block prices in the first two price
// lists and a solved 48 x 64 panel.
struct InvoiceForm : bench::DataFileForm {
    InvoiceForm()
    {
        // Different prices in lists 1 and 2, so that switching lists changes every amount.
        editPrice(ControlId::TxtPrice_0, "24");
        editPrice(ControlId::TxtPrice_1, "18");
        form.comboSelect(ControlId::CmbPrice, 1);
        editPrice(ControlId::TxtPrice_0, "26.5");
        editPrice(ControlId::TxtPrice_1, "19.75");
        form.comboSelect(ControlId::CmbPrice, 0);
        solvePanel(form, 48, 64);
        expectNoMessage(dialogs);
    }

    void editPrice(ControlId field, const char* text) { bench::editPrice(form, field, text); }

    // The save button, which deletes once the current panel is saved.
    void pressSaveButton()
    {
        form.setFocus(ControlId::CmdList_1);
        form.click(ControlId::CmdList_1);
    }

    bool currentSaved() { return form.control(ControlId::CmdList_1).text == "&Delete Pnl"; }
    std::size_t savedCount() { return form.control(ControlId::SList).items.size(); }

    // The first deletion asks whether to ask again; answered No, later ones are silent.
    void silenceDeletion()
    {
        pressSaveButton();
        dialogs.answers = {ports::MsgAnswer::No};
        pressSaveButton();
        if (currentSaved() || savedCount() != 0 || !dialogs.answers.empty())
            stop("the first deletion did not go as scripted");
        dialogs.messages.clear();
    }

    // Saves panels `width` x 64 for each width, the calculator cleared between them.
    void saveWidths(int from, int to)
    {
        for (int width = from; width <= to; width += 2) {
            form.click(ControlId::CmdCalc_1);
            solvePanel(form, width, 64);
            pressSaveButton();
            if (!currentSaved())
                stop("the panel " + std::to_string(width) + " x 64 was not saved");
        }
    }
};

// The current panel saved (record written and committed, list line added, totals summed),
// then the window model's refresh. The deletion that makes it unsaved again is not timed.
void BM_SavePanel(benchmark::State& state)
{
    InvoiceForm f;
    f.silenceDeletion();
    for (auto _ : state) {
        f.pressSaveButton();
        benchmark::DoNotOptimize(f.form.view().data());
        state.PauseTiming();
        if (!f.currentSaved() || f.savedCount() != 1)
            stop("the panel was not saved");
        f.pressSaveButton();
        if (f.currentSaved() || f.savedCount() != 0)
            stop("the panel was not deleted");
        state.ResumeTiming();
    }
    expectNoMessage(f.dialogs);
}
BENCHMARK(BM_SavePanel)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Another price list chosen with 20 saved panels (24 x 64 to 62 x 64): the list's prices
// loaded, the current panel re-priced, then every saved panel re-priced and rewritten in one
// transaction (TotalList Reprice), then the refresh.
void BM_PriceListSwitchReprice20(benchmark::State& state)
{
    InvoiceForm f;
    f.saveWidths(24, 62);
    if (f.savedCount() != 20)
        stop("20 panels were not saved");
    // The two lists must price differently, or the records would be rewritten unchanged.
    const auto invoiceTotal = [&] {
        auto sum = f.db.scalar("SELECT SUM(TotalNoTax) FROM Save");
        if (!sum)
            stop("the saved panels could not be read: " + sum.error().message);
        return store::toInt(*sum);
    };
    const auto before = invoiceTotal();
    f.form.comboSelect(ControlId::CmbPrice, 1);
    if (invoiceTotal() == before || before == 0)
        stop("the price lists price the saved panels alike");
    f.form.comboSelect(ControlId::CmbPrice, 0);
    int list = 0;
    for (auto _ : state) {
        list = 1 - list;
        f.form.comboSelect(ControlId::CmbPrice, list);
        benchmark::DoNotOptimize(f.form.view().data());
    }
    if (f.form.priceListIndex() != list)
        stop("the price list was not chosen");
    expectNoMessage(f.dialogs);
}
BENCHMARK(BM_PriceListSwitchReprice20)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same switch with no saved panel: loading the list and re-pricing the current panel,
// the part of the above that does not depend on the invoice (breakdown).
void BM_PriceListSwitchEmptyInvoice(benchmark::State& state)
{
    InvoiceForm f;
    int list = 0;
    for (auto _ : state) {
        list = 1 - list;
        f.form.comboSelect(ControlId::CmbPrice, list);
        benchmark::DoNotOptimize(f.form.view().data());
    }
    if (f.form.priceListIndex() != list)
        stop("the price list was not chosen");
    expectNoMessage(f.dialogs);
}
BENCHMARK(BM_PriceListSwitchEmptyInvoice)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Two saved panels opened in turn from the invoice-list menu: the menu popped up, the line
// chosen, the panel read back and solved again in the calculator, then the refresh.
void BM_OpenSavedPanel(benchmark::State& state)
{
    InvoiceForm f;
    f.saveWidths(40, 42);
    if (f.savedCount() != 2)
        stop("2 panels were not saved");
    auto openLine = [&](int line) {
        f.form.setFocus(ControlId::CmdList_2);
        f.form.click(ControlId::CmdList_2);
        f.form.menuClick({ui::MenuId::MnuCalc_5, line});
    };
    // Opening the current panel again does nothing: the first line is made current.
    openLine(0);
    int line = 0;
    std::string before = f.form.state().PanelKey;
    for (auto _ : state) {
        line = 1 - line;
        openLine(line);
        benchmark::DoNotOptimize(f.form.view().data());
        if (f.form.state().PanelKey == before)
            stop("the saved panel did not open");
        before = f.form.state().PanelKey;
    }
    if (!f.currentSaved())
        stop("the opened panel is not the saved one");
    expectNoMessage(f.dialogs);
}
BENCHMARK(BM_OpenSavedPanel)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
