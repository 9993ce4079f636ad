// Stored draws under every feed and every fault of the demo service: each case runs on
// a copy of a data file that holds a "3000期" history download and 100 Hanoi draws.
// Nothing stored may be lost or changed by a fault, no row may hold a number that is
// not five digits, and the file must stay whole.

#include "support/demo_process.h"

#include "io/store/data_store.h"
#include "io/feeds/draw_feeds.h"
#include "io/feeds/history_download.h"
#include "io/net/http_client.h"
#include "support/async_waits.h"
#include "support/http_waits.h"

#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>


namespace {

const QDate kDay(2026, 6, 15);
// By this time the service has 18 draws for kDay, out of 59 in a whole day. The counts and ids
// below depend on it.
const QDateTime kNow(kDay, QTime(10, 15));

// Six digits of date and a three-digit index: draw 10 of kDay is 260615010. The padding keeps ids
// at nine digits, which is how the checks tell them from the Hanoi ids.
QString cqId(const QDate &day, int index)
{
    return day.toString("yyMMdd") + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

// Raw reads of a data file, beside the program's own connection.
class RawFile
{
public:
    // The connection is named after the object's own address, so several RawFile objects can be
    // open at once without replacing one another's connection.
    explicit RawFile(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawFile()
    {
        // Close first, then remove: Qt wants no handle or query left on a connection when it is
        // removed. The temporary handle here ends with the statement, and the queries are locals
        // of their methods.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QString Text(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        // A failed query or one without rows yields a text that equals neither "ok" nor "0", so a
        // check cannot pass because its SQL did not run. Read with toInt it becomes 0.
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<failed>");
    }
    // id -> number of every row
    QHash<QString, QString> Draws()
    {
        // Keyed by id, so two rows with one id would show up as one; duplicates have to be looked
        // for with COUNT(*).
        QHash<QString, QString> out;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.exec("SELECT 期号, 开奖号 FROM 开奖表");
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString());
        return out;
    }
    bool Exec(const QString &sql) { return QSqlQuery(QSqlDatabase::database(m_name, false)).exec(sql); }

private:
    QString m_name = QStringLiteral("raw-%1").arg(quintptr(this));
};

// A copy of the base file in a folder of its own.
struct FileCopy
{
    // The folder is deleted along with this object, so a FileCopy has to outlive any store or
    // RawFile opened on it.
    QTemporaryDir dir;
    QString path;
    explicit FileCopy(const QString &from)
    {
        // DataStore::Open is given the folder and works on Data/Data.mdb beneath it, so the copy
        // has to sit at that very path.
        QDir().mkpath(dir.filePath("Data"));
        path = dir.filePath("Data/Data.mdb");
        QFile::copy(from, path);
    }
};

}  // namespace

class TestDataIntegrityE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir m_baseDir;
    QString m_base;                      // the data file every case copies
    QHash<QString, QString> m_baseDraws; // its rows
    // Rows with a nine-digit id; the remaining rows of the base file are the Hanoi draws.
    int m_baseChongqing = 0;
    std::unique_ptr<DemoProcess> m_demo;
    HttpClient m_http;
    Clock m_clock;

    // Called at the start of each test that sets faults, so that one case's faults do not reach
    // the next, and so that the service's time matches the fixed m_clock.
    void resetService()
    {
        QVERIFY(m_demo->Reset());
        QVERIFY(m_demo->SetNow(kNow));
    }

