// Rolling walk-forward: a planted pattern is found fold after fold and beats
// chance on draws no search saw; on random draws the record stays at chance
// however good each training span looks; each fold is the single search on the
// draws cut just before it; stopping keeps the folds done.

#include "core/generation/kit/engine.h"
#include "core/generation/rolling.h"
#include "support/synthetic_history.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Sets only the four figures the tests vary. search.testPeriods stays at its default here; the
// fold comparison below sets it itself on a copy of these search options.
Rolling::Options folds(int periods, int fold, int train, double rate)
{
    Rolling::Options o;
    o.periods = periods;
    o.foldPeriods = fold;
    o.search.trainPeriods = train;
    o.search.minHitRate = rate;
    return o;
}

}  // namespace

class TestRolling : public QObject
{
    Q_OBJECT

private slots:
    void plantedPatternBeatsChanceOutOfSample()
    {
        // Draws are newest first, so index 0 is the latest period. The run needs 300 tested
        // periods plus 200 training periods before the oldest of them, 500 of the 520 draws.
        const auto draws = SyntheticHistory(520, 7, PlantedBaiShi);
        const auto engine = Generation::MakeEngine("3");
        const Rolling::Result r = Rolling::Run(*engine, draws, folds(300, 50, 200, 1.0), nullptr);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        // 300 periods in folds of 50 make six folds, and both records must cover every one of the
        // 300 periods.
        QCOMPARE(r.folds.size(), 6);
        QCOMPARE(r.record.periods, 300);
        QCOMPARE(r.unsearched.periods, 300);
        QVERIFY2(r.record.hitRate >= 0.97, qPrintable(QString::number(r.record.hitRate)));
        // chance.upper is small when chance would seldom reach the record's hits, so this bound
        // asks for far more than a lucky run.
        QVERIFY2(r.record.chance.upper < 1e-6, qPrintable(QString::number(r.record.chance.upper)));
        // The empty scheme keeps every number: it always hits, exactly as chance does.
        QCOMPARE(r.unsearched.hitRate, 1.0);
        QCOMPARE(r.unsearched.averageCount, 1000.0);
        // Killing one digit in each of two places leaves 9 * 9 * 10 = 810 of the 1000 numbers, so
        // the average shows that at least that much was cut in the folds.
        QVERIFY(r.record.averageCount <= 810);
        QVERIFY(Rolling::RecordSentence(r).contains(QStringLiteral("明显好于随机选号")));
        // Periods and folds run oldest to newest, the reverse of the draws: the first tested
        // period is draws[299] and the last is draws[0].
        QCOMPARE(r.periods.size(), 300);
        QCOMPARE(r.periods.first().period, draws[299].period);
        QCOMPARE(r.periods.last().period, draws[0].period);
        QCOMPARE(r.folds.first().firstPeriod, draws[299].period);
        QCOMPARE(r.folds.last().lastPeriod, draws[0].period);
        // Both lists are running totals. The excess is 1 - 0.5 = 0.5, then 0.5 + 0 - 0.25 = 0.25.
        // The band is twice the root of the summed p * (1 - p), here 0.5 * 0.5 + 0.25 * 0.75.
        const Rolling::Excess e = Rolling::ExcessOf({true, false}, {0.5, 0.25});
        QCOMPARE(e.excess, (QList<double>{0.5, 0.25}));
        QCOMPARE(e.band.last(), 2 * std::sqrt(0.25 + 0.1875));
    }

