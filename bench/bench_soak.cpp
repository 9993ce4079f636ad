// Soak run (by hand, not in CI): the program's shell follows the minute lottery
// against the demo service through a whole day of draws on a fast clock, one
// simulated minute after the other, and reports its resident memory after start-up
// (the baseline) and at the end.
//
//   build/bin/bench_soak [--benchmark_counters_tabular=true]

#include "support/demo_process.h"
#include "support/shell_waits.h"
#include "gui/shell/main_window.h"
#include "gui/shell/shell_app.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "support/widget_bench_main.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void Soak_MinuteLottery24h(benchmark::State &state)
{
    DemoProcess demo(QStringLiteral(CUISUN_BIN_DIR));
    if (!demo.IsReady()) {
        state.SkipWithError("demo service did not start");
        return;
    }
    const QDate day(2026, 6, 15);
    demo.SetNow(QDateTime(day, QTime(0, 0, 30)));
    QTemporaryDir dir;
    HttpClient http;
    MsgBox::Capture capture;
    ShellEnvironment env;
    env.version = QStringLiteral(CUISUN_VERSION);
    env.dataDir = dir.path();
    env.addresses = demo.Addresses();
    env.fetcher = &http;
    ShellApp app(env);
    if (!TestSupport::StartShell(app)) {
        state.SkipWithError("start-up failed");
        return;
    }
    app.DrawTimer().stop();  // the run drives the ticks on its own clock
    FrmMain *w = app.MainWindow();
    w->LotteryList()->setCurrentIndex(1);
    TestSupport::WaitUntil([&] { return !app.Feeds().IsBusy(); });

    int shown = 0;
    qint64 before = 0, after = 0;
    for (auto _ : state) {
        before = residentKb();
        for (int minute = 1; minute <= 1440; ++minute) {
            const QDateTime now = QDateTime(day, QTime(0, 0)).addSecs(minute * 60 + 5);
            demo.SetNow(now);
            app.NowClock().SetFixed(now);
            app.OnTick();
            TestSupport::WaitUntil([&] { return !app.Feeds().IsBusy(); }, 10000);
            shown += w->NewestQiHao() == QStringLiteral("%1").arg(minute, 4, 10, QLatin1Char('0'));
        }
        after = residentKb();
    }
    state.counters["draws_shown"] = shown;
    state.counters["rss_after_startup_kb"] = double(before);
    state.counters["rss_end_kb"] = double(after);
    state.counters["growth_kb"] = double(after - before);
    state.counters["grid_rows"] = w->JiangHaoGrid()->rows();
}
BENCHMARK(Soak_MinuteLottery24h)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
