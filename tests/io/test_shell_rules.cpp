/*
 * Checks the program's rules that need no window: the form, colour and gap worked out for a list
 * of drawn numbers, the reading of an update reply, the conversion of a server's Date header, and
 * the lock that admits one running instance. Qt Test runs each slot, and where a slot has a
 * partner ending in _data, it fills a table first and the slot then runs once per row. The draw
 * tests go through two small helpers that turn a text pattern and a list of numbers into the
 * arguments of TongJiJiangHao, which changes the rows in place. The lock tests work on real files
 * in a temporary folder.
 */
#include "core/analysis/draw_statistics.h"
#include "core/update/update_check.h"
#include "io/platform/single_instance.h"
#include "support/process_start.h"
#include "support/under_wine.h"

#include <QProcess>
#include <QTemporaryDir>

#include <QtTest>

using namespace DrawStatistics;

namespace {

// The leftmost character stands for the leftmost digit, so "00111" picks 345 out of 12345. The
// pattern must hold at least five characters, since five are read without a length check.
std::array<bool, 5> positions(const char *pattern)
{
    std::array<bool, 5> p{};
    for (int i = 0; i < 5; ++i)
        p[static_cast<std::size_t>(i)] = pattern[i] == '1';
    return p;
}

// Keeps the order given, which the gap count depends on. The initialiser follows the member order
// of Row, so a change there must be made here too.
QList<Row> rowsOf(const QStringList &numbers)
{
    QList<Row> rows;
    for (const QString &n : numbers)
        rows.append({n, {}, {}, kNoColour, false, 0});
    return rows;
}

}  // namespace

