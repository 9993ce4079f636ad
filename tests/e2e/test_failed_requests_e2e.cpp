// Every kind of failed reply against the sources that ask for draws and plans, from
// cuisun-demo-service on a free loopback port: the way each source fails and what it
// says. An error status fails the request even when the body is the usual answer.

#include "support/demo_process.h"

#include "gui/online/plan_page.h"
#include "io/feeds/draw_feeds.h"
#include "io/feeds/history_download.h"
#include "io/net/http_client.h"
#include "io/store/data_store.h"
#include "support/async_waits.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDate kDay(2026, 6, 15);
const QDate kBadDay = kDay.addDays(-5);

}  // namespace

class TestFailedRequestsE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DataStore m_store;
    std::unique_ptr<DemoProcess> m_demo;
    HttpClient m_http;
    Clock m_clock;
    DrawListModel m_grid;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_store.Open(m_dir.path()));
        m_demo = std::make_unique<DemoProcess>(QStringLiteral(CUISUN_BIN_DIR));
        QVERIFY(m_demo->IsReady());
        m_http.SetTimeoutMs(5000);
    }

    void init()
    {
        QVERIFY(m_demo->Reset());
        QVERIFY(m_store.draws().ClearAllDraws());
        const QDateTime now(kDay, QTime(10, 15));
        QVERIFY(m_demo->SetNow(now));
        m_clock.SetFixed(now);
    }

    void failedReply_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("fault");
        // what the history download says of the bad day, after the date (a cut reply
        // adds the transfer's own description)
        QTest::addColumn<QString>("dayMessage");
        const QString failed = QStringLiteral(" 的开奖页面下载失败：");
        const QList<std::array<QString, 3>> kinds{
            {"200 empty", "empty", " 的开奖页面没有开奖号。"},
            {"404", "404", failed + "服务器返回错误 404。"},
            {"500 with the usual body", "status:500", failed + "服务器返回错误 500。"},
            {"cut short", "truncate", failed},
            {"junk", "garbage", " 的开奖页面没有开奖号。"},
        };
        for (const QString &source : QStringList{"sync", "trend page", "history day", "plan list"})
            for (const auto &[name, fault, dayMessage] : kinds)
                QTest::newRow(qPrintable(source + " / " + name)) << source << fault << dayMessage;
    }
    void failedReply()
    {
        QFETCH(QString, source);
        QFETCH(QString, fault);
        QFETCH(QString, dayMessage);
        DrawFeeds feeds(m_store.draws(), m_http, m_grid, m_clock, m_demo->Addresses());
        QSignalSpy fallback(&feeds, &DrawFeeds::syncFallback);

        if (source == u"sync") {
            // The service's reply is no draw list: the trend page is asked instead.
            QVERIFY(m_demo->Fault("/GetJHutf.asp", fault));
            const SyncResult r = TestSupport::Sync(feeds);
            QCOMPARE(fallback.count(), 1);
            QCOMPARE(r.source, SyncResult::Source::Trend);
            QVERIFY(r.message.isEmpty());
            QCOMPARE(m_store.draws().DrawCount(), 6 * 59 + 18);  // the trend page's seven days only
        } else if (source == u"trend page") {
            // Both sources failed: the start-up's message, nothing stored.
            QVERIFY(m_demo->Fault("/GetJHutf.asp", "empty"));
            QVERIFY(m_demo->Fault("/cqssc/", fault));
            const SyncResult r = TestSupport::Sync(feeds);
            QCOMPARE(r.source, SyncResult::Source::None);
            QVERIFY2(r.message.startsWith(QStringLiteral("数据下载失败，请检查网络是否通畅。\n")) &&
                         r.message.contains(QStringLiteral("/cqssc/（")),
                     qPrintable(r.message));
            QCOMPARE(m_store.draws().DrawCount(), 0);
        } else if (source == u"history day") {
            // The download stops at that day, naming it; the days before it are kept.
            QVERIFY(m_demo->Fault("/award/cqssc/" + kBadDay.toString("yyyyMMdd") + ".html", fault));
            HistoryDownload download(m_store.draws(), m_http, m_clock, m_demo->Addresses());
            const HistoryDownload::Result r = TestSupport::Download(download, "1000期");
            QVERIFY(!r.ok);
            const QString expected = kBadDay.toString(Qt::ISODate) + dayMessage;
            if (fault == u"truncate")
                QVERIFY2(r.message.startsWith(expected) && r.message.size() > expected.size(), qPrintable(r.message));
            else
                QCOMPARE(r.message, expected);
            QCOMPARE(m_store.draws().DrawCount(), 12 * 59);
        } else {
            // The plan-name grid is left without names.
            PlanPage page;
            page.SetServices(&m_http, m_demo->Addresses(), nullptr);
            QTRY_COMPARE(page.GridNames().size(), 9);
            QVERIFY(m_demo->Fault("/pc/getjihuaname.asp", fault));
            page.ModeButton(1)->click();
            QTRY_COMPARE(page.NameGrid()->rowCount(), 0);
            QVERIFY(page.GridNames().isEmpty());
            // the same list without the fault fills it again
            QVERIFY(m_demo->Fault("/pc/getjihuaname.asp", "clear"));
            page.ModeButton(0)->click();
            QTRY_COMPARE(page.GridNames().size(), 9);
        }
    }
};

QTEST_MAIN(TestFailedRequestsE2e)
#include "test_failed_requests_e2e.moc"
