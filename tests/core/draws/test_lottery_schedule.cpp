/*
 * Checks the draw timetables, the step from one draw id to the next, and DrawTick, which turns the
 * next id, the newest id in the grid, the timetable and the time into a label, an action, an
 * interval and an id to carry on with. Times are passed in as text, so results do not depend on
 * when the tests run. Only the Clock test reads the system time, and it allows some tolerance.
 */
#include "core/draws/lottery_schedule.h"
#include "io/platform/clock.h"

#include <QtTest>

namespace {

// The text must match the format exactly; otherwise fromString returns an invalid QDateTime. The
// result is in local time.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Starts from a fresh object each time, because InitKaiJiangTime writes into the one it is given
// and can leave entries from an earlier call.
KaiJiangTime table(LotteryKind kind)
{
    KaiJiangTime t;
    InitKaiJiangTime(t, kind);
    return t;
}

}  // namespace

class TestLotterySchedule : public QObject
{
    Q_OBJECT

private slots:
    void chongQingTable()
    {
        // Draws come every 20 minutes in two runs: 1 to 9 from 00:30, then 10 to 59 from 07:30.
        // Index 18 is eight steps after 07:30, so 10:10. An index past the end gives an empty
        // text.
        const KaiJiangTime t = table(LotteryKind::ChongQing);
        QCOMPARE(t.Text(1), QStringLiteral("00:30:00"));
        QCOMPARE(t.Text(9), QStringLiteral("03:10:00"));
        QCOMPARE(t.Text(10), QStringLiteral("07:30:00"));
        QCOMPARE(t.Text(18), QStringLiteral("10:10:00"));
        QCOMPARE(t.Text(59), QStringLiteral("23:50:00"));
        QCOMPARE(t.Text(60), QString());
    }

    void hanoiTableKeepsOlderEntries()
    {
        KaiJiangTime t = table(LotteryKind::ChongQing);
        // Hanoi times replace the Chongqing ones already there: index 1 moves from 00:30 to 00:05.
        // Steps are 5 minutes, so 287 falls at 23:55 and 288 wraps to 00:00:00, not 24:00:00.
        InitKaiJiangTime(t, LotteryKind::HaNei);
        QCOMPARE(t.Text(1), QStringLiteral("00:05:00"));
        QCOMPARE(t.Text(287), QStringLiteral("23:55:00"));
        QCOMPARE(t.Text(288), QStringLiteral("00:00:00"));
        // the minute lottery writes nothing
        InitKaiJiangTime(t, LotteryKind::TengXun);
        // Index 12 is still 12 times 5 minutes, the Hanoi value.
        QCOMPARE(t.Text(12), QStringLiteral("01:00:00"));
    }