class TestShellRules : public QObject
{
    Q_OBJECT

private slots:
    void statistics_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("numbers");  // newest first
        QTest::addColumn<QStringList>("tongJi");
        QTest::addColumn<QStringList>("zuXuan");
        QTest::addColumn<QList<int>>("yiLou");
        // yiLou counts the older rows lying before the same form comes up again, or all older rows
        // when it does not. The first 组六 meets the next one two rows down, so 1; 组三 has no older
        // match, so its 3 older rows count.
        QTest::newRow("three positions") << "00111" << QStringList{"12345", "00112", "99123", "55555", "11456"}
                                         << QStringList{"345", "112", "123", "555", "456"}
                                         << QStringList{"组六", "组三", "组六", "豹子", "组六"}
                                         << QList<int>{1, 3, 1, 1, 0};
        QTest::newRow("two positions") << "00011" << QStringList{"12333", "12334", "00011"}
                                       << QStringList{"33", "34", "11"} << QStringList{"对子", "", "对子"}
                                       << QList<int>{1, 1, 0};
        // The number in the form is how many different orders the digits allow: 11112 gives 5,
        // 11223 gives 5!/(2!·2!) = 30. With five positions it is padded to two places, hence the
        // two spaces before 5.
        QTest::newRow("five positions") << "11111" << QStringList{"11112", "11223", "00000"}
                                        << QStringList{"11112", "11223", "00000"}
                                        << QStringList{"组  5", "组 30", "豹子"} << QList<int>{2, 1, 0};
        // Four positions use the same count, 1122 giving 6 and 1112 giving 4, but with no padding.
        QTest::newRow("four positions") << "01111" << QStringList{"01122", "91112"}
                                        << QStringList{"1122", "1112"} << QStringList{"组 6", "组 4"}
                                        << QList<int>{1, 0};
        QTest::newRow("one position") << "10000" << QStringList{"12345", "67890"} << QStringList{"1", "6"}
                                      << QStringList{"", ""} << QList<int>{0, 0};
    }

    void statistics()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, tongJi);
        QFETCH(QStringList, zuXuan);
        QFETCH(QList<int>, yiLou);
        QList<Row> rows = rowsOf(numbers);
        TongJiJiangHao(rows, positions(pattern.toLatin1().constData()));
        // The expected lists are indexed by row, so each must be as long as numbers.
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].tongJiHao, tongJi[i]);
            QCOMPARE(rows[i].zuXuan, zuXuan[i]);
            QCOMPARE(rows[i].yiLou, yiLou[i]);
        }
    }

    void coloursAndKeptValues()
    {
        // The same rows go through three calls, and each later check relies on what the earlier
        // call left behind.
        QList<Row> rows = rowsOf({"12345", "55555", "11223"});
        TongJiJiangHao(rows, positions("00111"));
        QCOMPARE(rows[0].zuXuanColour, 0xDA921Cu);  // 组六
        QVERIFY(!rows[0].zuXuanBold);
        QCOMPARE(rows[1].zuXuanColour, 0x810000u);  // 豹子, bold
        QVERIFY(rows[1].zuXuanBold);
        // every position off: 统计号 empty, 组选 text and colour stay
        TongJiJiangHao(rows, positions("00000"));
        QCOMPARE(rows[0].tongJiHao, QString());
        QCOMPARE(rows[0].zuXuan, QStringLiteral("组六"));
        QCOMPARE(rows[0].zuXuanColour, 0xDA921Cu);
        // two positions: new text, colour left as it was
        TongJiJiangHao(rows, positions("00011"));
        QCOMPARE(rows[1].zuXuan, QStringLiteral("对子"));
        QCOMPARE(rows[1].zuXuanColour, 0x810000u);
        // The lookup takes the whole form text, so its padding must match what the five-position
        // rule writes.
        QCOMPARE(StyleOfForm(QStringLiteral("组 60")).colour, 0x008498u);
        QCOMPARE(StyleOfForm(QStringLiteral("组  5")).colour, 0x00FF00u);
    }

    void versionReply_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("offers");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("empty") << QString() << false << QStringList{};
        QTest::newRow("same version hides notice")
            << "ver::0.1.0\r\nmsgbox::hello\r\n" << false << QStringList{};
        // Lines take effect in order, so a notice is kept if no version line has yet matched the
        // running one. The body holds a backslash and an n, which become a real line break.
        QTest::newRow("notice before version is shown")
            << "msgbox::line1\\nline2\r\nver::0.1.0\r\n" << false << QStringList{"line1\nline2"};
        // Comment, blank and unknown lines are passed over, and the last line needs no line end.
        QTest::newRow("new version")
            << "'comment\r\n\r\nver::9.9.9\r\nupdatefile::a b.zip\r\nsavefile::c:\\x y\r\nmsgbox::new\r\nother::1"
            << true << QStringList{"new"};
        // The second version line wins, so there is no offer and the notice after it is hidden.
        QTest::newRow("later lines replace") << "ver::9.9.9\r\nver::0.1.0\r\nmsgbox::x" << false << QStringList{};
        QTest::newRow("empty notice") << "ver::9.9.9\r\nmsgbox::" << true << QStringList{};
    }

    void versionReply()
    {
        QFETCH(QString, body);
        QFETCH(bool, offers);
        QFETCH(QStringList, notices);
        const auto r = UpdateCheck::ParseReply(body, QStringLiteral("0.1.0"));
        QCOMPARE(UpdateCheck::OffersUpdate(r, QStringLiteral("0.1.0")), offers);
        QCOMPARE(r.notices, notices);
        // The wrap in QByteArray compares the tag's text; two plain char pointers would compare
        // addresses.
        if (QTest::currentDataTag() == QByteArray("new version")) {
            QCOMPARE(r.updateFile, QStringLiteral("a b.zip"));
            QCOMPARE(r.saveFile, QStringLiteral("c:\\x y"));
        }
    }

    void serviceTime_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QString>("timeOfDay");
        // The result is GMT plus eight hours with no leading zero on the hour: 16:05:09 passes
        // midnight and reads 0:05:09.
        QTest::newRow("hour 16") << QByteArray("Mon, 14 Dec 2026 16:05:09 GMT") << "0:05:09";
        QTest::newRow("hour 15") << QByteArray("Mon, 14 Dec 2026 15:59:59 GMT") << "23:59:59";
        QTest::newRow("hour 0") << QByteArray("Mon, 14 Dec 2026 00:00:00 GMT") << "8:00:00";
    }

    void serviceTime()
    {
        QFETCH(QByteArray, date);
        QFETCH(QString, timeOfDay);
        const auto t = UpdateCheck::ServiceTime({{"Server", "demo"}, {"Date", date}});
        // Ends the test when no time came back, before the next line dereferences it.
        QVERIFY(t);
        QCOMPARE(UpdateCheck::TimeOfDayText(*t), timeOfDay);
    }

    void serviceTimeMissing()
    {
        QVERIFY(!UpdateCheck::ServiceTime({{"date", "Mon, 14 Dec 2026 16:05:09 GMT"}}));  // name must be exact
        QVERIFY(!UpdateCheck::ServiceTime({{"Date", "yesterday"}}));
        // The eight hours must carry into the date as well, so 16:05 GMT falls on the next day.
        QCOMPARE(UpdateCheck::ServiceTime({{"Date", "Mon, 14 Dec 2026 16:05:09 GMT"}})->date(), QDate(2026, 12, 15));
    }

    void oneInstance()
    {
        // Declared first so that it is destroyed last, after the instances have let go of the lock
        // file inside it.
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("cuisun.lock"));
        SingleInstance first(lock);
        QVERIFY(first.TryAcquire());
        QVERIFY(first.TryAcquire());  // asking again keeps it
        SingleInstance second(lock);
        QVERIFY(!second.TryAcquire());
    }

    void lockOfDeadHolderIsTaken()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("cuisun.lock"));
        if (RunningUnderWine())
            QSKIP("under Wine, QLockFile takes an ended holder's lock for a live one");
        // a lock file left by a process that no longer runs
        qint64 pid = 0;
        {
            QProcess p;
            QVERIFY(StartProcess(p, QStringLiteral(CUISUN_BIN_DIR "/cuisun-cli"), {QStringLiteral("--version")}));
            // Read before the wait, because QProcess reports 0 once the process has ended.
            pid = p.processId();
            QVERIFY(p.waitForFinished());
        }  // on Windows an open handle would keep the ended process
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Follows QLockFile's layout of process id, application name and host name. The host must
        // be this machine, since a process id can only be checked locally.
        f.write(QByteArray::number(pid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // Flushes the buffered text, so the lock attempt below reads the full content.
        f.close();
        SingleInstance s(lock);
        QVERIFY(s.TryAcquire());
    }
};

// Runs the slots without creating an application object, so a test added here cannot rely on one.
QTEST_APPLESS_MAIN(TestShellRules)
#include "test_shell_rules.moc"
