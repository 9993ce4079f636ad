// The chance baseline: the exact tails of random play's hits and the sentence
// that judges a run by them. (Per-period chances are checked through the backtest.)

#include "core/generation/chance.h"

#include <QtTest>
#include <cmath>

class TestChance : public QObject
{
    Q_OBJECT

private slots:
    // Two-star periods worked by hand (counts of 100 numbers).
    void tails_data()
    {
        QTest::addColumn<QList<double>>("chances");
        QTest::addColumn<int>("hits");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        // 10 and 20 numbers: P(0) = .9·.8 = .72, P(1) = .1·.8 + .9·.2 = .26, P(2) = .1·.2 = .02.
        const QList<double> two{0.1, 0.2};
        QTest::newRow("10+20, none") << two << 0 << 1.0 << 0.72;
        QTest::newRow("10+20, one") << two << 1 << 0.28 << 0.98;
        QTest::newRow("10+20, both") << two << 2 << 0.02 << 1.0;
        // 50 numbers three times: binomial(3, ½), 1 3 3 1 eighths.
        const QList<double> halves{0.5, 0.5, 0.5};
        QTest::newRow("50 x3, two") << halves << 2 << 0.5 << 0.875;
        QTest::newRow("50 x3, three") << halves << 3 << 0.125 << 1.0;
        // 1, 1 and 98 numbers all hit: .01·.01·.98.
        QTest::newRow("1+1+98, all") << QList<double>{0.01, 0.01, 0.98} << 3 << 0.000098 << 1.0;
        // All 100 numbers kept: that period always hits. P(X ≤ 1) = P(second misses) = .7.
        QTest::newRow("100+30, one") << QList<double>{1.0, 0.3} << 1 << 1.0 << 0.7;
        // Nothing kept: nothing can hit, nothing is expected.
        QTest::newRow("0+0, none") << QList<double>{0.0, 0.0} << 0 << 1.0 << 1.0;
    }
    void tails()
    {
        QFETCH(QList<double>, chances);
        QFETCH(int, hits);
        QFETCH(double, upper);
        QFETCH(double, lower);
        const Chance::Baseline b = Chance::Compare(chances, hits);
        QCOMPARE(b.periods, chances.size());
        QCOMPARE(b.hits, hits);
        double sum = 0;
        for (double p : chances)
            sum += p;
        QCOMPARE(b.expected, sum);
        QCOMPARE(b.ratio, sum > 0 ? hits / sum : 0.0);
        QVERIFY2(std::abs(b.upper - upper) < 1e-12, qPrintable(QString::number(b.upper, 'g', 17)));
        QVERIFY2(std::abs(b.lower - lower) < 1e-12, qPrintable(QString::number(b.lower, 'g', 17)));
    }

    // 5000 periods around p = 0.3: the exact tail agrees with the normal
    // approximation (continuity-corrected) as far as that approximation goes,
    // and a tail far beyond its reach is still a positive number.
    void longRunAgainstNormal()
    {
        QList<double> chances;
        double mean = 0, variance = 0;
        for (int i = 0; i < 5000; ++i) {
            const double p = 0.2 + 0.05 * (i % 5);
            chances << p;
            mean += p;
            variance += p * (1 - p);
        }
        const double sd = std::sqrt(variance);
        for (int z = -3; z <= 3; ++z) {
            const int k = static_cast<int>(std::ceil(mean + z * sd));
            const Chance::Baseline b = Chance::Compare(chances, k);
            const double normal = 0.5 * std::erfc((k - 0.5 - mean) / sd / std::sqrt(2.0));
            QVERIFY2(std::abs(b.upper - normal) < 0.002, qPrintable(QStringLiteral("z %1: %2 vs %3").arg(z).arg(b.upper).arg(normal)));
            if (normal < 0.05)
                QVERIFY2(std::abs(b.upper - normal) < 0.1 * normal, qPrintable(QString::number(z)));
            // The tails overlap in P(X = k) only.
            QVERIFY(b.upper + b.lower >= 1 - 1e-9);
        }
        // Thirty standard deviations out: 1 − the lower tail would give 0.
        const Chance::Baseline far = Chance::Compare(chances, static_cast<int>(mean + 30 * sd));
        QVERIFY(far.upper > 0);
        QVERIFY(far.upper < 1e-100);
        QCOMPARE(far.lower, 1.0);
        QCOMPARE(Chance::Judge(far), Chance::Verdict::Better);
    }

    void sentences_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("hits");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("same") << "测试期" << 100 << 31 << 29.6 << 0.39 << 0.7 << "测试期命中 31 期，同注数随机选号期望 29.6 期（p = 0.39）：与随机选号无显著差别。";
        QTest::newRow("better") << "回测期" << 100 << 45 << 29.6 << 0.0032 << 0.999
                                << "回测期命中 45 期，同注数随机选号期望 29.6 期（p = 0.0032）：明显好于随机选号。";
        QTest::newRow("far better") << "训练期" << 300 << 90 << 3.456 << 1e-40 << 1.0
                                    << "训练期命中 90 期，同注数随机选号期望 3.46 期（p < 0.0001）：明显好于随机选号。";
        // Too few hits is judged by the other tail, and says so.
        QTest::newRow("worse") << "回测期" << 100 << 12 << 29.6 << 0.99999 << 0.00042
                               << "回测期命中 12 期，同注数随机选号期望 29.6 期（中得这么少的 p = 0.00042）：明显不如随机选号。";
        // Five-star: a little expected is not written as nothing.
        QTest::newRow("five-star") << "回测期" << 100 << 0 << 0.0321 << 1.0 << 0.968
                                   << "回测期命中 0 期，同注数随机选号期望 0.032 期（p = 1）：与随机选号无显著差别。";
        QTest::newRow("no periods") << "回测期" << 0 << 0 << 0.0 << 1.0 << 1.0 << "";
    }
    void sentences()
    {
        QFETCH(QString, subject);
        QFETCH(int, periods);
        QFETCH(int, hits);
        QFETCH(double, expected);
        QFETCH(double, upper);
        QFETCH(double, lower);
        QFETCH(QString, sentence);
        Chance::Baseline b;
        b.periods = periods;
        b.hits = hits;
        b.expected = expected;
        b.upper = upper;
        b.lower = lower;
        QCOMPARE(Chance::Sentence(subject, b), sentence);
    }
};

QTEST_GUILESS_MAIN(TestChance)
#include "test_chance.moc"
