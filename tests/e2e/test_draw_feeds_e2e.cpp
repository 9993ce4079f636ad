// The draw feeds and the history download against cuisun-demo-service on a free
// loopback port, with a data file in a temporary folder. Both clocks are set to a
// fixed day so that ids and numbers are the same on every run.

#include "support/demo_process.h"
#include "support/store_fixtures.h"

#include "core/draws/draw_replies.h"
#include "io/feeds/draw_feeds.h"
#include "io/feeds/history_download.h"
#include "io/net/http_client.h"
#include "io/store/data_store.h"
#include "support/async_waits.h"
#include "support/http_waits.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Every expected id, date and count below is worked out from this day. At 10:15 the newest
// Chongqing draw is 260615018 and the newest Hanoi draw 2606150123.
const QDate kDay(2026, 6, 15);

// The index is padded with zeros to three digits, so cqId(kDay, 7) gives "260615007". Hanoi ids
// are spelled out in the tests because they carry four digits after the day.
QString cqId(const QDate &day, int index)
{
    return day.toString("yyMMdd") + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

QStringList ids(const QList<KaiJiangRecord> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.qiHao;
    return out;
}

}  // namespace

// The store, the service process and the HTTP client are opened once and shared by all tests,
// while init() gives each test an empty store, an empty grid and a new DrawFeeds. A test usually
// sets a fault or the clocks, starts one feed operation through run(), then compares the returned
// result with the grid and the store.
class TestDrawFeedsE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Opened inside m_dir, which is declared before it and therefore outlives it when the members
    // are destroyed in reverse order.
    DataStore m_store;
    std::unique_ptr<DemoProcess> m_demo;
    HttpClient m_http;
    Clock m_clock;
    DrawListModel m_grid;
    // Built from the store, client, grid and clock above. Being declared last, it is destroyed
    // before them.
    std::unique_ptr<DrawFeeds> m_feeds;

    // Both clocks at this moment.
    void setNow(const QDateTime &now)
    {
        // The service's clock is set first. If it refuses, the check records a failure and returns
        // from this helper only, before m_clock is moved.
        QVERIFY(m_demo->SetNow(now));
        m_clock.SetFixed(now);
    }

    // One feed operation and what it brought; an empty result when it brought nothing.
    FeedResult run(const std::function<void()> &start)
    {
        // The default result lets a test that expects nothing read newDraw and view without
        // checking an optional first.
        return TestSupport::Feed(*m_feeds, start).value_or(FeedResult{});
    }

    // Asks the service directly, without going through m_feeds, so the answer does not depend on
    // the grid or on the awaited id.
    QString servedNewestCQ()
    {
        // value(0) gives a default entry for an empty list, so a bad reply ends in a failed
        // comparison on an empty id rather than an access out of range.
        return DrawReplies::ParseListReply(
                   TestSupport::Fetch(m_http, m_demo->Addresses().main + "/GetJHutf.asp?r=1").text)
            .value(0)
            .id;
    }

