// The main window's statistics and the start-up chain, each beside a baseline
// measured in the same run.

#include "core/analysis/draw_statistics.h"
#include "gui/shell/main_window.h"
#include "gui/shell/shell_app.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "io/store/data_store.h"
#include "io/store/schema.h"
#include "support/demo_process.h"
#include "support/shell_waits.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"
#include "support/widget_bench_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

QList<DrawStatistics::Row> thousandRows()
{
    QList<DrawStatistics::Row> rows;
    for (int i = 0; i < 1000; ++i)
        rows.append({QString::number(i * 7919 % 100000).rightJustified(5, u'0'), {}, {}, DrawStatistics::kNoColour, false, 0});
    return rows;
}

// Baseline: cutting three digits out of each of 1000 numbers.
void Baseline_Cut1000(benchmark::State &state)
{
    const auto rows = thousandRows();
    for (auto _ : state) {
        QStringList out;
        out.reserve(1000);
        for (const auto &r : rows)
            out << r.kaiJiangHao.mid(2);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(Baseline_Cut1000)->Unit(benchmark::kMillisecond);

void TongJiJiangHao_1000(benchmark::State &state)
{
    auto rows = thousandRows();
    for (auto _ : state)
        DrawStatistics::TongJiJiangHao(rows, {false, false, true, true, true});
}
BENCHMARK(TongJiJiangHao_1000)->Unit(benchmark::kMillisecond);

// The grid of the main window filled with 1000 draws and its statistics.
void MainGrid_1000(benchmark::State &state)
{
    FrmMain w(QStringLiteral("1.0.0"));
    QList<KaiJiangRecord> draws;
    for (const auto &r : thousandRows())
        draws.append({QDate(), QStringLiteral("261214001"), 1, r.kaiJiangHao});
    for (auto _ : state)
        w.SetDraws(draws);
}
BENCHMARK(MainGrid_1000)->Unit(benchmark::kMillisecond);

// A data file holding `stored` draws, made once per count and copied for each start.
const QString &storedTemplate(int stored)
{
    static QTemporaryDir dir;
    static QHash<int, QString> made;
    if (!made.contains(stored)) {
        const QString folder = dir.filePath(QString::number(stored));
        DataStore store;
        store.Open(folder);
        StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(SpreadNumbers(stored)));
        made.insert(stored, store.file().FilePath());
    }
    return made[stored];
}

// The moment a widget is first painted, once `watched` names it.
class FirstPaint : public QObject
{
public:
    FirstPaint(const QElapsedTimer &clock, std::function<QWidget *()> watched)
        : m_clock(clock)
        , m_watched(std::move(watched))
    {
        qApp->installEventFilter(this);
    }
    qint64 ns = -1;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (ns < 0 && e->type() == QEvent::Paint && o == m_watched())
            ns = m_clock.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    std::function<QWidget *()> m_watched;
};

// From nothing to the main window, against the demo service: an empty data file
// (as it ships with the program), and files holding 1 000 and 400 000 draws.
void StartToMainWindow(benchmark::State &state)
{
    const int stored = static_cast<int>(state.range(0));
    DemoProcess demo(QStringLiteral(CUISUN_BIN_DIR));
    if (!demo.IsReady()) {
        state.SkipWithError("demo service did not start");
        return;
    }
    HttpClient http;
    MsgBox::Capture capture;
    const QString source = stored > 0 ? storedTemplate(stored) : QString();
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Data/Data.mdb"));
        if (stored > 0) {
            QDir().mkpath(dir.filePath(QStringLiteral("Data")));
            QFile::copy(source, file);
        } else {
            StoreSchema::CreateDataFile(file);  // the file ships with the program
        }
        ShellEnvironment env;
        env.version = QStringLiteral(CUISUN_VERSION);
        env.dataDir = dir.path();
        env.addresses = demo.Addresses();
        env.fetcher = &http;
        env.fetchVersion = [&http](const QString &url, QObject *context, std::function<void(const VersionFetch &)> done) {
            http.GetAsync(url, context, [done = std::move(done)](const HttpReply &r) { done({r.Text(), r.headers}); });
        };
        // Timed from the start to the first paint of the main window's grid with its
        // draws; the teardown is not the start's.
        QElapsedTimer clock;
        clock.start();
        ShellApp app(env);
        FirstPaint painted(clock, [&app]() -> QWidget * {
            const FrmMain *w = app.MainWindow();
            return w && w->JiangHaoGrid()->rows() == 100 ? w->JiangHaoGrid()->viewport() : nullptr;
        });
        const bool started = TestSupport::ShowMainWindow(app);
        TestSupport::WaitUntil([&] { return painted.ns >= 0; }, 10000);
        state.SetIterationTime((painted.ns >= 0 ? painted.ns : clock.nsecsElapsed()) / 1e9);
        TestSupport::WaitUntil([&] { return !app.Store().file().BodyCheckPending(); }, 30000);
        if (!started || app.MainWindow()->JiangHaoGrid()->rows() != 100 || !app.Store().file().IsOpen()) {
            state.SkipWithError(qPrintable(QStringLiteral("start-up failed: %1").arg(capture.last().text)));
            break;
        }
    }
}
BENCHMARK(StartToMainWindow)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(400000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// Baseline for the start-up: one request to the demo service.
void Baseline_OneRequest(benchmark::State &state)
{
    DemoProcess demo(QStringLiteral(CUISUN_BIN_DIR));
    HttpClient http;
    for (auto _ : state)
        benchmark::DoNotOptimize(TestSupport::Get(http, demo.Addresses().main + QStringLiteral("/pc/checkver.asp?r=1")));
}
BENCHMARK(Baseline_OneRequest)->Unit(benchmark::kMillisecond);

}  // namespace