    // Random draws hold nothing: the searched habit stays at chance out of sample.
    void randomDrawsStayAtChance()
    {
        const auto engine = Generation::MakeEngine("3");
        int below = 0, fitted = 0, trained = 0;
        for (unsigned seed = 1; seed <= 20; ++seed) {
            // Each seed gives its own history of 401 draws, enough for 200 tested and 200 training
            // periods.
            const auto draws = SyntheticHistory(401, 100 + seed);
            const Rolling::Result r = Rolling::Run(*engine, draws, folds(200, 50, 200, 0.6), nullptr);
            QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
            below += r.record.chance.upper < 0.05;
            for (const Rolling::Fold &f : r.folds) {
                ++trained;
                fitted += f.train.chance.upper < 0.05;
            }
        }
        // At a 0.05 threshold about one of the 20 seeds falls below by luck alone, so up to three
        // are let through; more would suggest that the search sees the draws it is judged on.
        QVERIFY2(below <= 3, qPrintable(QString::number(below)));
        // Each training span looked better than chance: that was the fit.
        QVERIFY2(fitted >= trained * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(fitted).arg(trained)));
    }

    void eachFoldIsTheSearchOnTheDrawsBeforeIt_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("scheme");
        QTest::newRow("three, 直落 and recent numbers")
            << "3"
            << QByteArray(R"j({"direct_fall": "2", "recent_numbers_from": {"periods": 3, "positions": "345"}})j");
        QTest::newRow("two") << "2" << QByteArray("{}");
    }
    void eachFoldIsTheSearchOnTheDrawsBeforeIt()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, scheme);
        const auto draws = SyntheticHistory(260, 9);
        auto engine = Generation::MakeEngine(key);
        QVERIFY(engine->Load(QJsonDocument::fromJson(scheme).object()).isEmpty());
        // 130 periods in folds of 40: the newest fold is 10 periods.
        const Rolling::Options o = folds(130, 40, 100, 0.7);
        const Rolling::Result r = Rolling::Run(*engine, draws, o, nullptr);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.folds.size(), 4);
        int periods = 0;
        for (int j = 0; j < r.folds.size(); ++j) {
            // The run starts at the oldest period, so the short remainder is the last fold: 40 +
            // 40 + 40 + 10 = 130.
            const int size = j < 3 ? 40 : 10;
            // Drops the draws newer than this fold. For j = 0 the cut starts at 130 - 0 - 40 = 90,
            // so draws 90 to 129 are tested and 130 to 229 train; for j = 3 it starts at 0 and
            // tests ten.
            const QList<Backtest::Draw> cut = draws.mid(130 - periods - size);
            Search::Options single = o.search;
            single.testPeriods = size;
            // With the cut in place the single search's test span is exactly the fold's span, so
            // scheme, hits and average count must be equal, not just close.
            const Search::Result s = Search::Run(*engine, cut, single, nullptr);
            QCOMPARE(r.folds[j].scheme, s.scheme);
            QCOMPARE(r.folds[j].span.hits, s.test.hits);
            QCOMPARE(r.folds[j].span.averageCount, s.test.averageCount);
            QCOMPARE(r.folds[j].firstPeriod, cut[size - 1].period);
            QCOMPARE(r.folds[j].lastPeriod, cut[0].period);
            periods += size;
        }
        QCOMPARE(r.record.periods, 130);
        // The start scheme's own backtest over the same periods.
        Backtest::Options b;
        b.periods = 130;
        // Uses the same engine after all the searches, so this also depends on them leaving its
        // start scheme in place.
        const Backtest::Result plain = Backtest::Run(*engine, draws, b, nullptr);
        QCOMPARE(r.unsearched.hits, plain.hits);
        QCOMPARE(r.unsearched.averageCount, plain.averageCount);
        QCOMPARE(r.unsearched.chance.upper, plain.chance.upper);
    }

    void stoppingKeepsTheFoldsDone()
    {
        const auto draws = SyntheticHistory(320, 4);
        const auto engine = Generation::MakeEngine("3");
        const Rolling::Options o = folds(200, 50, 100, 0.7);
        const Rolling::Result whole = Rolling::Run(*engine, draws, o, nullptr);
        std::atomic_bool cancel{false};
        // The callback raises the flag once two folds are reported done, so the run must end
        // before the third counts: 2 * 50 = 100 periods in both records.
        const Rolling::Progress stopAfterTwo = [&](int done, int, double) {
            if (done == 2)
                cancel = true;
        };
        const Rolling::Result part = Rolling::Run(*engine, draws, o, nullptr, stopAfterTwo, &cancel);
        QVERIFY(part.cancelled);
        QCOMPARE(part.foldsPlanned, 4);
        QCOMPARE(part.folds.size(), 2);
        QCOMPARE(part.record.periods, 100);
        QCOMPARE(part.unsearched.periods, 100);
        // The folds kept are the same ones the full run produced, not merely the same number of
        // them.
        for (int j = 0; j < 2; ++j)
            QCOMPARE(part.folds[j].scheme, whole.folds[j].scheme);
        QVERIFY(Rolling::StoppedMessage(part).contains(QStringLiteral("2 段（共 4 段）")));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("fold");
        QTest::addColumn<int>("train");
        QTest::addColumn<QString>("refusal");
        // 100 + 60 = 160 periods are asked for. The message quotes 149, one less than the 150
        // draws that refusals() supplies, so the two figures must change together.
        QTest::newRow("short of draws") << 100 << 10 << 60
                                        << Rolling::ShortOfDrawsMessage(folds(100, 10, 60, 0.5), 149);
        // 20 + 10 periods would fit in the 150 draws, so only the fold length can cause this
        // refusal.
        QTest::newRow("fold longer than the run")
            << 20 << 30 << 10 << QStringLiteral("每段期数（30期）不能多于检验期数（20期）。");
        QTest::newRow("no periods") << 0 << 10 << 10 << QStringLiteral("检验期数、每段期数和训练期数都至少为1期。");
    }
    void refusals()
    {
        QFETCH(int, periods);
        QFETCH(int, fold);
        QFETCH(int, train);
        QFETCH(QString, refusal);
        const Rolling::Result r = Rolling::Run(*Generation::MakeEngine("3"), SyntheticHistory(150, 1),
                                               folds(periods, fold, train, 0.5), nullptr);
        QCOMPARE(r.refusal, refusal);
        // A refused run carries its message and no folds, so callers can test the refusal first.
        QVERIFY(r.folds.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRolling)
#include "test_rolling.moc"
