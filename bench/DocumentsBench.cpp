// The invoice documents: a text invoice of a full list built in memory and written to the
// disk (temporary file, flush, rename), the printed page of a full list laid out, and the
// calendar's month, which is drawn again on every click of its month buttons. Text widths
// are the screen's, measured by Qt, except on the printed page, whose widths are fixed
// ones: a printer's are only known inside a print job. Also the block patterns file read
// back into the data file's table, and the PDF with and without the panel drawings.
#include "app/QtPorts.h"
#include "app/QtPrinter.h"
#include "documents/DrawingPages.h"
#include "documents/DueDateCalendar.h"
#include "documents/PagePlacement.h"
#include "documents/Patterns.h"
#include "documents/PrintedInvoice.h"
#include "documents/TextEncoding.h"
#include "documents/TextInvoice.h"
#include "store/Schema.h"
#include "support/FakeClock.h"
#include "support/FakeTextMetrics.h"
#include "support/TempDir.h"
#include "support/TestKey.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace lumenar;

// A full list of 20 checked panels. `longDescriptions`: every description too wide for its
// column, so each is cut to fit; otherwise descriptions as the calculator writes them.
documents::Invoice fullInvoice(bool longDescriptions)
{
    documents::Invoice in;
    in.company = {"Jones Glass Block", "1200 Lake Road", "Springfield, IL 62701", "(217) 555-0142"};
    in.header.billTo = {"Ann Smith", "45 Elm Street", "Springfield, IL 62704", "(217) 555-0199"};
    in.header.customer = {"Bob Brown Builders", "9 Oak Ave", "Decatur, IL 62521", ""};
    in.header.invoiceNumber = "10432";
    in.header.type = "Install";
    for (int n = 1; n <= 20; ++n)
        in.rows.push_back({n,
                           std::to_string(16 + 4 * n)
                               + (longDescriptions ? " x 64 16x8 Vent / Center / Diamond Checkerboard and Wave Border"
                                                   : " x 64 16x8 Vent / Diamond"),
                           pricing::Money{1'250'000LL * n}, pricing::Money{1'250'000LL * n * n}});
    in.savedPanels = 20;
    using pricing::Money;
    in.totals = {Money{358'750'000},
                 Money{21'525'000},
                 Money{380'275'000},
                 Money{8'000'000},
                 Money{10'000'000},
                 Money{378'275'000},
                 false,
                 true,
                 pricing::rateAtRest(6),
                 "Labor",
                 "Deposit",
                 210};
    in.comments = {"Paid by check 1043", "Pick up Friday", "", ""};
    return in;
}

