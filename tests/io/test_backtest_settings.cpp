// What a backtest window remembers per generation window: values it saved come
// back; values its boxes would not take give way to the defaults.

#include "io/platform/backtest_settings.h"

#include "io/platform/data_paths.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Each test stores values under window names such as "3" or "5" and reads them back through Load.
// Since init clears the settings before each data row too, a value planted for one row cannot
// reach the next.
class TestBacktestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        DataPaths::UseSettingsFile();
        // setPath acts only on QSettings objects made after it, so it stands here, before a test
        // constructs one; ini files of user scope then go under m_dir.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    void init() { QSettings().clear(); }

    void savedComeBackPerWindow()
    {
        QCOMPARE(BacktestSettings::Load("3").periods, Backtest::kDefaultPeriods);
        BacktestSettings::Save("3", {250, 1.5, 980});
        const BacktestSettings::Values three = BacktestSettings::Load("3");
        QCOMPARE(three.periods, 250);
        QCOMPARE(three.ticketCost, 1.5);
        QCOMPARE(three.prizePerHit, 980.0);
        // Nothing was saved for "group", so it must still read the defaults although "3" now holds
        // 250, 1.5 and 980.
        const BacktestSettings::Values group = BacktestSettings::Load("group");
        QCOMPARE(group.periods, Backtest::kDefaultPeriods);
        QCOMPARE(group.ticketCost, 2.0);
        QCOMPARE(group.prizePerHit, 0.0);
    }

    void unusableGiveWay_data()
    {
        QTest::addColumn<QVariant>("periods");
        QTest::addColumn<QVariant>("money");  // stored as cost and as prize
        QTest::newRow("too few periods, negative") << QVariant(5) << QVariant(-2.0);
        QTest::newRow("too many periods, not a number") << QVariant(5001) << QVariant("nan");
        QTest::newRow("text") << QVariant("abc") << QVariant("2 元");
        QTest::newRow("infinite") << QVariant(1e12) << QVariant("inf");
        QTest::newRow("beyond the prize box") << QVariant("") << QVariant(2e9);
    }
    void unusableGiveWay()
    {
        QFETCH(QVariant, periods);
        QFETCH(QVariant, money);
        {
            // The keys carry the window name, as backtest/5/periods. The block destroys the
            // writing object, which flushes its values, before Load reads them.
            QSettings s;
            s.setValue("backtest/5/periods", periods);
            s.setValue("backtest/5/cost", money);
            s.setValue("backtest/5/prize", money);
        }
        const BacktestSettings::Values v = BacktestSettings::Load("5");
        QCOMPARE(v.periods, Backtest::kDefaultPeriods);
        QCOMPARE(v.ticketCost, 2.0);
        QCOMPARE(v.prizePerHit, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestBacktestSettings)
#include "test_backtest_settings.moc"
