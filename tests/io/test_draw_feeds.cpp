// The feeds over a scripted fetcher: request forms, the minute lottery's waiting
// rounds, which request wins when several are asked, the grid model and the batched
// day replacement of the store.

#include "support/store_fixtures.h"
#include "io/store/data_store.h"
#include "io/feeds/draw_feeds.h"
#include "support/async_waits.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers each request with the next scripted reply (the last one repeats), from the
// event loop as the network does, a second later on the clock, as the minute
// lottery's rounds go. With hold set, requests wait
// until the test answers them.
class ScriptedFetcher : public PageFetcher
{
public:
    explicit ScriptedFetcher(Clock &clock) : m_clock(clock) {}

    QList<FetchResult> replies;
    QStringList urls;
    std::function<void()> onFetch;
    bool hold = false;

    RequestId Fetch(const QString &url, QObject *context, std::function<void(const FetchResult &)> done) override
    {
        urls << url;
        const RequestId id = ++m_last;
        m_done.insert(id, std::move(done));
        if (onFetch)
            onFetch();
        if (!hold) {
            const FetchResult r = replies.isEmpty() ? FetchResult{} : replies.size() > 1 ? replies.takeFirst() : replies.first();
            QTimer::singleShot(0, context, [this, id, r] {
                m_clock.SetFixed(m_clock.Now().addSecs(1));
                Answer(id, r);
            });
        }
        return id;
    }
    void Cancel(RequestId id) override { m_done.remove(id); }

    // Answers a held request; a cancelled one is gone.
    void Answer(RequestId id, const FetchResult &r)
    {
        if (auto done = m_done.take(id))
            done(r);
    }
    QList<RequestId> Pending() const { return m_done.keys(); }

private:
    Clock &m_clock;
    RequestId m_last = 0;
    QMap<RequestId, std::function<void(const FetchResult &)>> m_done;
};

FetchResult reply(const QString &text)
{
    FetchResult r;
    r.ok = true;
    r.status = 200;
    r.text = text;
    return r;
}

FetchResult failure()
{
    FetchResult r;
    r.error = "Connection refused";
    return r;
}

}  // namespace

class TestDrawFeeds : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DataStore m_store;
    Clock m_clock;
    DrawListModel m_grid;
    const ServiceAddresses m_addresses{"http://m", "http://p", "http://d", "http://t", "http://h", "http://a"};

