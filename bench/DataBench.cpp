// The data file's maintenance on a data file holding 4 MiB: Data Utilities as the tool bar
// runs it (the file closed, repaired and compacted, the backup refreshed, the file opened
// again and the saved panels read again), next to the compaction alone on the same kind of
// file. Each iteration gets a new data file in a temporary folder on the real disk; only
// the command is timed.
#include "BenchForm.h"
#include "lifecycle/Startup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace lumenar;
using bench::stop;
using ui::ControlId;

// 64 random blobs of 64 KiB: a file of a little over 4 MiB that compaction cannot shrink.
void addBallast(store::Database& db)
{
    if (!db.execute("CREATE TABLE Ballast (b BLOB)").ok())
        stop("no ballast table");
    for (int i = 0; i < 64; ++i)
        if (!db.execute("INSERT INTO Ballast VALUES (randomblob(65536))").ok())
            stop("no ballast");
    // Written into the file itself, so the timed close has no log to write back.
    if (!db.checkpoint().ok())
        stop("the log was not written back");
}

// A shown window on a 4 MiB data file, with a saved panel current.
struct FullForm : bench::DataFileForm {
    FullForm()
    {
        bench::solvePanel(form, 48, 64);
        form.click(ControlId::CmdList_1);
        addBallast(db);
    }
};

double secondsOf(const std::function<void()>& step)
{
    const auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_DataUtilities4MiB(benchmark::State& state)
{
    double mib = 0;
    for (auto _ : state) {
        auto f = std::make_unique<FullForm>();
        state.SetIterationTime(secondsOf([&] { f->form.click(ControlId::CmdOpt_3); }));
        if (f->dialogs.messages.size() != 2 || f->dialogs.lastText() != "Data Utilities completed")
            stop("Data Utilities failed: " + f->dialogs.lastText());
        if (f->form.control(ControlId::SList).items.size() != 1 || !f->db.isOpen())
            stop("the window did not go on with the file");
        mib = static_cast<double>(std::filesystem::file_size(f->dataUtilities.paths().live())) / (1024.0 * 1024.0);
    }
    state.counters["file_MiB"] = mib;
}
BENCHMARK(BM_DataUtilities4MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CompactAlone4MiB(benchmark::State& state)
{
    for (auto _ : state) {
        auto f = std::make_unique<FullForm>();
        f->db.close();
        const auto& paths = f->dataUtilities.paths();
        base::Result<void> compacted;
        state.SetIterationTime(secondsOf([&] { compacted = lifecycle::CompactDataFile(paths, "pw"); }));
        if (!compacted)
            stop("compaction failed: " + compacted.error().message);
    }
}
BENCHMARK(BM_CompactAlone4MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
