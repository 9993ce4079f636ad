// cuisun-cli search over a data file with a planted pattern, beside the engine
// the window calls; its bad input and refusals.

#include "core/generation/backtest.h"
#include "core/generation/kit/engine.h"
#include "core/generation/rolling.h"
#include "core/generation/search.h"
#include "io/store/data_store.h"
#include "support/cli_process.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"
#include "support/synthetic_draws.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// The tests share one temporary data directory, filled once in initTestCase and then read by child
// processes through --data-dir. The two tests named after the engine also turn the same numbers
// into Backtest draws and run the engine in this process, so their expected figures come from a
// second run and not from constants.
class TestSearchCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The refusal rows below count 180 usable periods, one fewer than the 181 asked for here. The
    // first search takes 120 + 60 = 180, the whole of them, so a smaller number here would make it
    // fail.
    QStringList m_numbers = SyntheticNumbers(181, 21, PlantedBaiShi);

    // The default scheme names the window and nothing else, so the search starts without any
    // conditions of its own.
    Run search(const QStringList &args, const QByteArray &scheme = R"({"window": "3"})")
    {
        // The options go between the subcommand and the closing "-", so a test lists just the
        // options it varies.
        return cli(QStringList{"--data-dir", m_dir.path(), "search"} + args + QStringList{"-"}, scheme);
    }

