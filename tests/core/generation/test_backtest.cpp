// The scheme backtest over a small fixed history whose hits and runs are worked
// out by hand.

#include "core/generation/backtest.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/slot_rules.h"

#include <QJsonDocument>
#include <QtTest>
#include <numeric>

namespace {

// Newest first. Cut to 百十个: 321 789 789 999 123 000.
const QList<Backtest::Draw> kDraws{{"261213059", "00321"}, {"261213058", "11789"}, {"261213057", "22789"},
                                   {"261213056", "33999"}, {"261213055", "44123"}, {"261213054", "55000"}};

std::unique_ptr<Generation::Engine> engineOf(const QString &key, const QByteArray &json)
{
    auto e = Generation::MakeEngine(key);
    const QString problem = e->Load(QJsonDocument::fromJson("{" + json + "}").object());
    if (!problem.isEmpty())
        qFatal("bad fixture %s: %s", json.constData(), qPrintable(problem));
    return e;
}

// "H" / "M" per row, oldest first.
QString hitsOf(const Backtest::Result &r)
{
    QString s;
    for (const Backtest::Row &row : r.rows)
        s += row.hit ? u'H' : u'M';
    return s;
}

}  // namespace

class TestBacktest : public QObject
{
    Q_OBJECT

private slots:
    void schemes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QString>("hits");
        QTest::addColumn<QList<int>>("counts");  // 注数 per period, oldest first
        QTest::addColumn<int>("longestHit");
        QTest::addColumn<int>("longestMiss");
        QTest::addColumn<int>("currentMiss");
        QTest::addColumn<QString>("since");