void BM_TextInvoiceBuild20(benchmark::State& state)
{
    const app::QtTextMetrics metrics;
    const ports::Font font{"Sans Serif", 9};
    const auto invoice = fullInvoice(state.range(0) != 0);
    for (auto _ : state) {
        std::string bytes = documents::textInvoice(invoice, metrics, font);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_TextInvoiceBuild20)->ArgName("longDescriptions")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextInvoiceWrite20(benchmark::State& state)
{
    const app::QtTextMetrics metrics;
    const ports::Font font{"Sans Serif", 9};
    const auto invoice = fullInvoice(false);
    test::TempDir dir;
    for (auto _ : state) {
        auto written =
            documents::writeTextInvoice(dir.path(), invoice.header, documents::textInvoice(invoice, metrics, font));
        if (!written)
            state.SkipWithError(written.error().message.c_str());
    }
}
BENCHMARK(BM_TextInvoiceWrite20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintedPage20(benchmark::State& state)
{
    const test::FakeTextMetrics metrics;
    const auto invoice = fullInvoice(false);
    for (auto _ : state) {
        auto page =
            documents::printedInvoicePage(invoice, documents::PrintMode::Full, 10, "Times New Roman", metrics, 11520);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_PrintedPage20)->Unit(benchmark::kMicrosecond);

// The started job, or the benchmark stopped with the failure.
std::unique_ptr<ports::PrintJob> started(benchmark::State& state,
                                         std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> job)
{
    if (auto* failed = std::get_if<ports::PrintFailure>(&job)) {
        state.SkipWithError(failed->description.c_str());
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<ports::PrintJob>>(job));
}

// The same page measured as the PDF's device measures it.
void BM_PrintedPage20OnTheDevice(benchmark::State& state)
{
    test::TempDir dir;
    app::QtPrinter printer;
    auto job = started(state, printer.startPdf(dir / "page.pdf", documents::kPrintedPageWidth));
    if (!job)
        return;
    const auto invoice = fullInvoice(false);
    for (auto _ : state) {
        auto page = documents::printedInvoicePage(invoice, documents::PrintMode::Full, 10, "Times New Roman",
                                                  job->metrics(), job->printableWidth());
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_PrintedPage20OnTheDevice)->Unit(benchmark::kMicrosecond);

// Save as PDF: the page of 20 panels laid out, painted and written to its file.
void BM_SavePdf20(benchmark::State& state)
{
    test::TempDir dir;
    app::QtPrinter printer;
    const auto invoice = fullInvoice(false);
    for (auto _ : state) {
        auto job = started(state, printer.startPdf(dir / "invoice.pdf", documents::kPrintedPageWidth));
        if (!job)
            return;
        auto page = documents::printedInvoicePage(invoice, documents::PrintMode::Full, 10, "Times New Roman",
                                                  job->metrics(), job->printableWidth());
        if (job->print(page, 1) || job->finish()) {
            state.SkipWithError("the PDF was not written");
            return;
        }
    }
}
BENCHMARK(BM_SavePdf20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The faces of the full list's panels, as their records hold them: the 16x8 vent where the
// size takes one (its entry in the chooser found as the calculator lists them), else solid.
void addFaces(documents::Invoice& invoice)
{
    for (int n = 1; n <= static_cast<int>(invoice.rows.size()); ++n) {
        drawing::SavedFace face{std::to_string(16 + 4 * n) + " x 64", "None", "", "Center", 0};
        const auto& vents = drawing::openedPanel(face).layout.vents;
        for (std::size_t i = 0; i < vents.size(); ++i) {
            if (vents[i].text() == "16x8") {
                face.ventSize = face.vent = "16x8";
                face.ventIdx = static_cast<int>(i) + 1;
                break;
            }
        }
        invoice.faces.push_back(face);
    }
}

// Save as PDF with "Include Panel Drawings" off and on: the invoice of 20 panels, and with
// the option on their drawings laid out (each panel opened from its record and drawn) and
// painted after it, all written to the file.
void BM_SavePdf20Drawings(benchmark::State& state)
{
    const bool withDrawings = state.range(0) != 0;
    test::TempDir dir;
    app::QtPrinter printer;
    auto invoice = fullInvoice(false);
    addFaces(invoice);
    std::size_t pages = 0;
    for (auto _ : state) {
        auto job = started(state, printer.startPdf(dir / "invoice.pdf", documents::kPrintedPageWidth));
        if (!job)
            return;
        auto page = documents::printedInvoicePage(invoice, documents::PrintMode::Full, 10, "Times New Roman",
                                                  job->metrics(), job->printableWidth());
        bool failed = job->print(page, 1).has_value();
        std::vector<ports::Page> drawings;
        if (withDrawings)
            drawings = documents::drawingPages(documents::drawnPanels(invoice), "Panel Drawings", job->metrics());
        for (const auto& drawn : drawings)
            failed = failed || job->print(drawn, 1).has_value();
        if (failed || job->finish()) {
            state.SkipWithError("the PDF was not written");
            return;
        }
        pages = 1 + drawings.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_SavePdf20Drawings)->ArgName("withDrawings")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A print of one copy, from the job's start to the job handed to the default printer's
// scheduler; skipped where there is no default printer (scripts/cups-test.sh starts one).
void BM_PrintOneCopy20(benchmark::State& state)
{
    app::QtPrinter printer;
    const auto invoice = fullInvoice(false);
    for (auto _ : state) {
        auto job = started(state, printer.startJob(documents::kPrintedPageWidth));
        if (!job)
            return;
        auto page = documents::printedInvoicePage(invoice, documents::PrintMode::Full, 10, "Times New Roman",
                                                  job->metrics(), job->printableWidth());
        auto failed = job->print(page, 1);
        if (!failed)
            failed = job->finish();
        if (failed) {
            state.SkipWithError(failed->description.c_str());
            return;
        }
    }
}
BENCHMARK(BM_PrintOneCopy20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_RenderMonth(benchmark::State& state)
{
    test::FakeClock clock;
    documents::DueDateCalendar calendar(clock);
    calendar.toggle("");
    bool forward = true;
    int steps = 0;
    for (auto _ : state) {
        forward ? calendar.next() : calendar.previous();
        if (++steps == 24) {
            steps = 0;
            forward = !forward;
        }
        benchmark::DoNotOptimize(calendar.cell(20));
    }
}
BENCHMARK(BM_RenderMonth)->Unit(benchmark::kMicrosecond);

// Update Patterns on a file of 50 names, every other one new to the table, in a real data
// file: the file read, the table rewritten in one transaction.
void BM_UpdatePatterns50(benchmark::State& state)
{
    test::TempDir dir;
    if (!store::CreateDataFile(dir.path(), test::kTestKey, "1.0.1", "/").ok()) {
        state.SkipWithError("cannot create the data file");
        return;
    }
    auto db = store::Database::open(dir.path() / std::string(store::kLiveFileName), test::kTestKey);
    if (!db) {
        state.SkipWithError(db.error().message.c_str());
        return;
    }
    std::vector<std::string> names, other;
    for (int i = 0; i < 50; ++i) {
        names.push_back("Pttn Name " + std::to_string(i));
        other.push_back(i % 2 ? "Other " + std::to_string(i) : names.back());
    }
    const std::string file = documents::encodeTextFile(documents::patternsFileLines(names));
    const std::string otherFile = documents::encodeTextFile(documents::patternsFileLines(other));
    bool flip = false;
    for (auto _ : state) {
        // The next update always has names to add and names to remove.
        state.PauseTiming();
        std::ofstream(dir.path() / documents::kPatternsFileName, std::ios::binary) << (flip ? otherFile : file);
        flip = !flip;
        state.ResumeTiming();
        auto r = documents::UpdatePatterns(dir.path(), *db, "Pttn Name 7");
        if (!r || r->names.size() != 50) {
            state.SkipWithError("the update failed");
            return;
        }
    }
}
BENCHMARK(BM_UpdatePatterns50)->Unit(benchmark::kMillisecond)->UseRealTime();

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
