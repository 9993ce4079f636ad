// The feeds over a scripted fetcher: request forms, the minute lottery's waiting
// loop, the grid model and the batched day replacement of the store.

#include "data/data_store.h"
#include "data/draw_feeds.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers each request with the next scripted reply (the last one repeats); waiting
// moves the clock on instead of sleeping.
class ScriptedFetcher : public PageFetcher
{
public:
    explicit ScriptedFetcher(Clock &clock) : m_clock(clock) {}

    QList<FetchResult> replies;
    QStringList urls;
    int waits = 0;
    std::function<void()> onWait;

    FetchResult Fetch(const QString &url) override
    {
        urls << url;
        // A fetcher without a script answers with a default FetchResult, which is enough for tests
        // that look just at the URLs.
        if (replies.isEmpty())
            return {};
        return replies.size() > 1 ? replies.takeFirst() : replies.first();
    }
    void Wait(int ms) override
    {
        ++waits;
        m_clock.SetFixed(m_clock.Now().addMSecs(ms));
        // Runs after the clock has moved, while the caller is still in its waiting loop, so a test
        // can step in there.
        if (onWait)
            onWait();
    }

private:
    // Has to be the clock that the feeds read, or waiting would not move their time on.
    Clock &m_clock;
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
    // Declared after m_dir, so it is destroyed first and the folder outlives the open store.
    DataStore m_store;
    Clock m_clock;
    DrawListModel m_grid;
    const ServiceAddresses m_addresses{"http://m", "http://p", "http://d", "http://t", "http://h", "http://a"};

private slots:
    void initTestCase() { QVERIFY(m_store.Open(m_dir.path())); }
    void init()
    {
        // Store, grid and clock are shared by all tests; starting afresh keeps the draws and the
        // time of one test from reaching the next.
        QVERIFY(m_store.ClearAllDraws());
        m_grid.Reset();
        // 12:00 is minute 12 * 60 = 720 of the day, the draw number that the minute lottery waits
        // for.
        m_clock.SetFixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0, 3)));
    }

    void requestForms()
    {
        ScriptedFetcher fetcher(m_clock);
        DrawFeeds feeds(m_store, fetcher, m_grid, m_clock, m_addresses);
        feeds.SyncJiangHao();  // empty replies: the trend page is asked too
        feeds.LoadCQ_List(CountFromListText("近300期"));
        feeds.SetNextQiHao("260615019");
        feeds.GetCQ_HaoMa();
        feeds.LoadHN_List();
        feeds.GetHN_HaoMa(1);
        feeds.LoadTX_List("50");
        // The entries stand in the order of the calls, the first two both from SyncJiangHao().
        // They are regular expressions, so dots and question marks are escaped, and the changing
        // number at the end is matched as digits.
        const QStringList expected = {
            "http://m/GetJHutf\\.asp\\?dcount=1000&r=\\d+",
            "http://t/cqssc/\\?selectDate=7&r=\\d+",
            "http://m/GetJHutf\\.asp\\?dcount=300&r=\\d+",
            "http://m/GetJHutf\\.asp\\?r=\\d+",
            "http://m/pc/qorda/GetJHutf\\.asp\\?dcount=100&t=\\d+",
            "http://h/cjwssc_rs/view/ssc_dxylzzhw\\.php\\?searchType=3&xingType=1&countnumber=1&typeId=&lotteryType=kuai5&r=\\d+",
            "http://d/Getjianghao128\\.asp\\?dcount=50&r=\\d+",
        };
        // Must come before the loop, which would otherwise index past the end of a shorter list of
        // requests.
        QCOMPARE(fetcher.urls.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(QRegularExpression("^" + expected[i] + "$").match(fetcher.urls[i]).hasMatch(),
                     qPrintable(fetcher.urls[i]));
        QCOMPARE(DrawRequests::AwardPage(m_addresses, QDate(2026, 6, 1)), QStringLiteral("http://a/award/cqssc/20260601.html"));
        QCOMPARE(DrawRequests::TX_Newest(m_addresses, 5), QStringLiteral("http://d/GetJiangHao128.Asp?r=5"));
    }

    // The minute lottery waits, a request a second, until the current minute's draw
    // is served; failed requests are repeated.
    void minuteLotteryWaitsForTheCurrentMinute()
    {
        ScriptedFetcher fetcher(m_clock);
        // Draw 719, a failed request and 719 again each lead to a wait; 720 matches the minute and
        // ends the loop after four requests and three waits, with the clock at 12:00:06.
        fetcher.replies = {reply("719|11111"), failure(), reply("719|11111"), reply("720|22222")};
        DrawFeeds feeds(m_store, fetcher, m_grid, m_clock, m_addresses);
        feeds.SelectLottery(LotteryKind::TengXun);
        // The grid already shows 0719, the draw that is still being served, so 0720 is the one
        // that must count as new.
        m_grid.SetDraws({{"0719", "11111"}});
        const FeedResult r = feeds.UpdateTX_HaoMa();
        QVERIFY(r.newDraw);
        QCOMPARE(fetcher.urls.size(), 4);
        QCOMPARE(fetcher.waits, 3);
        QCOMPARE(m_grid.Draws().first(), (DrawRow{"0720", "22222"}));
        QCOMPARE(r.view->caption, QStringLiteral("腾讯分分彩第 0720 期"));
        QCOMPARE(r.intervalMs, 1000);
    }

    // The minute is recomputed on every round: a wait across the minute boundary
    // makes the next minute's draw the awaited one.
    void minuteLotteryFollowsTheClock()
    {
        ScriptedFetcher fetcher(m_clock);
        m_clock.SetFixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0, 59)));
        // At 12:00:59 draw 720 is awaited and 719 comes. After the wait it is 12:01:00, so 720 is
        // now out of date and the loop goes on until 721.
        fetcher.replies = {reply("719|11111"), reply("720|22222"), reply("721|33333")};
        DrawFeeds feeds(m_store, fetcher, m_grid, m_clock, m_addresses);
        const FeedResult r = feeds.UpdateTX_HaoMa();
        QVERIFY(r.newDraw);
        QCOMPARE(m_grid.NewestId(), QStringLiteral("0721"));
    }

    void stopEndsTheWait()
    {
        ScriptedFetcher fetcher(m_clock);
        fetcher.replies = {failure()};
        DrawFeeds feeds(m_store, fetcher, m_grid, m_clock, m_addresses);
        // The failed reply repeats without end, so no reply can finish this loop; Stop() during
        // the third wait must end it without a fourth.
        fetcher.onWait = [&] {
            if (fetcher.waits == 3)
                feeds.Stop();
        };
        const FeedResult r = feeds.UpdateTX_HaoMa();
        QVERIFY(!r.newDraw);
        QCOMPARE(fetcher.waits, 3);
        QVERIFY(!feeds.IsBusy());
    }

    void switchingBackToChongqingReloads()
    {
        ScriptedFetcher fetcher(m_clock);
        DrawFeeds feeds(m_store, fetcher, m_grid, m_clock, m_addresses);
        feeds.SetNextQiHao("2606150145");
        feeds.SelectLottery(LotteryKind::HaNei);
        // Leaving for another lottery keeps the next number; returning to Chongqing clears it, and
        // the tick then asks for the list again.
        QCOMPARE(feeds.NextQiHao(), QStringLiteral("2606150145"));
        feeds.SelectLottery(LotteryKind::ChongQing);
        QCOMPARE(feeds.NextQiHao(), QString());
        QCOMPARE(feeds.Table().Text(10), QStringLiteral("07:30:00"));
        QCOMPARE(feeds.Tick().action, TickAction::LoadList);
    }

    void gridModel()
    {
        DrawListModel model;
        // The tester listens to the signals of the model, so it has to be attached before the
        // changes below.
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

    void replaceDaysTouchesOnlyItsDays()
    {
        const QDate a(2026, 6, 1), b(2026, 6, 2), c(2026, 6, 3);
        QVERIFY(m_store.StoreFedDraws({{a, "260601001", 1, "00000"}, {b, "260602001", 1, "00000"},
                                       {b, "2606020100", 100, "12345"}, {c, "260603001", 1, "00000"}}) == 4);
        // Day a gets its new rows in place of the old one, day b has an empty list and loses both
        // of its draws, and day c is not named and stays.
        QVERIFY(m_store.ReplaceDays({{a, {{a, "260601001", 1, "11111"}, {a, "260601002", 2, "22222"}}}, {b, {}}}));
        const auto rows = m_store.RecentDraws(-1, DataStore::DrawOrder::ByQiShu);
        QCOMPARE(rows, (QList<KaiJiangRecord>{{c, "260603001", 1, "00000"},
                                              {a, "260601002", 2, "22222"},
                                              {a, "260601001", 1, "11111"}}));
    }
};

QTEST_GUILESS_MAIN(TestDrawFeeds)
#include "test_draw_feeds.moc"
