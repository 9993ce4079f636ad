// The distribution chart of the analysis window over 1000 draws: a full view
// painted, and a scroll through all 1000 rows a page at a time, each with the
// trend lines beside the same grid painted without them.

#include "gui/analysis/analysis_window.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"
#include "support/widget_bench_main.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QPointer>
#include <memory>

namespace {

struct Chart {
    QTemporaryDir dir;
    DataStore store;
    QPointer<FrmJiangHao> window;  // deleted by the benchmark's main before the application

    Chart()
    {
        store.Open(dir.path());
        StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(SpreadNumbers(1000)));
        window = new FrmJiangHao(store.draws());
        window->show();
        window->ViewButtons()->button(1)->click();  // "号码分布图"
    }
};

Chart &chart()
{
    static Chart c;
    return c;
}

void paintView(benchmark::State &state, bool lines)
{
    DataGrid *g = chart().window->Grid();
    if (chart().window->TrendToggle()->isChecked() != lines)
        chart().window->TrendToggle()->click();
    g->verticalScrollBar()->setValue(0);
    QImage image(g->viewport()->size() * g->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        g->viewport()->render(&image);
    state.counters["rows"] = g->rows();
}

// A user scrolling from the newest to the oldest draw: one frame per page.
void scrollThrough(benchmark::State &state, bool lines)
{
    DataGrid *g = chart().window->Grid();
    if (chart().window->TrendToggle()->isChecked() != lines)
        chart().window->TrendToggle()->click();
    QScrollBar *bar = g->verticalScrollBar();
    QImage image(g->viewport()->size() * g->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    int frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (int v = 0; v <= bar->maximum(); v += std::max(1, bar->pageStep())) {
            bar->setValue(v);
            g->viewport()->render(&image);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Baselines: the same grid without lines.
void Baseline_PaintChart(benchmark::State &state)
{
    paintView(state, false);
}
void PaintChart_TrendLines(benchmark::State &state)
{
    paintView(state, true);
}
void Baseline_Scroll1000(benchmark::State &state)
{
    scrollThrough(state, false);
}
void Scroll1000_TrendLines(benchmark::State &state)
{
    scrollThrough(state, true);
}

BENCHMARK(Baseline_PaintChart)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintChart_TrendLines)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_Scroll1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Scroll1000_TrendLines)->Unit(benchmark::kMillisecond);

}  // namespace
