// Big grids beside their floors, each in the same run: the CSV export of the
// 10 000-row distribution chart and of a grid of as many stored cells, each
// beside writing its bytes, and the two widest
// analysis views at 10 000 rows beside a plain grid of that size filled and
// painted.

#include "gui/analysis/analysis_window.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_store.h"
#include "support/plain_grid.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"
#include "support/widget_bench_main.h"

#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

constexpr int kRows = 10000;

struct Fixture {
    QTemporaryDir dir;
    DataStore store;
    QPointer<FrmJiangHao> window;  // deleted by the benchmark's main before the application
    QByteArray csv;                // the chart's export, as written

    Fixture()
    {
        store.Open(dir.path());
        StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(SpreadNumbers(kRows)));
        window = new FrmJiangHao(store.draws());
        window->show();
        window->PeriodList()->setCurrentText(QStringLiteral("10000期"));
        window->ViewButtons()->button(1)->click();  // "号码分布图"
        const QString path = dir.filePath(QStringLiteral("chart.csv"));
        window->Grid()->ExportCsv(path);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        csv = f.readAll();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Baseline: the export's bytes written as the export writes them (a temporary
// file renamed over the target).
void Baseline_WriteCsvBytes10000(benchmark::State &state)
{
    const QByteArray &bytes = fixture().csv;
    const QString path = fixture().dir.filePath(QStringLiteral("bytes.csv"));
    for (auto _ : state) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            state.SkipWithError("write failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(Baseline_WriteCsvBytes10000)->Unit(benchmark::kMillisecond);

// "导出 CSV…" of the chart: 10 000 rows of 53 columns.
void ExportCsv10000(benchmark::State &state)
{
    DataGrid *g = fixture().window->Grid();
    const QString path = fixture().dir.filePath(QStringLiteral("export.csv"));
    for (auto _ : state)
        if (!g->ExportCsv(path))
            state.SkipWithError("export failed");
    state.counters["cells"] = static_cast<double>(g->rows()) * g->grid()->columns();
}
BENCHMARK(ExportCsv10000)->Unit(benchmark::kMillisecond);

// The same for a grid that stores its cells (a window's own table): 10 000 rows
// of 53 numbers, one of them a draw with its leading zero, beside its bytes.
struct StoredGrid {
    DataGrid grid;
    QByteArray csv;
    StoredGrid()
    {
        QStringList head;
        for (int c = 0; c < 53; ++c)
            head << QString::number(c);
        grid.setHeaderRows({head});
        grid.grid()->reset(kRows, 53);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < 53; ++c)
                grid.grid()->cellRef(r, c).text =
                    c == 1 ? QStringLiteral("%1").arg(r * 7 % 100000, 5, 10, QLatin1Char('0'))
                           : QString::number(r % (c + 2));
        grid.grid()->cellsChanged();
        const QString path = fixture().dir.filePath(QStringLiteral("stored.csv"));
        grid.ExportCsv(path);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        csv = f.readAll();
    }
};

StoredGrid &storedGrid()
{
    static StoredGrid g;
    return g;
}

void Baseline_WriteStoredCsvBytes10000(benchmark::State &state)
{
    const QByteArray &bytes = storedGrid().csv;
    const QString path = fixture().dir.filePath(QStringLiteral("stored-bytes.csv"));
    for (auto _ : state) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            state.SkipWithError("write failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(Baseline_WriteStoredCsvBytes10000)->Unit(benchmark::kMillisecond);

void ExportStoredCsv10000(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("stored-export.csv"));
    for (auto _ : state)
        if (!storedGrid().grid.ExportCsv(path))
            state.SkipWithError("export failed");
}
BENCHMARK(ExportStoredCsv10000)->Unit(benchmark::kMillisecond);

// Baseline: a grid of 10 000 rows of 53 plain numbers filled and painted.
void Baseline_PlainGrid10000x53(benchmark::State &state)
{
    PlainGridBaseline(state, kRows, 53, {1200, 650});
}
BENCHMARK(Baseline_PlainGrid10000x53)->Unit(benchmark::kMillisecond);

// A view of 10 000 draws from the click of its button to the repainted window.
void AnalysisView10000(benchmark::State &state)
{
    const int view = static_cast<int>(state.range(0));
    FrmJiangHao *w = fixture().window;
    state.SetLabel(QString::fromUtf8(DrawAnalysis::kViewCaptions[static_cast<std::size_t>(view)]).toStdString());
    for (auto _ : state) {
        w->ViewButtons()->button(view)->click();
        w->repaint();
    }
    state.counters["rows"] = w->Grid()->rows();
}
BENCHMARK(AnalysisView10000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