        // Base set only: nothing to re-derive; the draws whole.
        QTest::newRow("five base set") << "5" << QByteArray(R"j("base_set": "44123 33999")j") << "HHMMM"
                                       << QList<int>(5, 2) << 2 << 3 << 3 << "261213057";
        // Group form: 00321 is 123.
        QTest::newRow("group base set") << "group" << QByteArray(R"j("base_set": "123")j") << "HMMMH"
                                        << QList<int>(5, 1) << 1 << 3 << 0 << "";
        // 杀最近开出号 as saved ("999"): the period of 33999 misses.
        QTest::newRow("three recent as written")
            << "3" << QByteArray(R"j("recent_numbers": "999")j") << "HMHHH" << QList<int>(5, 999) << 3 << 1 << 0 << "";
        // Loaded from the one draw before each period: only 11789 after 22789 misses.
        // Had a later draw leaked in, 22789 (followed by 11789) would miss as well.
        QTest::newRow("three recent re-derived")
            << "3"
            << QByteArray(R"j("recent_numbers": "999", "recent_numbers_from": {"periods": 1, "positions": "345"})j")
            << "HHHMH" << QList<int>(5, 999) << 3 << 1 << 0 << "";
        // 直落3码 against NewJiangHao, which is the draw before each period, never
        // the saved "999".
        QTest::newRow("three direct fall") << "3" << QByteArray(R"j("direct_fall": "3", "new_draw": "999")j") << "HHHMH"
                                           << QList<int>(5, 999) << 3 << 1 << 0 << "";
        // The window's positions: 万千百 of the draws (003 117 227 339 441, before 550).
        QTest::newRow("three positions") << "3" << QByteArray(R"j("direct_fall": "3", "positions": "123")j") << "HHHHH"
                                         << QList<int>(5, 999) << 5 << 0 << 0 << "";
        // Two loaded periods at 十个: 21 89 89 99 23 00; the oldest period has one
        // draw before it, the newest two that agree (89 89).
        QTest::newRow("two recent two periods")
            << "2" << QByteArray(R"j("recent_numbers_from": {"periods": 2, "positions": "45"})j") << "HHHMH"
            << QList<int>{99, 98, 98, 98, 99} << 3 << 1 << 0 << "";
    }
    void schemes()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, scheme);
        QFETCH(QString, hits);
        QFETCH(QList<int>, counts);
        QFETCH(int, longestHit);
        QFETCH(int, longestMiss);
        QFETCH(int, currentMiss);
        QFETCH(QString, since);
        const auto engine = engineOf(key, scheme);
        const QJsonObject before = engine->Save();
        Backtest::Options o;
        o.periods = 5;
        o.prizePerHit = 1000;
        for (int threads : {1, 2}) {
            o.threads = threads;
            const Backtest::Result r = Backtest::Run(*engine, kDraws, o, nullptr);
            QCOMPARE(r.refusal, QString());
            QCOMPARE(r.Periods(), 5);
            QVERIFY(!r.shortOfDraws);
            QCOMPARE(hitsOf(r), hits);
            QCOMPARE(r.rows.first().period, QString("261213055"));
            QCOMPARE(r.rows.last().draw, QString("00321"));
            QList<int> got;
            for (const Backtest::Row &row : r.rows)
                got << row.count;
            QCOMPARE(got, counts);
            const int sum = std::accumulate(counts.begin(), counts.end(), 0);
            QCOMPARE(r.hits, static_cast<int>(hits.count(u'H')));
            QCOMPARE(r.hitRate, r.hits / 5.0);
            QCOMPARE(r.longestHit, longestHit);
            QCOMPARE(r.longestMiss, longestMiss);
            QCOMPARE(r.currentMiss, currentMiss);
            QCOMPARE(r.currentMissSince, since);
            QCOMPARE(r.averageCount, sum / 5.0);
            QCOMPARE(r.largestCount, *std::max_element(counts.begin(), counts.end()));
            QCOMPARE(r.totalCost, sum * 2.0);
            QCOMPARE(r.totalPrize, r.hits * 1000.0);
            QCOMPARE(r.balance, r.totalPrize - r.totalCost);
            QCOMPARE(r.rows.last().balance, r.balance);
            // Said only where a slot in force reads the history and the scheme records no fill.
            QCOMPARE(r.replayedAsWritten, !scheme.contains("_from") && !scheme.contains("positions") &&
                                              (scheme.contains("recent_numbers") || scheme.contains("direct_fall")));
        }
        // The engine handed in is not changed.
        QCOMPARE(engine->Save(), before);
    }

    // What stops a run, and a run over fewer draws than asked.
    void limits()
    {
        const auto engine = engineOf("3", R"j("spans": "0")j");
        Backtest::Options o;
        o.periods = 100;
        Backtest::Result r = Backtest::Run(*engine, kDraws, o, nullptr);
        QVERIFY(r.shortOfDraws);
        QCOMPARE(r.Periods(), 5);  // the oldest stored draw has none before it
        QCOMPARE(Backtest::ShortOfDrawsMessage(r.requested, r.Periods()),
                 QString("已存开奖数据不足100期，仅回测了5期。更早的开奖可从【奖号】菜单下载，"
                         "或从【文件】->>【导入开奖数据…】导入。"));

        QVERIFY(!Backtest::Run(*engine, kDraws.mid(0, 1), o, nullptr).refusal.isEmpty());
        QVERIFY(!Backtest::Run(*engine, {}, o, nullptr).refusal.isEmpty());

        const auto refused = engineOf("4", R"j("pairs": "1,23")j");
        r = Backtest::Run(*refused, kDraws, o, nullptr);
        QCOMPARE(r.refusal, SlotRules::PairFieldMessage());
        QVERIFY(r.rows.isEmpty());

        // A window may hold positions that cannot give its width; no draw can be cut to them.
        r = Backtest::Run(*engineOf("3", R"j("positions": "45")j"), kDraws, o, nullptr);
        QCOMPARE(r.refusal, QString("位数与做号窗口不符，回测未进行：位数须为3个位数才合三星做号（如“345”），不能是“45”。"));
        QCOMPARE(r.unfit.key, QString("positions"));
        QVERIFY(r.rows.isEmpty());

        // 五星号 needed and not there.
        r = Backtest::Run(*engineOf("5", R"j("shapes": "豹子")j"), kDraws, o, nullptr);
        QVERIFY(r.lookupUnreadable);
        QVERIFY(!r.refusal.isEmpty());

        const std::atomic_bool cancel{true};
        int reported = 0;
        r = Backtest::Run(
            *engine, kDraws, o, nullptr, [&](int, int) { ++reported; }, &cancel);
        QVERIFY(r.cancelled);
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(reported, 0);

        // Progress reaches the total (one thread: the checks run on this one).
        o.threads = 1;
        int last = 0;
        std::atomic_int calls{0};
        r = Backtest::Run(*engineOf("3", R"j("direct_fall": "1")j"), kDraws, o, nullptr, [&](int done, int total) {
            ++calls;
            QCOMPARE(total, 5);
            last = std::max(last, done);
        });
        QCOMPARE(last, 5);
        QVERIFY(calls.load() >= 1);
    }

    // Beside each run, random play of the same counts: per period its chance,
    // over the run its expected hits, tails and balance.
    void chanceBaseline_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<double>("chance");  // every period's
        QTest::newRow("two") << "2" << QByteArray(R"j("spans": "0")j") << 0.9;
        QTest::newRow("three") << "3" << QByteArray(R"j("spans": "0")j") << 0.99;
        QTest::newRow("five") << "5" << QByteArray(R"j("base_set": "44123 33999")j") << 0.00002;
        // Group numbers weigh their straight forms: 组三 3, 组六 6 of 1 000.
        QTest::newRow("group six") << "group" << QByteArray(R"j("base_set": "123")j") << 0.006;
        QTest::newRow("group three and six") << "group" << QByteArray(R"j("base_set": "112 123")j") << 0.009;
    }
    void chanceBaseline()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, scheme);
        QFETCH(double, chance);
        Backtest::Options o;
        o.periods = 5;
        o.ticketCost = 2;
        o.prizePerHit = 1000;
        Backtest::Result r = Backtest::Run(*engineOf(key, scheme), kDraws, o, nullptr);
        QCOMPARE(r.Periods(), 5);
        QList<double> chances;
        for (const Backtest::Row &row : r.rows) {
            QCOMPARE(row.chance, chance);
            chances << row.chance;
        }
        const Chance::Baseline b = Chance::Compare(chances, r.hits);
        QCOMPARE(r.chance.expected, b.expected);
        QCOMPARE(r.chance.upper, b.upper);
        QCOMPARE(r.chance.lower, b.lower);
        QCOMPARE(r.expectedBalance, 5 * chance * 1000 - r.totalCost);
        // Priced again, the expected balance follows.
        Backtest::Reprice(r, 1, 0);
        QCOMPARE(r.expectedBalance, -r.totalCost);
        QCOMPARE(Backtest::ChanceSentence(r, "测试期"), Chance::Sentence("测试期", b));
    }

    // Per row, the slots the draw failed and those without which it would have
    // been kept: 个位 1 or 9 killed (P) and span 0 killed (S). 999 fails both;
    // with tolerance 0 neither alone keeps it out, with 0 and 1 the one left
    // would have been tolerated. Rows oldest first: 123 999 789 789 321.
    void slotsThatKilledTheDraw_data()
    {
        QTest::addColumn<QByteArray>("tolerance");
        QTest::addColumn<QStringList>("failed");
        QTest::addColumn<QStringList>("decisive");
        QTest::newRow("tolerance 0") << QByteArray("0") << QStringList{"", "PS", "P", "P", "P"}
                                     << QStringList{"", "", "P", "P", "P"};
        QTest::newRow("tolerance 0 1") << QByteArray("01") << QStringList{"", "PS", "P", "P", "P"}
                                       << QStringList{"", "PS", "", "", ""};
    }
    void slotsThatKilledTheDraw()
    {
        QFETCH(QByteArray, tolerance);
        QFETCH(QStringList, failed);
        QFETCH(QStringList, decisive);
        QByteArray scheme = "\"kill_position\": [\"\", \"\", \"19\"], \"spans\": \"0\", \"tolerance\": \"";
        scheme += tolerance + '"';
        const auto e = engineOf("3", scheme);
        Backtest::Options o;
        o.periods = 5;
        const Backtest::Result r = Backtest::Run(*e, kDraws, o, nullptr);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        auto letters = [](const Generation::SlotSet &s) {
            QString l;
            if (s[SlotRules::ShaDingWei])
                l += u'P';
            if (s[SlotRules::ShaKuaDu])
                l += u'S';
            return l;
        };
        QStringList gotFailed, gotDecisive;
        for (const Backtest::Row &row : r.rows) {
            gotFailed << letters(row.drawFailed);
            gotDecisive << letters(row.decisive);
        }
        QCOMPARE(gotFailed, failed);
        QCOMPARE(gotDecisive, decisive);
    }

    // Each slot in force over the five periods (123 999 789 789 321): 个位 1 and 9
    // kill a fifth of the numbers and miss four draws, three of them alone; span 0
    // kills 10 of 1000 and misses 999. A base set of every number kills nothing,
    // so nothing is expected of it.
    void slotTable()
    {
        QStringList all;
        for (int n = 0; n < 1000; ++n)
            all << QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
        const QByteArray scheme = "\"kill_position\": [\"\", \"\", \"19\"], \"spans\": \"0\", \"base_set\": \"" +
                                  all.join(u' ').toLatin1() + '"';
        const auto e = engineOf("3", scheme);
        Backtest::Options o;
        o.periods = 5;
        o.slotRecords = true;
        const Backtest::Result r = Backtest::Run(*e, kDraws, o, nullptr);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        const QList<QStringList> table = Backtest::SlotTable(r, *e);
        QCOMPARE(table.size(), 4);
        QCOMPARE(table[0], (QStringList{"条件", "在用期数", "误杀期数", "独杀期数", "平均杀号比例", "随机误杀期望", "误杀比"}));
        QCOMPARE(table[1], (QStringList{"基本大底", "5", "0", "0", "0.0%", "0.00", "—"}));
        QCOMPARE(table[2], (QStringList{"杀定位", "5", "4", "3", "20.0%", "1.00", "4.00"}));
        QCOMPARE(table[3], (QStringList{"杀跨度", "5", "1", "0", "1.0%", "0.05", "20.00"}));
    }

    void csv()
    {
        Backtest::Options o;
        o.periods = 2;
        const auto r = Backtest::Run(*engineOf("2", R"j("spans": "0")j"), kDraws, o, nullptr);
        // 00321 would lose its zeros in a spreadsheet: the 开奖号 column is written as text.
        QCOMPARE(Backtest::CsvText(r),
                 QString("期号,开奖号,注数,中/挂,随机命中概率\r\n261213058,=\"11789\",90,中,0.9\r\n"
                         "261213059,=\"00321\",90,中,0.9\r\n"));
        QCOMPARE(Backtest::ChanceText(0.00002), QString("0.00002"));
        QCOMPARE(Backtest::ChanceText(1), QString("1"));
        QCOMPARE(Backtest::ChanceText(0), QString("0"));
    }

    // A scheme's history keys survive a save and load; schemes without them load as before.
    void historyKeys()
    {
        const auto e =
            engineOf("group", R"j("positions": "135", "recent_numbers_from": {"periods": 30, "positions": "345"})j");
        QCOMPARE(e->Save().value("positions").toString(), QString("135"));
        QCOMPARE(e->History().recentPeriods, 30);
        auto again = Generation::MakeEngine("group");
        QCOMPARE(again->Load(e->Save()), QString());
        QVERIFY(again->History() == e->History());
        for (const char *bad : {R"j("positions": "54")j", R"j("positions": 3)j",
                                R"j("recent_numbers_from": {"periods": 0, "positions": "345"})j",
                                R"j("recent_numbers_from": {"periods": 3})j", R"j("recent_numbers_from": {})j",
                                R"j("recent_numbers_from": {"periods": 3, "positions": "345", "x": 1})j"}) {
            auto bad3 = Generation::MakeEngine("3");
            QVERIFY2(!bad3->Load(QJsonDocument::fromJson(QByteArray("{") + bad + "}").object()).isEmpty(), bad);
        }
    }
};

QTEST_GUILESS_MAIN(TestBacktest)
#include "test_backtest.moc"