    // What must hold after any feed on any fault.
    void checkIntact(const QString &path)
    {
        RawFile raw(path);
        QCOMPARE(raw.Text("PRAGMA integrity_check"), QStringLiteral("ok"));
        // GLOB matches the entire value, so 68, 123456 and 12a45 would all be counted here.
        QCOMPARE(raw.Text("SELECT COUNT(*) FROM 开奖表 WHERE NOT 开奖号 GLOB '[0-9][0-9][0-9][0-9][0-9]'"), "0");
        QCOMPARE(raw.Text("SELECT COUNT(*) FROM 开奖表 WHERE length(期号) NOT IN (9, 10) OR 期号 GLOB '*[^0-9]*'"), "0");
        const QHash<QString, QString> after = raw.Draws();
        int lost = 0, changed = 0;
        for (auto it = m_baseDraws.cbegin(); it != m_baseDraws.cend(); ++it) {
            // Hanoi rows are not compared with the base; they are held only to the format checks
            // above.
            if (it.key().size() != 9)
                continue;
            if (!after.contains(it.key()))
                ++lost;
            else if (after.value(it.key()) != it.value())
                ++changed;
        }
        QCOMPARE(lost, 0);
        QCOMPARE(changed, 0);
    }

private slots:
    void initTestCase()
    {
        m_demo = std::make_unique<DemoProcess>(QStringLiteral(CUISUN_BIN_DIR));
        QVERIFY(m_demo->IsReady());
        // Must stay short enough for the stall:4000 fault to end as a failed request, which
        // brokenTransfersAreFailedRequests expects.
        m_http.SetTimeoutMs(1500);
        m_clock.SetFixed(kNow);
        resetService();
        {
            // The inner block closes the store before the raw read below and before any case
            // copies the file.
            DataStore store;
            QVERIFY(store.Open(m_baseDir.path()));
            HistoryDownload history(store.draws(), m_http, m_clock, m_demo->Addresses());
            const auto r = TestSupport::Download(history, "3000期");
            QVERIFY2(r.ok, qPrintable(r.message));
            DrawListModel grid;
            DrawFeeds feeds(store.draws(), m_http, grid, m_clock, m_demo->Addresses());
            TestSupport::Feed(feeds, [&] { feeds.LoadHN_List(); });
            m_base = store.file().FilePath();
        }
        RawFile raw(m_base);
        m_baseDraws = raw.Draws();
        for (const QString &id : m_baseDraws.keys())
            m_baseChongqing += id.size() == 9;
        // The download takes whole days: 50 of them and today's 18 draws make 2968, short of 3000,
        // so a 51st is fetched and the total is 3027.
        QCOMPARE(m_baseChongqing, 51 * 59 + 18);
        QCOMPARE(m_baseDraws.size(), m_baseChongqing + 100);
    }