private slots:
    void initTestCase() { QVERIFY(m_store.Open(m_dir.path())); }
    void init()
    {
        QVERIFY(m_store.draws().ClearAllDraws());
        m_grid.Reset();
        m_clock.SetFixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0, 3)));
    }

    void requestForms()
    {
        ScriptedFetcher fetcher(m_clock);
        DrawFeeds feeds(m_store.draws(), fetcher, m_grid, m_clock, m_addresses);
        TestSupport::Sync(feeds);  // empty replies: the trend page is asked too
        TestSupport::Feed(feeds, [&] { feeds.LoadCQ_List(CountFromListText("近300期")); });
        feeds.SetNextQiHao("260615019");
        TestSupport::Feed(feeds, [&] { feeds.GetCQ_HaoMa(); });
        TestSupport::Feed(feeds, [&] { feeds.LoadHN_List(); });
        TestSupport::HanoiPage(feeds, 1);
        TestSupport::Feed(feeds, [&] { feeds.LoadTX_List("50"); });
        const QStringList expected = {
            "http://m/GetJHutf\\.asp\\?dcount=1000&r=\\d+",
            "http://t/cqssc/\\?selectDate=7&r=\\d+",
            "http://m/GetJHutf\\.asp\\?dcount=300&r=\\d+",
            "http://m/GetJHutf\\.asp\\?r=\\d+",
            "http://m/pc/qorda/GetJHutf\\.asp\\?dcount=100&t=\\d+",
            "http://h/cjwssc_rs/view/ssc_dxylzzhw\\.php\\?searchType=3&xingType=1&countnumber=1&typeId=&lotteryType=kuai5&r=\\d+",
            "http://d/Getjianghao128\\.asp\\?dcount=50&r=\\d+",
        };
        QCOMPARE(fetcher.urls.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(QRegularExpression("^" + expected[i] + "$").match(fetcher.urls[i]).hasMatch(),
                     qPrintable(fetcher.urls[i]));
        QCOMPARE(DrawRequests::AwardPage(m_addresses, QDate(2026, 6, 1)), QStringLiteral("http://a/award/cqssc/20260601.html"));
        QCOMPARE(DrawRequests::TX_Newest(m_addresses, 5), QStringLiteral("http://d/GetJiangHao128.Asp?r=5"));
    }

    // The minute lottery asks, a round a second, until the current minute's draw is
    // served; failed requests are repeated. Rounds are paced by a timer.
    void minuteLotteryWaitsForTheCurrentMinute()
    {
        ScriptedFetcher fetcher(m_clock);
        fetcher.replies = {reply("719|11111"), failure(), reply("719|11111"), reply("720|22222")};
        DrawFeeds feeds(m_store.draws(), fetcher, m_grid, m_clock, m_addresses);
        feeds.SetRetryMs(30);
        feeds.SelectLottery(LotteryKind::TengXun);
        m_grid.SetDraws({{"0719", "11111"}});
        QElapsedTimer waited;
        waited.start();
        const auto r = TestSupport::Feed(feeds, [&] { feeds.UpdateTX_HaoMa(); });
        QVERIFY(r && r->newDraw);
        QVERIFY(waited.elapsed() >= 3 * 28);  // three waits; a coarse timer may fire 5 % early
        QCOMPARE(fetcher.urls.size(), 4);
        QCOMPARE(m_grid.Draws().first(), (DrawRow{"0720", "22222"}));
        QCOMPARE(r->kind, LotteryKind::TengXun);
        QCOMPARE(r->view->caption, QStringLiteral("腾讯分分彩第 0720 期"));
        QCOMPARE(r->intervalMs, 1000);
    }

    // The minute is recomputed on every round: a wait across the minute boundary
    // makes the next minute's draw the awaited one.
    void minuteLotteryFollowsTheClock()
    {
        ScriptedFetcher fetcher(m_clock);
        m_clock.SetFixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0, 59)));
        fetcher.replies = {reply("719|11111"), reply("720|22222"), reply("721|33333")};
        DrawFeeds feeds(m_store.draws(), fetcher, m_grid, m_clock, m_addresses);
        feeds.SetRetryMs(1);
        const auto r = TestSupport::Feed(feeds, [&] { feeds.UpdateTX_HaoMa(); });
        QVERIFY(r && r->newDraw);
        QCOMPARE(m_grid.NewestId(), QStringLiteral("0721"));
    }

    void cancelEndsTheWait()
    {
        ScriptedFetcher fetcher(m_clock);
        fetcher.replies = {failure()};
        DrawFeeds feeds(m_store.draws(), fetcher, m_grid, m_clock, m_addresses);
        feeds.SetRetryMs(1);
        fetcher.onFetch = [&] {
            if (fetcher.urls.size() == 3)
                feeds.Cancel();
        };
        const auto r = TestSupport::Feed(feeds, [&] { feeds.UpdateTX_HaoMa(); });
        QVERIFY(!r);
        QTest::qWait(50);
        QCOMPARE(fetcher.urls.size(), 3);
        QVERIFY(!feeds.IsBusy());
        QVERIFY(fetcher.Pending().isEmpty());
    }

    // The newest choice wins: a list load replaces whatever request is pending, a
    // newest-draw fetch waits its turn, and a reply for a lottery no longer followed
    // is dropped.
    void newerRequestsSupersedeOlderOnes()
    {
        ScriptedFetcher fetcher(m_clock);
        fetcher.hold = true;
        DrawFeeds feeds(m_store.draws(), fetcher, m_grid, m_clock, m_addresses);
        QList<FeedResult> fed;
        connect(&feeds, &DrawFeeds::fed, this, [&](const FeedResult &r) { fed << r; });

        feeds.SelectLottery(LotteryKind::TengXun);
        feeds.UpdateTX_HaoMa();  // waiting for the minute's draw
        const RequestId minute = fetcher.Pending().value(0);
        feeds.LoadTX_List("200");  // a count choice during the wait
        QCOMPARE(fetcher.Pending().size(), 1);
        fetcher.Answer(fetcher.Pending().first(), reply("720|22222,719|11111"));
        QCOMPARE(m_grid.rowCount(), 2);
        QVERIFY(fetcher.urls.last().contains("dcount=200"));

        feeds.UpdateTX_HaoMa();
        TickResult tick;
        tick.action = TickAction::FetchNewest;
        feeds.RunTickAction(tick, "200");  // a tick meanwhile asks nothing new
        QCOMPARE(fetcher.urls.size(), 3);
        feeds.SelectLottery(LotteryKind::HaNei);  // the minute lottery's request is dropped
        QVERIFY(fetcher.Pending().isEmpty());
        feeds.LoadHN_List();
        fetcher.Answer(minute, reply("720|99999"));  // long gone: nothing happens
        fetcher.Answer(fetcher.Pending().first(), reply("2606150144|12345,2606150143|54321"));
        QCOMPARE(m_grid.NewestId(), QStringLiteral("2606150144"));
        QCOMPARE(fed.size(), 2);
        QCOMPARE(fed.last().kind, LotteryKind::HaNei);
        QVERIFY(!fed.last().newDraw);
        QCOMPARE(fed.last().view->caption, QStringLiteral("河内第 2606150144 期"));
    }

    void switchingBackToChongqingReloads()
    {
        ScriptedFetcher fetcher(m_clock);
        DrawFeeds feeds(m_store.draws(), fetcher, m_grid, m_clock, m_addresses);
        feeds.SetNextQiHao("2606150145");
        feeds.SelectLottery(LotteryKind::HaNei);
        QCOMPARE(feeds.NextQiHao(), QStringLiteral("2606150145"));
        feeds.SelectLottery(LotteryKind::ChongQing);
        QCOMPARE(feeds.NextQiHao(), QString());
        QCOMPARE(feeds.Table().Text(10), QStringLiteral("07:30:00"));
        QCOMPARE(feeds.Tick().action, TickAction::LoadList);
    }

    void gridModel()
    {
        DrawListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetDraws({{"260615002", "22222"}, {"260615001", "11111"}});
        model.InsertNewest({"260615003", "33333"});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.NewestId(), QStringLiteral("260615003"));
        QCOMPARE(model.index(0, DrawListModel::ColKaiJiangHao).data().toString(), QStringLiteral("33333"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("期号"));
        model.Reset();
        QVERIFY(model.IsEmpty());
        QCOMPARE(model.NewestId(), QString());
    }

    // The start's draws are stored once the first list is shown, whatever became of that
    // list: its numbers win, and closing before it came keeps the start's draws.
    void startDrawsStoredAfterTheFirstList_data()
    {
        QTest::addColumn<QString>("list");  // "" when none is asked
        QTest::addColumn<QString>("stored");
        const QString synced = "260615003:33333 260615002:22222 260615001:11111";
        QTest::newRow("no list") << "" << synced;
        QTest::newRow("list") << "260615004|44444,260615003|99999"
                              << "260615004:44444 260615003:99999 260615002:22222 260615001:11111";
        QTest::newRow("failed list") << "failed" << synced;
        QTest::newRow("closed before the list") << "closed" << synced;
    }
    void startDrawsStoredAfterTheFirstList()
    {
        QFETCH(QString, list);
        QFETCH(QString, stored);
        QVERIFY(StoreFixtures::StoreFedDraws(m_store.file(), {{QDate(2026, 6, 14), "2606140001", 1, "55555"}}) == 1);
        ScriptedFetcher fetcher(m_clock);
        fetcher.hold = true;
        DrawFeeds feeds(m_store.draws(), fetcher, m_grid, m_clock, m_addresses);
        bool synced = false;
        connect(&feeds, &DrawFeeds::synced, this, [&] {
            synced = true;
            if (!list.isEmpty())
                feeds.LoadCQ_List("100");  // as the main window does when it opens
        });
        feeds.SyncJiangHao();
        fetcher.Answer(fetcher.Pending().value(0), reply("260615001|11111,260615002|22222,260615003|33333"));
        QVERIFY(synced);
        if (list == u"closed")
            feeds.Cancel();
        else if (!list.isEmpty())
            fetcher.Answer(fetcher.Pending().value(0), list == u"failed" ? failure() : reply(list));
        QCoreApplication::sendPostedEvents();
        QStringList rows;
        for (const KaiJiangRecord &r : m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiHao))
            rows << r.qiHao + u':' + r.kaiJiangHao;
        QCOMPARE(rows.join(u' '), stored);  // the Hanoi row is dropped by the sync
    }

    void replaceDaysTouchesOnlyItsDays()
    {
        const QDate a(2026, 6, 1), b(2026, 6, 2), c(2026, 6, 3);
        QVERIFY(StoreFixtures::StoreFedDraws(m_store.file(), {{a, "260601001", 1, "00000"}, {b, "260602001", 1, "00000"},
                                       {b, "2606020100", 100, "12345"}, {c, "260603001", 1, "00000"}}) == 4);
        QVERIFY(StoreFixtures::ReplaceDays(m_store.file(), {{a, {{a, "260601001", 1, "11111"}, {a, "260601002", 2, "22222"}}}, {b, {}}}));
        const auto rows = m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu);
        QCOMPARE(rows, (QList<KaiJiangRecord>{{c, "260603001", 1, "00000"},
                                              {a, "260601002", 2, "22222"},
                                              {a, "260601001", 1, "11111"}}));
    }
};

QTEST_GUILESS_MAIN(TestDrawFeeds)
#include "test_draw_feeds.moc"
