// The draw data's two end-to-end paths against cuisun-demo-service over loopback,
// each beside baselines measured in the same run: the start-up sync of 1000 draws
// (goal: under 300 ms) and the history download of "50000期", 848 day pages (goal:
// under 15 s).

#include "support/store_fixtures.h"
#include "support/demo_process.h"

#include "io/store/data_store.h"
#include "io/feeds/draw_feeds.h"
#include "core/draws/draw_replies.h"
#include "io/feeds/history_download.h"
#include "io/store/secret_box.h"
#include "io/net/http_client.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    DataStore store;
    std::unique_ptr<DemoProcess> demo;
    HttpClient http;
    Clock clock;
    DrawListModel grid;
};
Fixture *g = nullptr;

const QDateTime kNow(QDate(2026, 6, 15), QTime(10, 15));

// Baseline: the sync reply's bytes over loopback, nothing parsed or stored.
void Baseline_LoopbackGetSyncReply(benchmark::State &state)
{
    const QString url = DrawRequests::SyncList(g->demo->Addresses(), 1);
    for (auto _ : state) {
        const HttpReply r = TestSupport::Get(g->http, url);
        if (!r.ok || r.body.size() < 1000)
            state.SkipWithError("no reply");
        benchmark::DoNotOptimize(r.body.size());
    }
}
BENCHMARK(Baseline_LoopbackGetSyncReply)->Unit(benchmark::kMillisecond);

// Baseline: replacing the table by 1000 draws, no network.
void Baseline_ReplaceAllDraws1000(benchmark::State &state)
{
    const QString reply = TestSupport::Get(g->http, DrawRequests::SyncList(g->demo->Addresses(), 1)).Text();
    QList<KaiJiangRecord> records;
    for (const FeedItem &item : DrawReplies::ParseSyncReply(reply))
        records.append(DrawReplies::ToRecord(item, 3));
    for (auto _ : state)
        if (!StoreFixtures::ReplaceAllDraws(g->store.file(), records))
            state.SkipWithError("store failed");
}
BENCHMARK(Baseline_ReplaceAllDraws1000)->Unit(benchmark::kMillisecond);

void SyncJiangHao1000(benchmark::State &state)
{
    DrawFeeds feeds(g->store.draws(), g->http, g->grid, g->clock, g->demo->Addresses());
    for (auto _ : state) {
        if (TestSupport::Sync(feeds).source != SyncResult::Source::Service)
            state.SkipWithError("sync failed");
    }
    if (g->store.draws().DrawCount() != 1000)
        state.SkipWithError("not 1000 draws");
}
BENCHMARK(SyncJiangHao1000)->Unit(benchmark::kMillisecond);

// Baseline: the 848 day pages fetched, nothing parsed or stored.
void Baseline_FetchDayPages848(benchmark::State &state)
{
    for (auto _ : state) {
        const QDate today = kNow.date();
        for (QDate day = today.addDays(-847); day <= today; day = day.addDays(1)) {
            const HttpReply r = TestSupport::Get(g->http, DrawRequests::AwardPage(g->demo->Addresses(), day));
            if (!r.ok)
                state.SkipWithError("no reply");
        }
    }
}
BENCHMARK(Baseline_FetchDayPages848)->Unit(benchmark::kMillisecond)->Iterations(1);

void HistoryDownload50000(benchmark::State &state)
{
    HistoryDownload download(g->store.draws(), g->http, g->clock, g->demo->Addresses());
    for (auto _ : state) {
        state.PauseTiming();
        g->store.draws().ClearAllDraws();
        state.ResumeTiming();
        const HistoryDownload::Result r = TestSupport::Download(download, QStringLiteral("50000期"), 600000);
        if (!r.ok || r.days != 848)
            state.SkipWithError("download failed");
    }
    state.counters["draws"] = g->store.draws().DrawCount();
}
BENCHMARK(HistoryDownload50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Page bounds. Baseline: a seven-day trend page (413 rows) parsed whole. Against it:
// the deeply nested pages that once hung the program, refused by the tag count before
// any tree is built (goal: well under a second), and the costliest page still parsed,
// the size limit filled with nests just under the depth limit.
QString sevenDayTrendPage()
{
    QString html = QStringLiteral("<html><body><table id=\"chartsTable\">\n");
    for (int i = 0; i < 7 * 59; ++i)
        html += QStringLiteral("<tr><td>2606%1%2</td><td>2026-06-15</td><td>%3</td><td>20</td></tr>\n")
                    .arg(10 + i / 59, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 59, 3, 10, QLatin1Char('0'))
                    .arg((i * 7919) % 100000, 5, 10, QLatin1Char('0'));
    return html + QStringLiteral("</table></body></html>");
}

void Baseline_ParseTrendPage7Days(benchmark::State &state)
{
    const QString page = sevenDayTrendPage();
    for (auto _ : state)
        if (DrawReplies::ParseTrendPage(page).size() != 7 * 59)
            state.SkipWithError("rows missing");
}
BENCHMARK(Baseline_ParseTrendPage7Days)->Unit(benchmark::kMillisecond);

void RefuseNestedPage(benchmark::State &state)
{
    const QString page = QStringLiteral("<div>").repeated(int(state.range(0))) + sevenDayTrendPage();
    for (auto _ : state)
        if (!DrawReplies::ParseTrendPage(page).isEmpty() || DrawReplies::ParseHanoiPage(page).size() != 0)
            state.SkipWithError("not refused");
}
BENCHMARK(RefuseNestedPage)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ParseDeepestAllowedPage(benchmark::State &state)
{
    const QString nest = QStringLiteral("<div>").repeated(DrawReplies::kMaxPageDepth - 8)
                         + QStringLiteral("</div>").repeated(DrawReplies::kMaxPageDepth - 8);
    QString page = QStringLiteral("<html><body>");
    while (page.size() + nest.size() < DrawReplies::kMaxPageChars - 20)
        page += nest;
    for (auto _ : state)
        if (!DrawReplies::PageRefusal(page).isEmpty() || !DrawReplies::ParseTrendPage(page).isEmpty())
            state.SkipWithError("refused or rows found");
}
BENCHMARK(ParseDeepestAllowedPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture fixture;
    g = &fixture;
    fixture.store.login().SetSecretBox(SecretBox(fixture.dir.filePath(QStringLiteral("key"))));
    fixture.demo = std::make_unique<DemoProcess>(QCoreApplication::applicationDirPath());
    if (!fixture.store.Open(fixture.dir.path()) || !fixture.demo->IsReady() || !fixture.demo->SetNow(kNow)) {
        fprintf(stderr, "bench_draw_data: cannot set up the data file or the demo service\n");
        return 1;
    }
    fixture.clock.SetFixed(kNow);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