    // A reply that breaks off short of its declared length, or stalls, is no reply.
    void brokenTransfersAreFailedRequests_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("ok");
        QTest::newRow("whole") << "" << true;
        QTest::newRow("truncated") << "truncate" << false;
        QTest::newRow("stalled") << "stall:4000" << false;
    }
    void brokenTransfersAreFailedRequests()
    {
        QFETCH(QString, fault);
        QFETCH(bool, ok);
        resetService();
        if (!fault.isEmpty())
            QVERIFY(m_demo->Fault("/GetJHutf.asp", fault));
        const FetchResult r = TestSupport::Fetch(m_http, m_demo->Addresses().main + "/GetJHutf.asp?dcount=1000&r=1");
        QCOMPARE(r.ok, ok);
        // A failed transfer must hand over no text at all, or a feed could store draws from the
        // part that did arrive.
        QCOMPARE(r.Text().isEmpty(), !ok);
        // 999 commas separate 1000 draws, the number asked for in the address.
        if (ok)
            QCOMPARE(r.text.count(u','), 999);
    }

    // Every feed against every fault: 7 feeds x 10 faults.
    void faultMatrix_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        const QStringList faults{"truncate", "stall:4000", "garbage", "nonnumeric", "lengths",
                                 "empty",    "malformed",  "nested:20000", "404", "500"};
        // Five days back, that is 20260610. It lies well inside a download of 1000 draws, so the
        // fault strikes in the middle of a run and not at its edge.
        const QString dayPage = "/award/cqssc/" + kDay.addDays(-5).toString("yyyyMMdd") + ".html";
        // Three feeds share /GetJHutf.asp and differ only in the call faultMatrix() makes, which
        // it picks by the feed's name. A name changed here must be changed there too, or the case
        // falls through to the history download.
        const QList<QPair<QString, QString>> feeds{
            {"start-up sync", "/GetJHutf.asp"},
            {"trend fallback", "/cqssc/"},
            {"Chongqing list", "/GetJHutf.asp"},
            {"Chongqing newest", "/GetJHutf.asp"},
            {"Hanoi list", "/pc/qorda/GetJHutf.asp"},
            {"Hanoi page", "/cjwssc_rs/view/ssc_dxylzzhw.php"},
            {"history download", dayPage},
        };
        for (const auto &[feed, path] : feeds)
            for (const QString &fault : faults)
                QTest::newRow(qPrintable(feed + " / " + fault)) << feed << path << fault;
    }
    void faultMatrix()
    {
        QFETCH(QString, feed);
        QFETCH(QString, path);
        QFETCH(QString, fault);
        resetService();
        // Declared outside the block below, so the store is closed when checkIntact reads the file
        // and the folder is still there.
        const FileCopy copy(m_base);
        {
            DataStore store;
            QVERIFY(store.Open(copy.dir.path()));
            QCOMPARE(store.file().State(), DataFile::FileState::Ready);
            DrawListModel grid;
            DrawFeeds feeds(store.draws(), m_http, grid, m_clock, m_demo->Addresses());
            // The trend page is consulted only when the service yields nothing, so the service is
            // emptied first; otherwise the fault on the page would never be met.
            if (feed == u"trend fallback")
                QVERIFY(m_demo->Fault("/GetJHutf.asp", "empty"));
            QVERIFY(m_demo->Fault(path, fault));
            if (feed == u"start-up sync" || feed == u"trend fallback") {
                TestSupport::Sync(feeds);
            } else if (feed == u"Chongqing list") {
                TestSupport::Feed(feeds, [&] { feeds.LoadCQ_List("100"); });
            } else if (feed == u"Chongqing newest") {
                // Sets the scene for a request for one new draw: 17 is the last one shown and 18,
                // the newest at 10:15, is awaited. The 00000 goes into the grid alone; were it to
                // reach the file, checkIntact would compare it with the stored number.
                grid.SetDraws({{cqId(kDay, 17), "00000"}});
                feeds.SetNextQiHao(cqId(kDay, 18));
                TestSupport::Feed(feeds, [&] { feeds.GetCQ_HaoMa(); });
            } else if (feed == u"Hanoi list") {
                feeds.SelectLottery(LotteryKind::HaNei);
                TestSupport::Feed(feeds, [&] { feeds.LoadHN_List(); });
            } else if (feed == u"Hanoi page") {
                feeds.SelectLottery(LotteryKind::HaNei);
                TestSupport::HanoiPage(feeds, 30);
            } else {
                HistoryDownload history(store.draws(), m_http, m_clock, m_demo->Addresses());
                const auto r = TestSupport::Download(history, "1000期");
                // a page that is not whole, or yields no draw, stops the download at its day
                const bool pageStillUsable = fault == u"nonnumeric" || fault == u"lengths";
                // Pages with non-numeric or wrong-length entries still give some good draws, so
                // the download goes on; the other eight faults must stop it.
                QCOMPARE(r.ok, pageStillUsable);
                if (!r.ok)
                    QVERIFY2(r.message.contains(kDay.addDays(-5).toString(Qt::ISODate)), qPrintable(r.message));
            }
        }
        checkIntact(copy.path);
    }

    // A whole reply from the service corrects a stored draw; a public page mends only a
    // number that is not five digits.
    void storedDrawsAreCorrectedNotDuplicated()
    {
        resetService();
        // The service pass has to come first. The second pass empties /GetJHutf.asp, and nothing
        // inside the loop resets the service.
        for (const bool service : {true, false}) {
            const FileCopy copy(m_base);
            const QString wrong = cqId(kDay, 10), shortened = cqId(kDay, 11);
            const QString truth = m_baseDraws.value(wrong);
            // The planted number must differ from the true one, or the update would change nothing
            // and the correction could not be seen. It has five digits, so its form alone does not
            // give it away.
            const QString other = truth == "99999" ? "11111" : "99999";
            {
                RawFile raw(copy.path);
                QVERIFY(raw.Exec("UPDATE 开奖表 SET 开奖号 = '" + other + "' WHERE 期号 = '" + wrong + "'"));
                // Two digits, a number that is plainly broken, which either source may mend.
                QVERIFY(raw.Exec("UPDATE 开奖表 SET 开奖号 = '68' WHERE 期号 = '" + shortened + "'"));
            }
            {
                DataStore store;
                QVERIFY(store.Open(copy.dir.path()));
                DrawListModel grid;
                DrawFeeds feeds(store.draws(), m_http, grid, m_clock, m_demo->Addresses());
                if (service) {
                    TestSupport::Feed(feeds, [&] { feeds.LoadCQ_List("30"); });
                } else {
                    QVERIFY(m_demo->Fault("/GetJHutf.asp", "empty"));
                    // Confirms that the draws came from the public page; without this the second
                    // pass might be testing the service again.
                    QCOMPARE(TestSupport::Sync(feeds).source, SyncResult::Source::Trend);
                }
            }
            RawFile raw(copy.path);
            const auto after = raw.Draws();
            QCOMPARE(after.value(shortened), m_baseDraws.value(shortened));
            // The service's answer replaces the planted number, while the trend page leaves it
            // alone because it has five digits.
            QCOMPARE(after.value(wrong), service ? truth : other);
            // Draws() would hide a second row with the same id, so rows are counted here, and the
            // next check makes sure that none were added or dropped elsewhere.
            QCOMPARE(raw.Text("SELECT COUNT(*) FROM 开奖表 WHERE 期号 = '" + wrong + "'"), "1");
            QCOMPARE(raw.Text("SELECT COUNT(*) FROM 开奖表 WHERE length(期号) = 9").toInt(), m_baseChongqing);
        }
    }

    // Starts and list loads keep a downloaded history; a long look back then finds it.
    void restartKeepsTheDownloadedHistory()
    {
        resetService();
        const FileCopy copy(m_base);
        DataStore store;
        QVERIFY(store.Open(copy.dir.path()));
        DrawListModel grid;
        DrawFeeds feeds(store.draws(), m_http, grid, m_clock, m_demo->Addresses());
        QCOMPARE(TestSupport::Sync(feeds).source, SyncResult::Source::Service);
        TestSupport::Feed(feeds, [&] { feeds.LoadCQ_List("100"); });
        TestSupport::Feed(feeds, [&] { feeds.LoadCQ_List("300"); });
        // The last load gets a broken reply, to show that a failed refresh does not clear the
        // history either.
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "truncate"));
        TestSupport::Feed(feeds, [&] { feeds.LoadCQ_List("100"); });
        // 20000 is far above the 3027 stored draws, so the limit cuts nothing off and the size can
        // be compared exactly.
        const auto history = store.draws().RecentDraws(QStringLiteral("20000"), DrawTable::DrawOrder::ByQiShu);
        QCOMPARE(history.size(), m_baseChongqing);
        QVERIFY(history.size() >= 3000);
        // Newest first: from 260615018 down to 260425001, the first draw of the earliest day, 51
        // days back.
        QCOMPARE(history.first().qiHao, cqId(kDay, 18));
        QCOMPARE(history.last().qiHao, cqId(kDay.addDays(-51), 1));
    }

    // A download killed part-way leaves whole days only.
    void killedDownloadLeavesWholeDays()
    {
        resetService();
        // Slows every day page, which leaves time to catch the child between its first commit and
        // its end.
        QVERIFY(m_demo->Fault("/award/cqssc/*", "delay:100"));
        QTemporaryDir dir;
        {
            // Polling then meets a finished table, so a count of 0 means that no batch has been
            // committed yet.
            DataStore made;  // the file exists before the download starts
            QVERIFY(made.Open(dir.path()));
        }
        QProcess child;
        QVERIFY(StartProcess(child, QStringLiteral(CUISUN_BIN_DIR "/history_download_child"),
                             {dir.path(), m_demo->Addresses().award, kNow.toString(Qt::ISODate), "3000期"}));
        const QString path = dir.filePath("Data/Data.mdb");
        // Kill once a batch is committed and the next is under way.
        QElapsedTimer waited;
        waited.start();
        int stored = 0;
        while (waited.elapsed() < 20000 && child.state() == QProcess::Running) {
            QTest::qWait(50);
            // A new connection each round, closed at the end of it, so the polling does not hold
            // the file open while the child writes. A read that fails counts as 0 and is tried
            // again.
            RawFile raw(path);
            stored = raw.Text("SELECT COUNT(*) FROM 开奖表").toInt();
            if (stored > 0)
                break;
        }
        QTest::qWait(500);
        // If the child had already finished, the kill would interrupt nothing and the checks below
        // would prove nothing.
        QVERIFY(child.state() == QProcess::Running);
        child.kill();  // SIGKILL, or TerminateProcess on Windows: no clean-up runs
        QVERIFY(child.waitForFinished(5000));
        // Without a committed row the check for whole days would pass on an empty table.
        QVERIFY(stored > 0);

        DataStore store;
        QVERIFY2(store.Open(dir.path()), qPrintable(store.file().LastError()));
        QCOMPARE(store.file().State(), DataFile::FileState::Ready);
        RawFile raw(path);
        QCOMPARE(raw.Text("PRAGMA integrity_check"), QStringLiteral("ok"));
        // Groups by date and counts the days that do not have exactly 59 draws. kDay itself has
        // only 18 so far, so the kill must also land before that day is stored.
        QCOMPARE(raw.Text("SELECT COUNT(*) FROM (SELECT 日期 FROM 开奖表 GROUP BY 日期 HAVING COUNT(*) <> 59)"), "0");
        const int days = raw.Text("SELECT COUNT(DISTINCT 日期) FROM 开奖表").toInt();
        // The full download covers 52 dates, 51 whole days and kDay. Fewer shows that it was cut
        // short, and more than none that something was kept.
        QVERIFY(days > 0 && days < 52);
    }
};

QTEST_GUILESS_MAIN(TestDataIntegrityE2e)
#include "test_data_integrity_e2e.moc"