private slots:
    // The order matters: the store and the service's log both live in the temporary folder. QtTest
    // runs no test function if a check in here fails.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_store.Open(m_dir.path()));
        // The access log is not only for diagnosis: failingFeedBacksOff() counts requests by
        // reading it.
        m_demo = std::make_unique<DemoProcess>(QStringLiteral(CUISUN_BIN_DIR),
                                               QStringList{"--log", m_dir.filePath("access.log")});
        QVERIFY(m_demo->IsReady());
        m_http.SetTimeoutMs(5000);
    }

    void init()
    {
        // Ends the faults set by the test before, which would otherwise still shape the replies of
        // this one.
        QVERIFY(m_demo->Reset());
        QVERIFY(m_store.draws().ClearAllDraws());
        m_grid.Reset();
        // A new object for each test, so the selected lottery, the awaited id and the back-off
        // state do not carry over.
        m_feeds = std::make_unique<DrawFeeds>(m_store.draws(), m_http, m_grid, m_clock, m_demo->Addresses());
        // Comes after Reset(), the same order dayPageThatIsNotAResultStopsTheDownload() uses when
        // it resets the service halfway.
        setNow(QDateTime(kDay, QTime(10, 15)));
    }

    void startUpSyncStoresTheLast1000()
    {
        QList<int> values;
        QString text;
        const SyncResult r = TestSupport::Sync(*m_feeds, [&](int value, int maximum, const QString &t) {
            QCOMPARE(maximum, 1000);
            values << value;
            // Steps may come without a text, so the last text that was not empty is kept for the
            // comparison below.
            if (!t.isEmpty())
                text = t;
        });
        QCOMPARE(r.source, SyncResult::Source::Service);
        QVERIFY(r.message.isEmpty());
        QCOMPARE(m_store.draws().DrawCount(), 1000);
        QCOMPARE(text, QStringLiteral("正在更新开奖数据源1..."));
        QCOMPARE(values.last(), 1000);
        const auto newest = m_store.draws().RecentDraws(2, DrawTable::DrawOrder::ByQiShu);
        // Rows come newest first, so 018 stands before 017.
        QCOMPARE(ids(newest), (QStringList{cqId(kDay, 18), cqId(kDay, 17)}));
        QCOMPARE(newest.first().riQi, kDay);
        QCOMPARE(newest.first().qiShu, 18);
    }

    void emptySyncFallsBackToTheTrendPage()
    {
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "empty"));
        // The delay keeps the second source waiting long enough for several progress steps. Three
        // are required, and they need only about 400 ms of the 1000.
        QVERIFY(m_demo->Fault("/cqssc/", "delay:1000"));
        QList<QPair<int, int>> waiting;  // value, maximum while the page is awaited
        QString text;
        const SyncResult r = TestSupport::Sync(*m_feeds, [&](int value, int maximum, const QString &t) {
            if (!t.isEmpty())
                text = t;
            // The text is stored just before this test, so the step that first brings one is
            // already left out. What is collected are the steps made while the page was still
            // awaited.
            if (text.isEmpty())
                waiting << qMakePair(value, maximum);
        });
        QCOMPARE(r.source, SyncResult::Source::Trend);
        QCOMPARE(text, QStringLiteral("正在更新开奖数据源2..."));
        QVERIFY(waiting.size() >= 3);  // 0, then a step every 200 ms
        QCOMPARE(waiting.first(), qMakePair(0, 10));
        QCOMPARE(waiting.at(2), qMakePair(2, 10));
        // seven days of the trend page: six whole days and today's 18 draws
        QCOMPARE(m_store.draws().DrawCount(), 6 * 59 + 18);
        // -1 sets no limit: all 372 rows come back, from 260615018 down to 260609001, the first
        // draw of the day six days earlier.
        const auto all = m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu);
        QCOMPARE(all.first().qiHao, cqId(kDay, 18));
        QCOMPARE(all.last().qiHao, cqId(kDay.addDays(-6), 1));
        QCOMPARE(all.last().riQi, kDay.addDays(-6));
    }

    // Both start-up sources failing: the message names each address and what it answered.
    void bothSourcesFailingKeepTheStoredDraws_data()
    {
        QTest::addColumn<QString>("fault");  // empty: the service cannot be reached
        QTest::addColumn<QString>("said");
        QTest::newRow("empty replies") << "empty"
                                       << "（HTTP 200，回复中没有开奖号）";
        QTest::newRow("404") << "404"
                             << "（HTTP 404）";
        QTest::newRow("500") << "500"
                             << "（HTTP 500）";
        // Only the opening bracket is compared, because the wording of a connection error is not
        // fixed here as the HTTP status texts are.
        QTest::newRow("unreachable service") << QString() << "（";
    }
    void bothSourcesFailingKeepTheStoredDraws()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        // A good sync first fills the store. The count of 1000 at the end can then show that the
        // failed sync removed nothing.
        QCOMPARE(TestSupport::Sync(*m_feeds).source, SyncResult::Source::Service);
        if (fault.isEmpty()) {
            // A loopback port on which no service is expected to listen, so both sources fail
            // without any HTTP status.
            m_feeds->SetAddresses(ServiceAddresses::AllAt("http://127.0.0.1:1"));
        } else {
            QVERIFY(m_demo->Fault("/GetJHutf.asp", fault));
            QVERIFY(m_demo->Fault("/cqssc/", fault));
        }
        const SyncResult r = TestSupport::Sync(*m_feeds);
        QCOMPARE(r.source, SyncResult::Source::None);
        const QStringList lines = r.message.split(u'\n');
        // One general line, then one line for each source in the order they were tried.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("数据下载失败，请检查网络是否通畅。"));
        const QString main = fault.isEmpty() ? QStringLiteral("http://127.0.0.1:1") : m_demo->Addresses().main;
        QVERIFY2(lines[1].startsWith(main + "/GetJHutf.asp" + said), qPrintable(lines[1]));
        QVERIFY2(lines[2].contains("/cqssc/" + said), qPrintable(lines[2]));
        QVERIFY2(!r.message.contains("r="), qPrintable(r.message));  // no query: the address alone
        QCOMPARE(m_store.draws().DrawCount(), 1000);
    }

    void nonNumericAndMalformedItemsAreSkipped()
    {
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "nonnumeric"));
        TestSupport::Sync(*m_feeds);
        // One item of the reply is dropped and the rest are kept. The two counts below show that
        // it is the newest, 018, and that its neighbour 017 is stored.
        QCOMPARE(m_store.draws().DrawCount(), 999);
        QCOMPARE(StoreFixtures::CountPeriod(m_store.file(), cqId(kDay, 18)), 0);
        QCOMPARE(StoreFixtures::CountPeriod(m_store.file(), cqId(kDay, 17)), 1);

        // The store is not cleared in between, so 1000 is the count after both syncs.
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "malformed"));
        TestSupport::Sync(*m_feeds);
        QCOMPARE(m_store.draws().DrawCount(), 1000);
    }

    void listLoadsKeepChongqingAndAddHanoi()
    {
        TestSupport::Sync(*m_feeds);
        const FeedResult cq = run([&] { m_feeds->LoadCQ_List("30"); });
        QCOMPARE(m_store.draws().DrawCount(), 1000);  // the synced draws stay
        QCOMPARE(m_grid.rowCount(), 30);
        QCOMPARE(m_grid.NewestId(), cqId(kDay, 18));
        // The id after the newest in the grid. The fetches for single draws accept only this one.
        QCOMPARE(m_feeds->NextQiHao(), cqId(kDay, 19));
        QVERIFY(cq.view);
        QCOMPARE(cq.view->caption, "重庆时时彩第 " + cqId(kDay, 18) + " 期");
        QCOMPARE(cq.view->pictures.size(), 5);
        // Five pictures, one for each digit of the number. A number starting with 5 would begin
        // with images/5.gif.
        QCOMPARE(cq.view->pictures.first(), "images/" + cq.view->kaiJiangHao.left(1) + ".gif");

        const FeedResult hn = run([&] { m_feeds->LoadHN_List(); });
        // The 100 Hanoi rows join the 1000 Chongqing rows in the same table.
        QCOMPARE(m_store.draws().DrawCount(), 1100);
        QCOMPARE(m_grid.rowCount(), 100);
        // Hanoi draws come every five minutes from 00:05: 10:15 is minute 615, and 615 / 5 = 123.
        const QString newestHn = kDay.toString("yyMMdd") + "0123";  // 10:15 is draw 123
        QCOMPARE(m_grid.NewestId(), newestHn);
        QCOMPARE(hn.view->caption, "河内第 " + newestHn + " 期");
        QCOMPARE(m_feeds->NextQiHao(), kDay.toString("yyMMdd") + "0124");
        // Draw 124 falls on minute 124 * 5 = 620, which is 10:20.
        QCOMPARE(m_feeds->Table().Text(124), QStringLiteral("10:20:00"));
        const auto stored = m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu);
        // The table holds both lotteries, so the row is looked up by its id and no position is
        // assumed.
        const auto hanoiRow =
            std::find_if(stored.begin(), stored.end(), [&](const auto &r) { return r.qiHao == newestHn; });
        QVERIFY(hanoiRow != stored.end());
        QCOMPARE(hanoiRow->qiShu, 123);

        // Chongqing again: only its rows remain, all of them
        run([&] { m_feeds->LoadCQ_List("20"); });
        QCOMPARE(m_store.draws().DrawCount(), 1000);
        QCOMPARE(m_grid.rowCount(), 20);
    }

    // A reply that arrives but holds no draws empties the grid and leaves the store alone. An HTTP
    // error, as in failedListKeepsTheGrid(), leaves the grid alone too.
    void emptyListReplyKeepsTheStore()
    {
        run([&] { m_feeds->LoadCQ_List("30"); });
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "empty"));
        const FeedResult r = run([&] { m_feeds->LoadCQ_List("30"); });
        QVERIFY(!r.view);
        QCOMPARE(m_grid.rowCount(), 0);
        QCOMPARE(m_store.draws().DrawCount(), 30);
    }

    // A list the user chose that fails leaves the grid as it was and says so; one
    // asked by a tick says it in the label only.
    void failedListKeepsTheGrid()
    {
        run([&] { m_feeds->LoadCQ_List("30"); });
        QCOMPARE(m_grid.rowCount(), 30);
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "404"));
        // 50 is asked for where 30 are shown, so a grid that had been reloaded would show in the
        // row count.
        const FeedResult r = run([&] { m_feeds->LoadCQ_List("50"); });
        QCOMPARE(m_grid.rowCount(), 30);
        QVERIFY(!r.view);
        QCOMPARE(r.label, QStringLiteral("开奖列表没有更新：HTTP 404"));
        QCOMPARE(r.notice, QStringLiteral("开奖列表没有取到：%1/GetJHutf.asp（HTTP 404）\n表格保持原样。")
                               .arg(m_demo->Addresses().main));
        // With no id awaited, a tick's action is to load the list. That is the situation the
        // hand-made TickResult below stands for.
        m_feeds->SetNextQiHao({});
        QTest::qWait(m_feeds->BackoffMs());  // a failure holds the next tick back a while
        TickResult load;
        load.action = TickAction::LoadList;
        const FeedResult tick = run([&] { m_feeds->RunTickAction(load, "50"); });
        QCOMPARE(tick.label, QStringLiteral("开奖列表没有更新：HTTP 404"));
        QVERIFY(tick.notice.isEmpty());
        QCOMPARE(m_grid.rowCount(), 30);
    }

    // A failing feed is asked less and less often by the ticks, up to its longest
    // wait, and at the tick's pace again after its first good reply. Time runs 100
    // times faster here: a tick every 10 ms, the first wait 10 ms, the longest 600 ms
    // (the minute lottery's draw interval).
    void failingFeedBacksOff()
    {
        run([&] { m_feeds->LoadCQ_List("10"); });
        m_feeds->SetBackoff(10, 600);
        QFile log(m_dir.filePath("access.log"));
        // Reads the whole log again at each call and adds one for each matching line. Lines from
        // earlier requests stay in it, so the test uses only differences between two calls. A log
        // that cannot be opened counts as 0.
        const auto newestRequests = [&log] {
            int n = 0;
            if (log.open(QIODevice::ReadOnly | QIODevice::Text)) {
                while (!log.atEnd())
                    n += log.readLine().contains("/GetJHutf.asp?r=");
                log.close();
            }
            return n;
        };
        TickResult fetch;
        fetch.action = TickAction::FetchNewest;
        // Offers a tick about every 10 ms, whether or not the feed acts on it. The wait at the end
        // lets a pending request finish, so that it does not run into the next phase.
        const auto tickFor = [&](int ms) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < ms) {
                m_feeds->RunTickAction(fetch, "10");
                QTest::qWait(10);
            }
            QVERIFY(TestSupport::WaitUntil([&] { return !m_feeds->IsBusy(); }));
        };
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "500"));
        const int before = newestRequests();
        tickFor(1500);  // two and a half "minutes" of failure: 150 ticks
        // With waits doubling from 10 ms, requests fall at about 0, 10, 30, 70, 150, 310, 630 and
        // 1230 ms, which makes eight. The next would come at 1830, after the 1500 ms are over. The
        // bounds leave room for slow round trips.
        const int failing = newestRequests() - before;
        // 10, 20, 40 ... 600 ms apart: about 8 requests where 150 ticks came.
        QVERIFY2(failing >= 6 && failing <= 15, qPrintable(QString::number(failing)));
        // Doubling 320 would give 640, so the wait has reached its limit of 600.
        QCOMPARE(m_feeds->BackoffMs(), 600);
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "clear"));
        // The service answers again, but the feed may still have up to 600 ms to wait, so ticks
        // are offered until a good reply sets the failure count to 0.
        QVERIFY(TestSupport::WaitUntil(
            [&] {
                m_feeds->RunTickAction(fetch, "10");
                return m_feeds->Failures() == 0;
            },
            5000));
        // Recovered, it asks at every tick again: ten requests come well before the 5.4 s the
        // last back-off would take, however slow the machine's round trips are.
        const int recovered = newestRequests();
        QElapsedTimer asking;
        asking.start();
        // Stops at ten requests or after 3 seconds. A feed still waiting 600 ms between requests
        // would make only about five in that time.
        while (newestRequests() - recovered < 10 && asking.elapsed() < 3000) {
            m_feeds->RunTickAction(fetch, "10");
            QTest::qWait(10);
        }
        QVERIFY2(newestRequests() - recovered >= 10, qPrintable(QString::number(newestRequests() - recovered)));
    }

    void chongqingNewestIgnoresRepeatedAndUnawaitedIds()
    {
        run([&] { m_feeds->LoadCQ_List("10"); });
        const int stored = m_store.draws().DrawCount();
        // Confirms what the service offers, since each of the three cases below rests on 018 being
        // the served id.
        QCOMPARE(servedNewestCQ(), cqId(kDay, 18));

        // the served id repeats the grid's newest (NextQiHao awaits 019)
        FeedResult r = run([&] { m_feeds->GetCQ_HaoMa(); });
        QVERIFY(!r.newDraw && !r.view);
        // the served id is not the awaited one, though it is not in the grid
        m_grid.SetDraws({{cqId(kDay, 16), "11111"}});
        // 017 is awaited and 018 is served: newer than the grid's 016, yet not taken, because the
        // ids must match exactly.
        m_feeds->SetNextQiHao(cqId(kDay, 17));
        r = run([&] { m_feeds->GetCQ_HaoMa(); });
        QVERIFY(!r.newDraw);
        QCOMPARE(m_grid.rowCount(), 1);
        // awaited but equal to the grid's newest
        m_grid.SetDraws({{cqId(kDay, 18), "11111"}});
        m_feeds->SetNextQiHao(cqId(kDay, 18));
        QVERIFY(!run([&] { m_feeds->GetCQ_HaoMa(); }).newDraw);
        // None of the three refused fetches wrote to the store either.
        QCOMPARE(m_store.draws().DrawCount(), stored);
    }

    void chongqingNewestArrives()
    {
        run([&] { m_feeds->LoadCQ_List("10"); });
        // Draw 019 is out by 10:31, and 020 is not due until 10:50.
        setNow(QDateTime(kDay, QTime(10, 31)));
        const FeedResult r = run([&] { m_feeds->GetCQ_HaoMa(); });
        QVERIFY(r.newDraw);
        QCOMPARE(r.intervalMs, 1000);
        QCOMPARE(m_grid.NewestId(), cqId(kDay, 19));
        // The new draw is added to the ten rows already shown; the list is not loaded again.
        QCOMPARE(m_grid.rowCount(), 11);
        QCOMPARE(m_feeds->NextQiHao(), cqId(kDay, 20));
        QCOMPARE(StoreFixtures::CountPeriod(m_store.file(), cqId(kDay, 19)), 1);
        QCOMPARE(r.view->caption, "重庆时时彩第 " + cqId(kDay, 19) + " 期");
        // the next tick, a second later, counts down to 020 (10:50)
        setNow(QDateTime(kDay, QTime(10, 31, 1)));
        const TickResult t = m_feeds->Tick();
        // From 10:31:01 to 10:50:00 is 18 minutes and 59 seconds.
        QCOMPARE(t.label, "第" + cqId(kDay, 20) + "期:00:18:59");
    }

    void tickLoadsTheListWhenNothingIsAwaited()
    {
        // The feeds are new and no list has been loaded, so there is no awaited id to count down
        // to.
        const TickResult t = m_feeds->Tick();
        QCOMPARE(t.action, TickAction::LoadList);
        const FeedResult r = run([&] { m_feeds->RunTickAction(t, "50"); });
        QVERIFY(r.view);
        QCOMPARE(m_grid.rowCount(), 50);
        QCOMPARE(m_feeds->NextQiHao(), cqId(kDay, 19));
    }

    void failedFetchShowsItsDescription()
    {
        run([&] { m_feeds->LoadCQ_List("10"); });
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "delay:3000"));
        // The reply takes 3000 ms, so the request is given up after 300.
        m_http.SetTimeoutMs(300);
        const FeedResult r = run([&] { m_feeds->GetCQ_HaoMa(); });
        // Restored before the first check, because a failing check leaves the function at once and
        // the client is shared with the tests that follow.
        m_http.SetTimeoutMs(5000);
        QVERIFY(!r.newDraw);
        QCOMPARE(r.label, QStringLiteral("请求超时。"));
        QCOMPARE(m_grid.rowCount(), 10);
    }

    // A tick that comes while a fetch waits asks nothing more; the draw comes once.
    void aFetchIsNotAskedTwice()
    {
        run([&] { m_feeds->LoadCQ_List("10"); });
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "delay:600"));
        setNow(QDateTime(kDay, QTime(10, 31)));
        int fed = 0;
        // Connected after the list load, so that only what the fetch brings is counted.
        connect(m_feeds.get(), &DrawFeeds::fed, this, [&] { ++fed; });
        m_feeds->GetCQ_HaoMa();
        // Well inside the 600 ms delay, so the first request is still pending when the tick comes.
        QTest::qWait(100);
        QVERIFY(m_feeds->IsBusy());
        m_feeds->RunTickAction(m_feeds->Tick(), "10");
        QTRY_VERIFY(!m_feeds->IsBusy());
        QCOMPARE(fed, 1);
        QCOMPARE(m_grid.rowCount(), 11);
    }

    // At one draw every five minutes, draw 288 falls on minute 1440, midnight. It still carries
    // the id and date of the day that ended, so at 00:02 it is the newest draw.
    void hanoiAfter0288AwaitsTheNextDaysFirst()
    {
        const QDate next = kDay.addDays(1);
        setNow(QDateTime(next, QTime(0, 2)));
        m_feeds->SelectLottery(LotteryKind::HaNei);
        run([&] { m_feeds->LoadHN_List(); });
        const QString last = kDay.toString("yyMMdd") + "0288";
        QCOMPARE(m_grid.NewestId(), last);
        QCOMPARE(m_feeds->NextQiHao(), next.toString("yyMMdd") + "0001");

        // the page fetch of the tick: 0288 again, so nothing new
        bool failed = true;
        const QString text = TestSupport::HanoiPage(*m_feeds, 1, &failed);
        QVERIFY(!failed);
        // The text is split by bars: the first field is the id and the third the draw's date,
        // which is still the day before.
        QCOMPARE(text.section(u'|', 0, 0), last);
        QCOMPARE(text.section(u'|', 2, 2), kDay.toString(Qt::ISODate));
        QCOMPARE(m_feeds->NextQiHao(), next.toString("yyMMdd") + "0001");
        QVERIFY(!run([&] { m_feeds->UpdateHN_HaoMa(); }).newDraw);

        // 00:05 brings 0001; the tick shows it
        setNow(QDateTime(next, QTime(0, 5, 10)));
        const TickResult t = m_feeds->Tick();
        QCOMPARE(t.action, TickAction::FetchNewest);
        const FeedResult r = run([&] { m_feeds->RunTickAction(t, {}); });
        QVERIFY(r.newDraw);
        QCOMPARE(m_grid.NewestId(), next.toString("yyMMdd") + "0001");
        QCOMPARE(r.view->caption, "河内第 " + next.toString("yyMMdd") + "0001 期");
        QCOMPARE(m_feeds->NextQiHao(), next.toString("yyMMdd") + "0002");
    }

    void oneIdFedTwiceIsStoredOnce()
    {
        m_feeds->SelectLottery(LotteryKind::HaNei);
        QVERIFY(!TestSupport::HanoiPage(*m_feeds, 5).isEmpty());
        QCOMPARE(m_store.draws().DrawCount(), 5);
        // The same five draws are fed again; a second copy of each would make ten.
        QVERIFY(!TestSupport::HanoiPage(*m_feeds, 5).isEmpty());
        QCOMPARE(m_store.draws().DrawCount(), 5);
        run([&] { m_feeds->LoadCQ_List("10"); });
        // With the grid emptied and 018 awaited, the feed takes 018 for a new draw although the
        // store already holds it.
        m_grid.Reset();
        m_feeds->SetNextQiHao(cqId(kDay, 18));
        QVERIFY(run([&] { m_feeds->GetCQ_HaoMa(); }).newDraw);  // stored already by the list load
        // Ten rows show two things: the list load replaced the five Hanoi rows, and 018 was not
        // added a second time.
        QCOMPARE(m_store.draws().DrawCount(), 10);
    }

    void failedHanoiPageKeepsNextQiHao()
    {
        m_feeds->SelectLottery(LotteryKind::HaNei);
        run([&] { m_feeds->LoadHN_List(); });
        const QString awaited = m_feeds->NextQiHao();
        QVERIFY(m_demo->Fault("/cjwssc_rs/view/ssc_dxylzzhw.php", "empty"));
        // Awaited draw 0124 was due at 10:20, so the tick asks for it and meets the empty page.
        // Moving on to 0125 after the failure would skip a draw.
        setNow(QDateTime(kDay, QTime(10, 21)));
        const FeedResult r = run([&] { m_feeds->RunTickAction(m_feeds->Tick(), {}); });
        QCOMPARE(r.title, QStringLiteral("获取开奖号错误。。。。。"));
        QCOMPARE(m_feeds->NextQiHao(), awaited);
        // the next tick asks again
        QCOMPARE(m_feeds->Tick().action, TickAction::FetchNewest);
    }

    void minuteLotteryIsShownButNotStored()
    {
        // One draw a minute: 12:00 is minute 720, hence 0720, and the last of thirty rows is 720 -
        // 29 = 691.
        setNow(QDateTime(kDay, QTime(12, 0, 3)));
        m_feeds->SelectLottery(LotteryKind::TengXun);
        const FeedResult list = run([&] { m_feeds->LoadTX_List("30"); });
        QCOMPARE(m_grid.rowCount(), 30);
        QCOMPARE(m_grid.NewestId(), QStringLiteral("0720"));
        QCOMPARE(m_grid.Draws().at(29).qiHao, QStringLiteral("0691"));
        QCOMPARE(list.view->caption, QStringLiteral("腾讯分分彩第 0720 期"));

        // Sets the grid one draw back, so that the next tick finds 0720 still to be fetched.
        m_grid.SetDraws({{"0719", "12345"}});
        const TickResult t = m_feeds->Tick();
        QCOMPARE(t.action, TickAction::FetchNewest);
        // The tick asks for 3 seconds while it fetches; the result puts the interval back to 1
        // second once the draw is there.
        QCOMPARE(t.intervalMs, 3000);
        const FeedResult r = run([&] { m_feeds->RunTickAction(t, {}); });
        QVERIFY(r.newDraw);
        QCOMPARE(r.intervalMs, 1000);
        QCOMPARE(m_grid.NewestId(), QStringLiteral("0720"));
        QCOMPARE(m_grid.Draws().first().kaiJiangHao, list.view->kaiJiangHao);
        QCOMPARE(m_store.draws().DrawCount(), 0);
    }

    void historyDownloadFetches18DaysAndRepeats()
    {
        HistoryDownload download(m_store.draws(), m_http, m_clock, m_demo->Addresses());
        QStringList statuses;
        int maximum = 0, last = 0;
        connect(&download, &HistoryDownload::progressed, this, [&](int value, int max, const QString &status) {
            maximum = max;
            last = value;
            if (!status.isEmpty())
                statuses << status;
        });
        const HistoryDownload::Result first = TestSupport::Download(download, "1000期");
        QVERIFY2(first.ok, qPrintable(first.message));
        QCOMPARE(first.message, QStringLiteral("历史奖号已下载完毕。"));
        QCOMPARE(first.days, 18);
        // Seventeen days back plus today makes 18 pages, and progress is counted from 0 to 17.
        QCOMPARE(maximum, 17);
        QCOMPARE(last, 17);
        QCOMPARE(statuses.first(), "正在下载：" + kDay.addDays(-17).toString(Qt::ISODate));
        QCOMPARE(statuses.last(), "正在下载：" + kDay.toString(Qt::ISODate));
        QCOMPARE(m_store.draws().DrawCount(), 17 * 59 + 18);  // today's draws after 10:10 are placeholders
        const auto table = m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu);
        QCOMPARE(table.first().qiHao, cqId(kDay, 18));
        QCOMPARE(table.last().qiHao, cqId(kDay.addDays(-17), 1));

        // Each day is fetched again over rows that are already stored. Comparing the whole table
        // shows that no row was doubled, lost or changed.
        QVERIFY(TestSupport::Download(download, "1000期").ok);
        QCOMPARE(m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu), table);
    }

    // A day page that yields no draw stops the download at that day, naming it; the
    // day's rows, and every Hanoi row, stay.
    void dayPageThatIsNotAResultStopsTheDownload()
    {
        const QDate day = kDay.addDays(-3);
        // The fields are date, id, draw number and digits. This row and the Chongqing one share a
        // day, so the test can tell replacing the day's Chongqing draws from clearing the whole
        // day.
        const KaiJiangRecord hanoi{day, day.toString("yyMMdd") + "0100", 100, "12345"};
        const KaiJiangRecord stored{day, cqId(day, 7), 7, "54321"};
        QVERIFY(StoreFixtures::StoreFedDraws(m_store.file(), {hanoi, stored}) == 2);
        QVERIFY(m_demo->Fault("/award/cqssc/" + day.toString("yyyyMMdd") + ".html", "malformed"));
        HistoryDownload download(m_store.draws(), m_http, m_clock, m_demo->Addresses());
        const HistoryDownload::Result r = TestSupport::Download(download, "1000期");
        QVERIFY(!r.ok);
        QCOMPARE(r.message, day.toString(Qt::ISODate) + " 的开奖页面没有开奖号。");
        QCOMPARE(StoreFixtures::CountPeriod(m_store.file(), hanoi.qiHao), 1);
        // Compares the whole record, so a change in any of its fields would show, not just a
        // missing row.
        QCOMPARE(m_store.draws().RecentDraws(1, DrawTable::DrawOrder::ByQiShu).value(0), hanoi);
        // The download goes from the oldest day forward: days 17 to 4 back are 14 whole days, 826
        // rows, and the two fed rows make 828.
        QCOMPARE(m_store.draws().DrawCount(), 14 * 59 + 2);  // the days before it, and the two rows

        // a whole page replaces the day's Chongqing draws only
        QVERIFY(m_demo->Reset());
        setNow(QDateTime(kDay, QTime(10, 15)));
        QVERIFY(TestSupport::Download(download, "1000期").ok);
        QCOMPARE(StoreFixtures::CountPeriod(m_store.file(), hanoi.qiHao), 1);
        // 17 whole days, 18 draws of today and the Hanoi row make 1022. The fed 007 adds nothing,
        // since the page's own draws took its place.
        QCOMPARE(m_store.draws().DrawCount(), 17 * 59 + 18 + 1);
    }

    void historyDownloadStopsAtTheFirstFailure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("index missing") << "missing" << false;
        QTest::newRow("unreachable") << "" << true;
    }
    void historyDownloadStopsAtTheFirstFailure()
    {
        QFETCH(QString, kind);
        QFETCH(bool, unreachable);
        const QDate bad = kDay.addDays(-10);
        ServiceAddresses addresses = m_demo->Addresses();
        // Only the history address is changed. The very first page fails, so nothing is stored.
        if (unreachable)
            addresses.award = "http://127.0.0.1:1";
        else
            QVERIFY(m_demo->Fault("/award/cqssc/" + bad.toString("yyyyMMdd") + ".html", kind));
        HistoryDownload download(m_store.draws(), m_http, m_clock, addresses);
        const HistoryDownload::Result r = TestSupport::Download(download, "1000期");
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        if (unreachable) {
            QCOMPARE(m_store.draws().DrawCount(), 0);
        } else {
            // The message names the first draw of the failing day, 260605001.
            QCOMPARE(r.message, "第" + cqId(bad, 1) + "期的开奖号未找到。");
            // Days 17 to 11 back came before it: 7 * 59 = 413 rows, which stay stored although the
            // download failed.
            QCOMPARE(m_store.draws().DrawCount(), 7 * 59);  // the days before the failing one
        }
    }

    void historyEntries()
    {
        // Days back for each entry, in the order of the list. The first fits its name: 1000 draws
        // at 59 a day take just under 17 days.
        const QList<int> days{17, 25, 34, 51, 85, 169, 339, 847};
        const QStringList entries = HistoryDownload::Entries();
        // Checked before the loop, which reads both lists with the same index.
        QCOMPARE(entries.size(), days.size());
        for (int i = 0; i < days.size(); ++i)
            QCOMPARE(HistoryDownload::DaysBack(entries[i]), days[i]);
    }
};

// Runs the private slots in the order they are declared, under a QCoreApplication, so no display
// is needed. The moc file has to be included after the class because Q_OBJECT is used in a source
// file.
QTEST_GUILESS_MAIN(TestDrawFeedsE2e)
#include "test_draw_feeds_e2e.moc"
