/*
 * Drives the HTTP client, the charset and query helpers and the digest, partly on fixed strings
 * and mostly over real requests to a demo service. One demo serves the whole run and is reset
 * before each test, because tests change its faults and its clock and several leave them changed.
 * Requests take two routes: Get hands back the full reply with status, headers and body, while
 * Fetch gives the reduced result with text, error and the timeout flag. Tests that depend on time
 * or failure first set the demo's clock or a fault, then ask, so that order matters.
 */
#include "support/demo_process.h"
#include "io/net/http_client.h"
#include "core/online/web_text.h"
#include "support/http_waits.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// Qt Test runs the private slots in their declared order, and a slot ending in _data supplies the
// rows for the slot of the same name.
class TestOnline : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoProcess> m_demo;

private slots:
    void initTestCase()
    {
        // The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
        m_demo = std::make_unique<DemoProcess>(QStringLiteral(CUISUN_BIN_DIR));
        QVERIFY(m_demo->IsReady());
    }
    // Runs before each data row as well as each plain test, so a fault or clock set for one row
    // has to be set again for the next.
    void init() { QVERIFY(m_demo->Reset()); }

    // Only characters beyond ASCII are escaped, one %XX for each UTF-8 byte: 后 becomes %E5%90%8E.
    // Reserved ASCII such as & and % passes through as it is.
    void encodeQueryValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("ascii unchanged, even reserved characters") << "a b&c=d%" << "a b&c=d%";
        QTest::newRow("chinese as utf-8 bytes") << "后三计划" << "%E5%90%8E%E4%B8%89%E8%AE%A1%E5%88%92";
        QTest::newRow("mixed") << "x胜率" << "x%E8%83%9C%E7%8E%87";
        // This character takes two UTF-16 units in a QString but is one code point. Encoding unit
        // by unit would not give these four bytes.
        QTest::newRow("four-byte character") << QString::fromUcs4(U"\U0001F600") << "%F0%9F%98%80";
    }
    void encodeQueryValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(WebText::EncodeQueryValue(value), encoded);
    }

    void md5OfGbkBytes()
    {
        // This digest pins the encoding, as the same text in UTF-8 has other bytes. The abc case
        // is the same in GBK and UTF-8, so it checks the hash alone.
        QCOMPARE(CMD5::GbkDigest("密码"), QStringLiteral("d2293e30f0c964c5f6242486aa8a483c"));
        QCOMPARE(CMD5::GbkDigest("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    }

    // Either tag may be missing: without a start tag the payload begins at the start of the reply,
    // without an end tag it runs to the end.
    void cutBody_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("payload");
        QTest::newRow("both") << "<html><body>a,b</body></html>" << "a,b";
        QTest::newRow("no body tags") << "a,b" << "a,b";
        QTest::newRow("only start") << "x<body>a" << "a";
        QTest::newRow("only end") << "a</body>y" << "a";
        // The end tag that counts is the first one after the start. Cutting at the last one would
        // give 1</body><body>2.
        QTest::newRow("first body, next end") << "<body>1</body><body>2</body>" << "1";
    }
    void cutBody()
    {
        QFETCH(QString, reply);
        QFETCH(QString, payload);
        QCOMPARE(WebText::CutBody(reply), payload);
    }

    // The charset comes from the content type if it names one, otherwise from a meta tag in the
    // bytes themselves; with neither, the reply is read as UTF-8. The ten hex bytes are five
    // characters of two bytes each.
    void decodeByCharset()
    {
        const QString text = QStringLiteral("重庆时时彩");
        const QByteArray bytes = QByteArray::fromHex("d6d8c7eccab1cab1b2ca");
        QCOMPARE(WebText::DecodeReply(bytes, "text/html; charset=gb2312"), text);
        QCOMPARE(WebText::DecodeReply("<meta charset=\"GBK\">" + bytes), "<meta charset=\"GBK\">" + text);
        QCOMPARE(WebText::DecodeReply(text.toUtf8(), "text/plain"), text);
    }

    void gbkPageFromTheService()
    {
        HttpClient client;
        const HttpReply r = TestSupport::Get(client, m_demo->Addresses().trend + "/cqssc/?selectDate=1&r=1");
        QVERIFY(r.ok);
        QCOMPARE(r.status, 200);
        // The Chinese header cell is found only if Text() decoded the page with the right charset.
        QVERIFY(r.Text().contains(QStringLiteral("<td>期号</td>")));
    }

    // A status of 400 or more is a failed request, even when the body looks like an answer.
    void errorStatusIsAFailedRequest_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::newRow("404 page") << "404" << 404;
        QTest::newRow("500 with the draws as body") << "status:500" << 500;
        // 400 is the lowest status that counts as a failure, so this row guards the boundary.
        QTest::newRow("400 with the draws as body") << "status:400" << 400;
    }
    void errorStatusIsAFailedRequest()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QVERIFY(m_demo->Fault("/GetJHutf.asp", fault));
        HttpClient client;
        const QString url = m_demo->Addresses().main + "/GetJHutf.asp?r=1";
        const HttpReply r = TestSupport::Get(client, url);
        QVERIFY(!r.ok);
        QCOMPARE(r.status, status);
        QCOMPARE(r.error, QStringLiteral("服务器返回错误 %1。").arg(status));
        // Only the status and the message survive a failure. Code that parses the text then gets
        // an empty string and never the draws or the error page that came with the status.
        QVERIFY(r.body.isEmpty() && r.headers.isEmpty() && r.Text().isEmpty());
        const FetchResult f = TestSupport::Fetch(client, url);
        QVERIFY(!f.ok);
        QCOMPARE(f.status, status);
        QCOMPARE(f.Text(), QString());
        // the same request without the fault answers
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "clear"));
        const HttpReply whole = TestSupport::Get(client, url);
        QVERIFY(whole.ok);
        QCOMPARE(whole.status, 200);
        QVERIFY(whole.Text().contains(u'|'));
    }

    void unreachableIsTheEmptyReply()
    {
        HttpClient client;
        // Nothing normally listens on port 1 of the local machine, so the request fails quickly
        // and needs no outside network.
        const FetchResult r = TestSupport::Fetch(client, "http://127.0.0.1:1/GetJHutf.asp?r=1");
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(r.Text(), QString());
    }

    // A request that never answers ends as the empty reply; the window thread keeps
    // handling events (a timer fires) during the wait.
    void timeoutKeepsEventsFlowing()
    {
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "delay:3000"));
        HttpClient client;
        // The limit must stay well below the 3000 ms delay, or the reply would arrive first. About
        // eight 50 ms ticks fit into 400 ms; asking for three leaves room for a slow machine,
        // while a wait that blocked the event loop would leave the count at zero.
        client.SetTimeoutMs(400);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start(50);
        const FetchResult r = TestSupport::Fetch(client, m_demo->Addresses().main + "/GetJHutf.asp?r=1");
        QVERIFY(!r.ok);
        QVERIFY(r.timedOut);
        QCOMPARE(r.Text(), QString());
        QVERIFY(ticks >= 3);
    }

    void asyncGetCallsBackOnce()
    {
        HttpClient client;
        int calls = 0;
        HttpReply got;
        client.GetAsync(m_demo->Addresses().main + "/GetJHutf.asp?r=1", this, [&](const HttpReply &r) {
            ++calls;
            got = r;
        });
        // The callback comes from the event loop, which this macro keeps running until the count
        // is reached or ten seconds are over.
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QVERIFY(got.ok);
        QVERIFY(got.Text().contains(u'|'));
    }

    // A cancelled request, a request whose caller is gone and the requests of a
    // destroyed client call nothing; the others are answered.
    void cancelledRequestsCallNothing()
    {
        // The delay keeps all requests open while the lines below cancel them or remove their
        // callers. Without it a reply could win the race.
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "delay:300"));
        const QString url = m_demo->Addresses().main + "/GetJHutf.asp?r=1";
        int calls = 0, answered = 0;
        const auto count = [&](const HttpReply &) { ++calls; };
        HttpClient client;
        client.Cancel(client.GetAsync(url, nullptr, count));
        auto *caller = new QObject;
        client.GetAsync(url, caller, count);
        delete caller;
        // The one request that should be answered; it adds to the count only if the reply is ok.
        client.GetAsync(url, nullptr, [&](const HttpReply &r) { answered += r.ok; });
        {
            HttpClient gone;
            gone.GetAsync(url, nullptr, count);
            // The caller given here outlives the client, so only the client's destruction can
            // silence this request.
            gone.GetAsync(url, this, count);
        }
        // Cancelled and orphaned requests leave the pending list at once, without waiting for
        // their replies.
        QCOMPARE(client.PendingCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(answered, 1, 10000);
        // The silenced requests were sent at nearly the same moment with the same delay, so a
        // stray callback would show up in this extra time.
        QTest::qWait(100);
        QCOMPARE(calls, 0);
        QCOMPARE(client.PendingCount(), 0);
        QVERIFY(m_demo->Fault("/GetJHutf.asp", "clear"));
    }

    // The captcha's session travels in the shared cookie jar to the login request.
    void cookieJarCarriesTheCaptchaSession()
    {
        // The same client must make all the requests, because its cookies tie the picture, the
        // code and the login together.
        HttpClient client;
        const QString main = m_demo->Addresses().main;
        const HttpReply picture = TestSupport::Get(client, main + "/pc/code.asp?r=1");
        QVERIFY(picture.ok);
        QCOMPARE(picture.Header("Content-Type"), QByteArray("image/jpeg"));
        // FF D8 are the two bytes that open every JPEG.
        QVERIFY(picture.body.startsWith("\xFF\xD8"));
        const QString code = TestSupport::Get(client, main + "/__control/captcha").Text();
        QCOMPARE(code.size(), 4);
        const QString login = TestSupport::Get(client, main + "/pc/login.asp?username=demo&password=demo123&code=" + code + "&r=1").Text();
        QVERIFY2(login.startsWith("OK|"), qPrintable(login));
        QVERIFY(QDateTime::fromString(login.section(u'|', 1, 1), "yyyy-MM-dd HH:mm:ss").isValid());
        // the code is used up
        QVERIFY(!TestSupport::Get(client, main + "/pc/login.asp?username=demo&password=demo123&code=" + code + "&r=2").Text().contains("OK"));
    }

    // Sign-up sends the password as encoded text, while the content request sends its GBK digest.
    // The test passes only if both sides derive the same digest from the same password.
    void signUpThenPlanContentWithTheDigest()
    {
        HttpClient client;
        const QString main = m_demo->Addresses().main;
        QVERIFY(TestSupport::Get(client, main + "/pc/code.asp?r=1").ok);
        const QString code = TestSupport::Get(client, main + "/__control/captcha").Text();
        const QString user = WebText::EncodeQueryValue("用户甲");
        const QString signUp = TestSupport::Get(client, main + "/pc/reguser_pc.asp?username=" + user + "&password=" +
                                          WebText::EncodeQueryValue("密码") + "&code=" + code + "&r=1").Text();
        QVERIFY2(signUp.contains("恭喜您"), qPrintable(signUp));

        // arg() fills only the lowest numbered marker. Escapes such as %90 look like markers too,
        // but UTF-8 bytes beyond ASCII start at 80, so %1 stays the lowest and the escapes
        // survive.
        const QString content = main + "/pc/GetContent.asp?username=" + user + "&password=%1&daoqitime=&tt=pc&CuisunClass=1&jhname=" +
                                WebText::EncodeQueryValue("后三计划1") + "&t=1";
        const QString payload = WebText::CutBody(TestSupport::Get(client, content.arg(CMD5::GbkDigest("密码"))).Text());
        QVERIFY2(payload.startsWith("后三计划1<br>"), qPrintable(payload));
        QVERIFY(payload.contains("<p>"));
        QVERIFY(!WebText::CutBody(TestSupport::Get(client, content.arg(CMD5::GbkDigest("x"))).Text()).contains("<br>"));
    }

    void planNameLists()
    {
        HttpClient client;
        const ServiceAddresses &a = m_demo->Addresses();
        const QString fixed = WebText::CutBody(TestSupport::Get(client, a.main + "/pc/getjihuaname.asp?jhclass=0&orders=0&page=&t=1").Text());
        QCOMPARE(fixed.split(u',').size(), 9);
        // play type, with "t=" glued to the value
        const QString byType = WebText::CutBody(
            TestSupport::Get(client, a.plan2 + "/getjihuaname.asp?jhclass=0&orders=3&page=1&wf=" + WebText::EncodeQueryValue("前二") + "t=5").Text());
        QVERIFY2(byType.startsWith("二号前二计划1["), qPrintable(byType));
        // the minute lottery's list has no body around it
        QVERIFY(TestSupport::Get(client, a.draw + "/getjihuaname.asp?r=1").Text().startsWith("分分"));
    }

    // Pointed at one address, the main listener answers the other bases' paths too.
    void oneAddressForEveryBase()
    {
        HttpClient client;
        const QString main = m_demo->Addresses().main;
        QCOMPARE(TestSupport::Get(client, main + "/Getjianghao128.asp?dcount=3&r=1").Text().split(u',').size(), 3);
        // The plan2 and draw bases both serve this path. With these parameters the main address
        // has to give the plan2 list, whose names carry 二号.
        QVERIFY(TestSupport::Get(client, main + "/getjihuaname.asp?jhclass=0&orders=0&page=&t=1").Text().contains("二号"));
    }

    // The service's draws follow the timetables: a draw is served from its time on.
    void drawsFollowTheTimetables_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("newest");
        // The first four letters choose the base address and are cut off before the request.
        const QString cq = "main/GetJHutf.asp?r=1", hn = "main/pc/qorda/GetJHutf.asp?dcount=1&t=1",
                      tx = "draw/GetJiangHao128.Asp?r=1";
        QTest::newRow("cq before 10:10") << "2026-06-15T10:09:57" << cq << "260615017";
        QTest::newRow("cq at 10:10") << "2026-06-15T10:10:00" << cq << "260615018";
        QTest::newRow("cq before 00:30 is yesterday's 059") << "2026-06-15T00:29:57" << cq << "260614059";
        // Draw 0001 comes at 00:05 and one follows every five minutes, so 0288 falls at 288 x 5 =
        // 1440 minutes, which is midnight. It keeps the id of the day that has just ended.
        QTest::newRow("hn 0288 until 00:05") << "2026-06-16T00:04:57" << hn << "2606150288";
        QTest::newRow("hn 0001 at 00:05") << "2026-06-16T00:05:00" << hn << "2606160001";
        // One draw a minute makes 1440 a day, the last at midnight. These ids carry neither a date
        // nor leading zeros.
        QTest::newRow("tx 1440 in the first minute") << "2026-06-16T00:00:30" << tx << "1440";
        QTest::newRow("tx 1 at 00:01") << "2026-06-16T00:01:00" << tx << "1";
    }
    void drawsFollowTheTimetables()
    {
        QFETCH(QString, now);
        QFETCH(QString, path);
        QFETCH(QString, newest);
        QVERIFY(m_demo->SetNow(QDateTime::fromString(now, Qt::ISODate)));
        const ServiceAddresses &a = m_demo->Addresses();
        const QString url = path.startsWith("main") ? a.main + path.mid(4) : a.draw + path.mid(4);
        HttpClient client;
        // The newest draw comes first in the reply, so the text before the first bar is its id.
        QCOMPARE(TestSupport::Get(client, url).Text().section(u'|', 0, 0), newest);
    }

    // Numbers come from the key and the period id only: every run agrees.
    void numbersAreTheSameOnEveryRun()
    {
        // A fixed time gives all the services the same period ids, so any difference must lie in
        // the numbers.
        const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));
        const auto numbers = [&](DemoProcess &demo) {
            demo.SetNow(now);
            HttpClient client;
            return TestSupport::Get(client, demo.Addresses().main + "/GetJHutf.asp?dcount=50&r=1").Text();
        };
        DemoProcess second(QStringLiteral(CUISUN_BIN_DIR));
        DemoProcess otherKey(QStringLiteral(CUISUN_BIN_DIR), {"--key", "another"});
        QVERIFY(second.IsReady() && otherKey.IsReady());
        const QString first = numbers(*m_demo);
        QCOMPARE(first.split(u',').size(), 50);
        QCOMPARE(numbers(second), first);
        QVERIFY(numbers(otherKey) != first);
    }

    void versionReplyHasADateHeader()
    {
        HttpClient client;
        const HttpReply r = TestSupport::Get(client, m_demo->Addresses().main + "/pc/checkver.asp?r=1");
        QVERIFY(r.ok);
        QVERIFY(r.Text().contains("ver::"));
        QVERIFY(r.Header("Date").endsWith(" GMT"));
        // the service's clock is China's wall time: the header is eight hours behind it
        QVERIFY(m_demo->SetNow(QDateTime(QDate(2026, 6, 15), QTime(16, 30, 5))));
        // 16:30:05 less eight hours is 08:30:05. The last digit is left out so that a few seconds
        // may pass before the reply.
        QVERIFY(TestSupport::Get(client, m_demo->Addresses().main + "/pc/checkver.asp?r=2").Header("Date").startsWith(
            "Mon, 15 Jun 2026 08:30:0"));
    }
};

QTEST_GUILESS_MAIN(TestOnline)
#include "test_online.moc"
