// Cost of keeping the real window in step with the window model, offscreen: a refresh of
// every widget, and a key press from the event queue to the refreshed window.
#include "app/DrawingPainter.h"
#include "calc/LayoutSolver.h"
#include "calc/Vents.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace lumenar;

// The window as the program builds it, on a new data file, at `zoom` percent on a
// 1920 x 1080 screen.
struct Window {
    test::AppFixture program;
    app::MainWindow& window;
    explicit Window(int zoom = 100)
        : window(started(program, zoom))
    {
        QApplication::processEvents();
    }

    static app::MainWindow& started(test::AppFixture& program, int zoom)
    {
        program.screen.screen = {1920 * 15, 1080 * 15};
        program.settings.values["Options/Zoom"] = std::to_string(zoom);
        if (program.start(true) != app::Application::Start::WindowShown) {
            std::fprintf(stderr, "WindowBench: the program did not start\n");
            std::abort();
        }
        return *program.window();
    }
};

// Every property of every widget set again from the model, at the usual size and at 300 %.
void BM_FullRefresh(benchmark::State& state)
{
    Window w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.window.invalidate();
        w.window.refresh();
    }
}
BENCHMARK(BM_FullRefresh)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One zoom step as Ctrl+= and Ctrl+- deliver it, with the invoice pane open: every widget
// placed and sized again and the whole window painted at the new size.
void BM_ZoomStepRedraw(benchmark::State& state)
{
    Window w;
    w.program.form()->click(ui::ControlId::CmdList_0);
    w.window.refresh();
    bool larger = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, larger ? Qt::Key_Equal : Qt::Key_Minus, Qt::ControlModifier);
        QApplication::sendEvent(&w.window, &press);
        w.window.repaint();
        larger = !larger;
    }
}
BENCHMARK(BM_ZoomStepRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// One frame of the drawing window: the largest panel the entry takes (999 x 999, 15,625
// pieces) painted to scale on a canvas of the window's size, large and smallest.
void BM_PaintDrawing999(benchmark::State& state)
{
    calc::PanelState p;
    p.LblSize = {"999", "999"};
    p.LblSz = {998, 998};
    calc::solveBlocks(p);
    p.Style = calc::PanelStyle::Vent;
    p.LblVent = "24x16";
    p.Vent = calc::ventSizeOfName("24x16");
    calc::applyVentCounts(p);
    const auto drawing = drawing::drawPanel(p);
    QImage canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QImage::Format_RGB32);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        benchmark::DoNotOptimize(app::paintPanelDrawing(painter, *drawing, QRectF(canvas.rect())));
    }
}
BENCHMARK(BM_PaintDrawing999)->Args({1200, 900})->Args({240, 300})->Unit(benchmark::kMillisecond)->UseRealTime();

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
