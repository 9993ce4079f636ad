// Chart axes in round numbers around the data.

#include "core/model/round_scale.h"

#include <QtTest>

// QtTest runs scales once for each row of scales_data and fetches the columns by name, so the
// names must agree in both.
class TestRoundScale : public QObject
{
    Q_OBJECT

private slots:
    void scales_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("scaledLow");
        QTest::addColumn<double>("scaledHigh");
        QTest::addColumn<double>("step");
        // The low end moves outward to a multiple of the step: 12345 / 2000 is about 6.2, so 7
        // steps give -14000.
        QTest::newRow("a loss") << -12345.0 << 0.0 << -14000.0 << 0.0 << 2000.0;
        QTest::newRow("both sides") << -730.0 << 2480.0 << -1000.0 << 2500.0 << 500.0;
        QTest::newRow("periods") << 0.0 << 79.0 << 0.0 << 80.0 << 10.0;
        QTest::newRow("exact ends") << 0.0 << 100.0 << 0.0 << 100.0 << 20.0;
        QTest::newRow("small") << 0.0 << 3.0 << 0.0 << 3.0 << 0.5;
        // The ends may come swapped. With step 20, 50 / 20 is 2.5, so both ends move out to 3
        // steps.
        QTest::newRow("either order") << 50.0 << -50.0 << -60.0 << 60.0 << 20.0;
        // Nothing to span: one step from the value, never an empty axis.
        QTest::newRow("flat zero") << 0.0 << 0.0 << 0.0 << 0.2 << 0.2;
        // -300 is already a multiple of 50, so the axis runs one step up from it.
        QTest::newRow("flat") << -300.0 << -300.0 << -300.0 << -250.0 << 50.0;
    }
    void scales()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, scaledLow);
        QFETCH(double, scaledHigh);
        QFETCH(double, step);
        const RoundScale::Scale s = RoundScale::Of(low, high);
        QCOMPARE(s.step, step);
        QCOMPARE(s.low + 0.0, scaledLow);  // no −0
        QCOMPARE(s.high + 0.0, scaledHigh);
    }
};

QTEST_GUILESS_MAIN(TestRoundScale)
#include "test_round_scale.moc"