private slots:
    // Qt Test runs this slot before the others, and a failure here keeps them from running. The
    // store is a local object, so it is gone before the first child process opens the directory.
    void initTestCase()
    {
        DataStore store;
        QVERIFY(store.Open(m_dir.path()));
        QVERIFY(StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(m_numbers)));
    }

    void findsThePlantedKillsAsTheEngineDoes()
    {
        // These options must stay equal to the ones set on Search::Options further down, or the
        // two runs are no longer the same search.
        const Run r =
            search({"--train", "120", "--test", "60", "--min-hit-rate", "1", "--slots", "kill_position,spans"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QJsonArray rows = o.value("scheme").toObject().value("kill_position").toArray();
        // There is one string per position: the first must hold 7 and the second 3. Using contains
        // leaves room for further digits in the same string.
        QVERIFY(rows.at(0).toString().contains(u'7'));
        QVERIFY(rows.at(1).toString().contains(u'3'));
        QCOMPARE(o.value("changed").toArray().first().toString(), QStringLiteral("kill_position"));

        // StoredDraws puts the newest draw first, and the engine gets the draws in that same
        // order.
        QList<Backtest::Draw> draws;
        for (const KaiJiangRecord &d : StoredDraws(m_numbers))
            draws.append({d.qiHao, d.kaiJiangHao});
        auto engine = Generation::MakeEngine("3");
        Search::Options options;
        options.trainPeriods = 120;
        options.testPeriods = 60;
        options.minHitRate = 1;
        options.slotKeys = QStringList{"kill_position", "spans"};
        const Search::Result e = Search::Run(*engine, draws, options, nullptr);
        QCOMPARE(o.value("scheme").toObject(), e.scheme);
        for (const auto &[key, span] : {std::pair{"train", e.train}, std::pair{"test", e.test}}) {
            const QJsonObject s = o.value(key).toObject();
            QCOMPARE(s.value("periods").toInt(), span.periods);
            QCOMPARE(s.value("hits").toInt(), span.hits);
            QCOMPARE(s.value("hit_rate").toDouble(), span.hitRate);
            QCOMPARE(s.value("average_count").toDouble(), span.averageCount);
            QCOMPARE(s.value("expected_hits").toDouble(), span.chance.expected);
            // The tolerance is relative, so a very small tail probability is still compared
            // closely: for 0.002 the two may differ by 0.00000002.
            QVERIFY(qAbs(s.value("p_value").toDouble() - span.chance.upper) <= 1e-5 * span.chance.upper);
        }
        // Three positions give 1000 numbers. Killing one digit in each of two positions leaves 9 x
        // 9 x 10 = 810, so a higher average would mean that the planted kills were not both
        // applied.
        QVERIFY(o.value("test").toObject().value("average_count").toDouble() <= 810);

        // The found scheme is one the windows load: generate takes it.
        const Run g = cli({"--data-dir", m_dir.path(), "generate", "--json", "-"},
                          QJsonDocument(o.value("scheme").toObject()).toJson());
        QVERIFY2(g.status == 0, qPrintable(g.err));
    }

    // --rolling: the record and the start scheme's own backtest, a row per fold, as the engine gives them.
    void rollingAsTheEngineDoes()
    {
        // 100 training periods and 50 tested ones need 150 of the 180 usable periods.
        const Run r = search({"--rolling", "20", "--periods", "50", "--train", "100", "--min-hit-rate", "1", "--slots",
                              "kill_position"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // QJsonObject returns its keys sorted, so the expected lists here and below are
        // alphabetical. An added or missing key fails the comparison.
        QCOMPARE(o.keys(), (QStringList{"folds", "record", "unsearched"}));

        QList<Backtest::Draw> draws;
        for (const KaiJiangRecord &d : StoredDraws(m_numbers))
            draws.append({d.qiHao, d.kaiJiangHao});
        Rolling::Options options;
        options.foldPeriods = 20;
        options.periods = 50;
        options.search.trainPeriods = 100;
        options.search.minHitRate = 1;
        options.search.slotKeys = QStringList{"kill_position"};
        const Rolling::Result e = Rolling::Run(*Generation::MakeEngine("3"), draws, options, nullptr);
        for (const auto &[key, span] : {std::pair{"record", e.record}, std::pair{"unsearched", e.unsearched}}) {
            const QJsonObject s = o.value(key).toObject();
            QCOMPARE(s.keys(),
                     (QStringList{"average_count", "expected_hits", "hit_rate", "hits", "p_value", "periods"}));
            QCOMPARE(s.value("periods").toInt(), 50);
            QCOMPARE(s.value("hits").toInt(), span.hits);
            QCOMPARE(s.value("average_count").toDouble(), span.averageCount);
            QVERIFY(qAbs(s.value("p_value").toDouble() - span.chance.upper) <= 1e-5 * span.chance.upper);
        }
        const QJsonArray folds = o.value("folds").toArray();
        QCOMPARE(folds.size(), 3);  // 20, 20 and the newest 10
        for (int j = 0; j < folds.size(); ++j) {
            const QJsonObject f = folds[j].toObject();
            QCOMPARE(f.value("first_period").toString(), e.folds[j].firstPeriod);
            QCOMPARE(f.value("last_period").toString(), e.folds[j].lastPeriod);
            QCOMPARE(f.value("scheme").toObject(), e.folds[j].scheme);
            QCOMPARE(f.value("hits").toInt(), e.folds[j].span.hits);
            QCOMPARE(f.value("expected_hits").toDouble(), e.folds[j].span.chance.expected);
            QCOMPARE(f.value("changed").toArray().first().toString(), QStringLiteral("kill_position"));
        }
        // Folds run from oldest to newest, so the last one has to end at the newest stored draw,
        // which is the first in the list.
        QCOMPARE(folds.last().toObject().value("last_period").toString(), StoredDraws(m_numbers).first().qiHao);
    }

    // Keeping all 1000 three-digit numbers at a cost of 1 each would outweigh a prize of 900, so
    // this objective gives the search a reason to drop some. An average below 1000 shows that it
    // did.
    void balance()
    {
        const Run r = search({"--train", "100", "--test", "50", "--objective", "balance", "--cost", "1", "--prize",
                              "900", "--slots", "kill_position"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QVERIFY(o.value("train").toObject().value("average_count").toDouble() < 1000);
    }

    // Status 2 marks arguments that are refused as such, status 1 a well-formed search that the
    // stored draws are too few for. Each row gives just the beginning of the expected message.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::newRow("no spans") << QStringList{"--train", "10"} << 2 << "cuisun-cli: usage: cuisun-cli search";
        QTest::newRow("span of 0") << QStringList{"--train", "0", "--test", "10"} << 2
                                   << "cuisun-cli: --train takes a whole number from 1 to 5000, not \"0\"";
        QTest::newRow("rate over 1") << QStringList{"--train", "10", "--test", "10", "--min-hit-rate", "1.5"} << 2
                                     << "cuisun-cli: --min-hit-rate takes a number from 0 to 1, not \"1.5\"";
        QTest::newRow("balance without prize") << QStringList{"--train", "10", "--test", "10", "--objective", "balance"}
                                               << 2 << "cuisun-cli: --objective balance needs --prize";
        // The prize is present so that the refusal can come from the hit rate alone and not from
        // the missing prize tested in the row above.
        QTest::newRow("rate with balance")
            << QStringList{"--train", "10", "--test",         "10", "--objective", "balance",
                           "--prize", "9",  "--min-hit-rate", "0.5"}
            << 2 << "cuisun-cli: --min-hit-rate goes with";
        QTest::newRow("prize without balance") << QStringList{"--train", "10", "--test", "10", "--prize", "9"} << 2
                                               << "cuisun-cli: --cost and --prize go with --objective balance";
        QTest::newRow("slot the window lacks") << QStringList{"--train", "10", "--test", "10", "--slots", "kill_digits"}
                                               << 2 << "cuisun-cli: 三星做号无法搜索“kill_digits”";
        // 150 + 50 = 200 periods exceed the 180 usable ones. The text comes from the engine's own
        // function, so a change of wording there needs none here.
        QTest::newRow("spans beyond the stored draws")
            << QStringList{"--train", "150", "--test", "50"} << 1 << Search::ShortOfDrawsMessage(150, 50, 180);
        QTest::newRow("rolling without periods") << QStringList{"--train", "10", "--rolling", "5"} << 2
                                                 << "cuisun-cli: --rolling K and --periods P go together";
        QTest::newRow("rolling with a test span")
            << QStringList{"--train", "10", "--test", "10", "--rolling", "5", "--periods", "20"} << 2
            << "cuisun-cli: --test goes with a single search, not --rolling";
        QTest::newRow("fold of 0") << QStringList{"--train", "10", "--rolling", "0", "--periods", "20"} << 2
                                   << "cuisun-cli: --rolling takes a whole number from 1 to 5000, not \"0\"";
        // A fold of 30 cannot fit in 20 periods. By the message a fold as long as the whole run is
        // still accepted.
        QTest::newRow("fold longer than the run")
            << QStringList{"--train", "10", "--rolling", "30", "--periods", "20"} << 2
            << "cuisun-cli: --rolling takes at most the --periods (20), not \"30\"";
        // The two spans again add up to 200 against 180, and they are the values set here for
        // building the message.
        Rolling::Options beyond;
        beyond.periods = 100;
        beyond.search.trainPeriods = 100;
        QTest::newRow("rolling beyond the stored draws")
            << QStringList{"--train", "100", "--rolling", "10", "--periods", "100"} << 1
            << Rolling::ShortOfDrawsMessage(beyond, 180);
        // An option given twice is refused, as a repeated --data-dir is, never taken silently.
        QTest::newRow("train twice") << QStringList{"--train", "10", "--test", "10", "--train", "20"} << 2
                                     << "cuisun-cli: --train given twice";
        QTest::newRow("slots twice") << QStringList{"--train", "10", "--test", "10", "--slots", "spans", "--slots",
                                                    "sums"}
                                     << 2 << "cuisun-cli: --slots given twice";
    }

    // A huge or raw --slots value is named shortened and escaped on one line.
    void longSlotsAreShownShort()
    {
        // Under the 32 767 characters a Windows command line may have.
        const Run r = search({"--train", "10", "--test", "10", "--slots", QString(QChar(0x1b)) + QString(30000, u'q')});
        // The value begins with a raw escape character followed by 30000 letters. The message must
        // be a single line of under 400 characters, and the escape character must not reach the
        // terminal as it is.
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.size() < 400, qPrintable(r.err.left(400)));
        QVERIFY(!r.err.contains(QChar(0x1b)));
    }
    // Runs once per row of badInput_data. Standard output has to stay empty on a refusal, so that
    // a caller reading it never takes part of an error for a result.
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        const Run r = search(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    // The spans fit the stored draws, so what is refused is the scheme itself. That gives status
    // 1, not the 2 of a bad argument, and the wording is left open.
    void schemeTheWindowRefuses()
    {
        const Run r = search({"--train", "10", "--test", "10"}, R"({"window": "3", "pairs": "1"})");
        QCOMPARE(r.status, 1);
        QVERIFY(!r.err.isEmpty());
    }
};

// Gives the tests a QCoreApplication without a GUI. The moc include below is needed because a
// class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSearchCli)
#include "test_search_cli.moc"
