// Cost of keeping the real window in step with the window model, offscreen: a refresh of
// every widget, and a key press from the event queue to the refreshed window.
#include "support/AppFixture.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace lumenar;

// The window as the program builds it, on a new data file.
struct Window {
    test::AppFixture program;
    app::MainWindow& window;
    Window()
        : window(started(program))
    {
        QApplication::processEvents();
    }

    static app::MainWindow& started(test::AppFixture& program)
    {
        if (program.start() != app::Application::Start::WindowShown) {
            std::fprintf(stderr, "WindowBench: the program did not start\n");
            std::abort();
        }
        return *program.window();
    }
};

// Every property of every widget set again from the model.
void BM_FullRefresh(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        w.window.invalidate();
        w.window.refresh();
    }
}
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A typed digit delivered as the toolkit delivers it, through the window's key handling
// and the refresh that follows; a cycle of 48 x 64 (solving on the last digit) and Esc.
void BM_KeyPressToRefreshedWindow(benchmark::State& state)
{
    Window w;
    const int keys[] = {Qt::Key_4, Qt::Key_8, Qt::Key_6, Qt::Key_4, Qt::Key_Escape};
    const char* texts[] = {"4", "8", "6", "4", "\x1b"};
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            QKeyEvent press(QEvent::KeyPress, keys[i], Qt::NoModifier, QString::fromLatin1(texts[i]));
            QApplication::sendEvent(&w.window, &press);
        }
    }
    state.counters["per_key"] =
        benchmark::Counter(5, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeyPressToRefreshedWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