    void nextQiHao_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("newest");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("next");
        const int cq = int(LotteryKind::ChongQing), hn = int(LotteryKind::HaNei);
        QTest::newRow("cq plus one") << cq << "261214017" << "2026-12-14 10:01:00" << "261214018";
        // The index is raised as a number and padded again; changing the last digit alone would
        // not turn 009 into 010.
        QTest::newRow("cq carries into the tens") << cq << "261214009" << "2026-12-14 03:11:00" << "261214010";
        // After 059 the new date depends on the clock: late in the evening it is tomorrow, past
        // midnight already today. This row and the next reach the same id from either side of
        // midnight.
        QTest::newRow("cq after 059 at 23h is tomorrow") << cq << "261214059" << "2026-12-14 23:51:00" << "261215001";
        QTest::newRow("cq after 059 past midnight is today") << cq << "261214059" << "2026-12-15 00:10:00" << "261215001";
        QTest::newRow("cq malformed") << cq << "26121405x" << "2026-12-14 10:00:00" << "";
        QTest::newRow("hn plus one on today's date") << hn << "2612140287" << "2026-12-14 23:56:00" << "2612140288";
        // Draw 0288 falls at midnight itself, so just afterwards the new day is today, while at
        // 05:00 in the next row it is still tomorrow.
        QTest::newRow("hn after 0288 at midnight is today") << hn << "2612140288" << "2026-12-15 00:01:00" << "2612150001";
        QTest::newRow("hn after 0288 later is tomorrow") << hn << "2612140288" << "2026-12-14 05:00:00" << "2612150001";
        QTest::newRow("hn malformed") << hn << "261214028" << "2026-12-14 10:00:00" << "";
    }
    void nextQiHao()
    {
        QFETCH(int, kind);
        QFETCH(QString, newest);
        QFETCH(QString, now);
        QFETCH(QString, next);
        const QDateTime t = at(now.toLatin1().constData());
        QCOMPARE(LotteryKind(kind) == LotteryKind::ChongQing ? NextQiHaoCQ(newest, t) : NextQiHaoHN(newest, t), next);
    }

    void tick_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("gridNewest");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("label");  // "-" : label kept
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("nextAfter");
        // tick() casts these numbers back to LotteryKind, so they must equal the enum's values.
        const int cq = 0, tx = 1, hn = 2;
        const int none = int(TickAction::None), load = int(TickAction::LoadList), fetch = int(TickAction::FetchNewest);

        // Index 018 is due at 10:10:00, so five minutes remain at 10:05:00.
        QTest::newRow("cq countdown") << cq << "261214018" << "261214017" << "2026-12-14 10:05:00"
                                      << "第261214018期:00:05:00" << none << 0 << "261214018";
        // For 50 seconds after the due time a second countdown runs and nothing is fetched: 20
        // seconds past leaves 30, and 49 seconds past leaves 1.
        QTest::newRow("cq grace") << cq << "261214018" << "261214017" << "2026-12-14 10:10:20"
                                  << "开奖倒计时:00:00:30" << none << 0 << "261214018";
        QTest::newRow("cq grace last second") << cq << "261214018" << "261214017" << "2026-12-14 10:10:49"
                                              << "开奖倒计时:00:00:01" << none << 0 << "261214018";
        QTest::newRow("cq fetch from 10:10:50") << cq << "261214018" << "261214017" << "2026-12-14 10:10:50"
                                                << "正在获取第018期开奖号..." << fetch << 0 << "261214018";
        // Index 019 is due by now, yet the tick stays with 018: time alone does not move on to the
        // next id.
        QTest::newRow("cq fetch later") << cq << "261214018" << "261214017" << "2026-12-14 10:30:00"
                                        << "正在获取第018期开奖号..." << fetch << 0 << "261214018";
        // Without a next id the Chongqing tick asks for the whole list; the Hanoi tick in the last
        // row does nothing.
        QTest::newRow("cq empty loads the list") << cq << "" << "" << "2026-12-14 10:05:00" << "-" << load << 0 << "";
        // after 059 the next id is tomorrow's 001, whose time today has passed
        QTest::newRow("cq after 059 before midnight") << cq << "261215001" << "261214059" << "2026-12-14 23:52:00"
                                                      << "正在获取第001期开奖号..." << fetch << 0 << "261215001";
        QTest::newRow("cq after 059 after midnight") << cq << "261215001" << "261214059" << "2026-12-15 00:10:00"
                                                     << "第261215001期:00:20:00" << none << 0 << "261215001";
        // No index 060 exists, so the tick itself replaces the id with 001 of the current day and
        // returns it in nextAfter.
        QTest::newRow("cq index 060 rolls over") << cq << "261214060" << "261214059" << "2026-12-15 00:10:00"
                                                 << "第261215001期:00:20:00" << none << 0 << "261215001";

        // At 00:00:30 the current draw is still 1440 of the day before. The grid ends at 1439, so
        // it is fetched before any countdown to 0001.
        QTest::newRow("tx midnight waits for 1440") << tx << "x" << "1439" << "2026-12-15 00:00:30"
                                                    << "-" << fetch << 3000 << "";
        QTest::newRow("tx midnight after 1440") << tx << "" << "1440" << "2026-12-15 00:00:30"
                                                << "第0001期:00:00:30" << none << 1000 << "";
        // Draw 0720 is missing from the grid in this row and the next, but one second past the
        // minute the tick still counts down to 0721. At three seconds it fetches.
        QTest::newRow("tx 12:00:01 countdown") << tx << "" << "0719" << "2026-12-14 12:00:01"
                                               << "第0721期:00:00:59" << none << 1000 << "";
        QTest::newRow("tx 12:00:03 fetches") << tx << "" << "0719" << "2026-12-14 12:00:03"
                                             << "-" << fetch << 3000 << "";
        QTest::newRow("tx empty grid fetches") << tx << "" << "" << "2026-12-14 12:00:03" << "-" << fetch << 0 << "";

        // The timetable holds 00:00:00 for 0288, which must be read as the end of the day. Taken
        // as this morning it would be long past, and no 4:50 would remain.
        QTest::newRow("hn after 0287") << hn << "2612140288" << "2612140287" << "2026-12-14 23:55:10"
                                       << "第2612140288期:00:04:50" << none << 0 << "2612140288";
        // One second past due is enough to fetch: Hanoi has no grace countdown like Chongqing's.
        QTest::newRow("hn 0288 due at midnight") << hn << "2612140288" << "2612140287" << "2026-12-15 00:00:01"
                                                 << "正在获取开奖号..." << fetch << 0 << "2612140288";
        QTest::newRow("hn after 0288") << hn << "2612150001" << "2612140288" << "2026-12-15 00:00:40"
                                       << "第2612150001期:00:04:20" << none << 0 << "2612150001";
        QTest::newRow("hn malformed keeps label") << hn << "" << "" << "2026-12-15 00:00:40" << "-" << none << 0 << "";
    }
    void tick()
    {
        QFETCH(int, kind);
        QFETCH(QString, next);
        QFETCH(QString, gridNewest);
        QFETCH(QString, now);
        QFETCH(QString, label);
        QFETCH(int, action);
        QFETCH(int, interval);
        QFETCH(QString, nextAfter);
        const LotteryKind k = LotteryKind(kind);
        const TickResult r = DrawTick(k, next, gridNewest, table(k), at(now.toLatin1().constData()));
        // A "-" in the table means the tick must leave the label alone; its text is then not
        // compared.
        QCOMPARE(r.labelChanged, label != u"-");
        if (r.labelChanged)
            QCOMPARE(r.label, label);
        QCOMPARE(int(r.action), action);
        QCOMPARE(r.intervalMs, interval);
        QCOMPARE(r.nextQiHao, nextAfter);
    }

    void txCurrentIndex()
    {
        // The index is the count of whole minutes since midnight, except that minute 0 counts as
        // 1440, the last draw of the previous day. Seconds are dropped, so 12:00:03 gives 720.
        QCOMPARE(TxCurrentIndex(at("2026-12-15 00:00:30")), 1440);
        QCOMPARE(TxCurrentIndex(at("2026-12-15 00:01:00")), 1);
        QCOMPARE(TxCurrentIndex(at("2026-12-15 12:00:03")), 720);
    }

    void clockOffsetAndFixed()
    {
        Clock c;
        const QDateTime fixed = at("2026-12-14 10:05:00");
        c.SetFixed(fixed);
        QCOMPARE(c.Now(), fixed);
        c.ClearFixed();
        c.SetOffsetMs(3600 * 1000);
        // The system time is read just before c.Now(), so the difference is the hour's offset plus
        // a tiny delay. The ten seconds either way absorb a slow machine.
        const qint64 diff = QDateTime::currentDateTime().msecsTo(c.Now());
        QVERIFY(diff > 3590 * 1000 && diff < 3610 * 1000);
    }
};

QTEST_APPLESS_MAIN(TestLotterySchedule)
#include "test_lottery_schedule.moc"
