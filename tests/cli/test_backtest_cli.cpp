// cuisun-cli backtest over a data file in a temporary folder, beside the engine
// the window calls.

#include "core/generation/backtest.h"
#include "core/generation/kit/engine.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"
#include "support/cli_process.h"
#include "support/scheme_refusals.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Newest first; cut to 百十个: 321 789 789 999 123 000.
const QStringList kNumbers{"00321", "11789", "22789", "33999", "44123", "55000"};

// The written recent_numbers is "999", but recent_numbers_from asks for digits 3 to 5 of the one
// draw before. The two give different hit patterns over kNumbers, which is how agreesWithEngine
// tells a fresh load from the written value.
const QByteArray kRederived =
    R"j({"window": "3", "recent_numbers": "999", "recent_numbers_from": {"periods": 1, "positions": "345"}})j";

}  // namespace

class TestBacktestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The data folder goes before the command name, the command's own arguments after it. The
    // input is the scheme, which the "-" argument reads from standard input.
    Run run(const QStringList &args, const QByteArray &input = {})
    {
        return cli(QStringList{"--data-dir", m_dir.path(), "backtest"} + args, input);
    }

private slots:
    // Runs once before the other slots, which then share these six draws.
    void initTestCase()
    {
        DataStore store;
        QVERIFY(store.Open(m_dir.path()));
        QVERIFY(StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(kNumbers)));
    }

    // Keys a window does not have: refused by generate and backtest alike, with
    // what the window takes; positions that cannot give the window's width: only
    // by backtest, which cuts the draws to them.
    void schemeRefusals_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<bool>("loadRefuses");
        QTest::addColumn<QString>("detail");
        for (const TestSupport::SchemeRefusal &r : TestSupport::SchemeRefusals())
            QTest::newRow(r.name) << TestSupport::SchemeBytes(r) << r.loadRefuses << r.detail;
    }
    void schemeRefusals()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(bool, loadRefuses);
        QFETCH(QString, detail);
        // The refusal comes before any result is written: status 2, the message at the very start
        // of standard error and nothing on standard output.
        const Run b = run({"--periods", "5", "-"}, scheme);
        QCOMPARE(b.status, 2);
        QVERIFY2(b.err.startsWith("cuisun-cli: " + detail), qPrintable(b.err));
        QCOMPARE(b.out, QString());
        // The same scheme goes to generate, which cuts no draws. A row with loadRefuses false must
        // therefore yield numbers here although backtest refused it.
        const Run g = cli({"--data-dir", m_dir.path(), "generate", "--json", "-"}, scheme);
        if (loadRefuses) {
            QCOMPARE(g.status, 2);
            QVERIFY2(g.err.startsWith("cuisun-cli: " + detail), qPrintable(g.err));
        } else {
            QVERIFY2(g.status == 0, qPrintable(g.err));
            QVERIFY(QJsonDocument::fromJson(g.out.toUtf8()).object().value("count").toInt() > 0);
        }
    }

    // A 6 MB field is refused as the scheme is read, before any replay could
    // read it once per period or per variant.
    void runawayFieldRefusedAtLoad()
    {
        const QByteArray scheme = "{\"window\": \"5\", \"sums\": \"" + QByteArray("1 ").repeated(3000000) + "\"}";
        const QString line = "cuisun-cli: \"sums\" is longer than all its 46 values (0 1 2 … 45) can be";
        for (const QStringList &command : {QStringList{"backtest", "--periods", "5"}, QStringList{"evaluate", "--periods", "5"},
                                           QStringList{"search", "--train", "3", "--test", "2"}}) {
            const Run r = cli(QStringList{"--data-dir", m_dir.path()} + command + QStringList{"-"}, scheme);
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.startsWith(line), qPrintable(command.first() + ": " + r.err.left(200)));
        }
    }

    // The command and the engine agree; 杀最近开出号 is loaded again for each period.
    void agreesWithEngine()
    {
        const Run r = run({"--periods", "5", "-"}, kRederived);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.keys(), (QStringList{"current_miss", "expected_hits", "hit_rate", "hits", "longest_hit",
                                        "longest_miss", "p_value", "rows"}));
        const QJsonArray rows = o.value("rows").toArray();
        QCOMPARE(rows.size(), 5);
        QString hits;
        for (const QJsonValue &v : rows)
            hits += v.toObject().value("hit").toBool() ? u'H' : u'M';
        QCOMPARE(hits, QString("HHHMH"));
        QCOMPARE(rows.first().toObject().value("period").toString(), QString("261213055"));
        QCOMPARE(rows.first().toObject().value("draw").toString(), QString("44123"));
        QCOMPARE(rows.first().toObject().value("count").toInt(), 999);
        QCOMPARE(rows.first().toObject().value("chance").toDouble(), 0.999);
        QCOMPARE(o.value("hits").toInt(), 4);
        QCOMPARE(o.value("hit_rate").toDouble(), 0.8);
        QCOMPARE(o.value("longest_hit").toInt(), 3);
        QCOMPARE(o.value("longest_miss").toInt(), 1);
        QCOMPARE(o.value("current_miss").toInt(), 0);

        auto engine = Generation::MakeEngine("3");
        QCOMPARE(engine->Load(QJsonDocument::fromJson(kRederived).object()), QString());
        QList<Backtest::Draw> draws;
        for (const KaiJiangRecord &d : StoredDraws(kNumbers))
            draws.append({d.qiHao, d.kaiJiangHao});
        Backtest::Options options;
        options.periods = 5;
        const Backtest::Result e = Backtest::Run(*engine, draws, options, nullptr);
        QCOMPARE(o.value("hits").toInt(), e.hits);
        // Random play of 999 numbers in five periods: 4.995 hits expected, at least 4 almost surely.
        QCOMPARE(o.value("expected_hits").toDouble(), e.chance.expected);
        QCOMPARE(o.value("expected_hits").toDouble(), 4.995);
        QVERIFY(std::abs(o.value("p_value").toDouble() - e.chance.upper) < 1e-6 * e.chance.upper);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(rows[i].toObject().value("count").toInt(), e.rows[i].count);
            QCOMPARE(rows[i].toObject().value("hit").toBool(), e.rows[i].hit);
        }

        const Run csv = run({"--periods", "2", "--csv", "-"}, kRederived);
        QCOMPARE(csv.status, 0);
        QCOMPARE(csv.out, QString("期号,开奖号,注数,中/挂,随机命中概率\n261213058,=\"11789\",999,挂,0.999\n"
                                  "261213059,=\"00321\",999,中,0.999\n"));
    }

    // More periods than stored, a scheme saved before the history keys with a
    // slot that reads them: said on standard error, the run goes on. Without
    // such a slot, replaying as written is no news.
    void notes()
    {
        const Run r = run({"--periods", "50", "-"}, R"j({"window": "5", "base_set": "00321"})j");
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.contains(Backtest::ShortOfDrawsMessage(50, 5)));
        QVERIFY(!r.err.contains(Backtest::AsWrittenMessage()));
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("current_miss").toInt(), 0);
        const Run recent = run({"--periods", "2", "-"}, R"j({"window": "5", "recent_numbers": "99999"})j");
        QCOMPARE(recent.status, 0);
        QVERIFY(recent.err.contains(Backtest::AsWrittenMessage()));
    }

    void refusals_data()
    {
        // Status 2 stands for wrong arguments or a scheme that cannot be loaded. Status 1, in the
        // last row, is for a scheme that loads and is then turned down by the window's own check.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");  // a piece of standard error
        QTest::newRow("no periods") << QStringList{"-"} << QByteArray("{}") << 2 << "usage";
        QTest::newRow("bad periods") << QStringList{"--periods", "0", "-"} << QByteArray("{}") << 2 << "--periods";
        QTest::newRow("too many periods")
            << QStringList{"--periods", "5001", "-"} << QByteArray("{}") << 2 << "--periods";
        // generate takes --json, backtest does not.
        QTest::newRow("unknown option") << QStringList{"--periods", "5", "--json", "-"} << QByteArray("{}") << 2
                                        << "unknown option";
        QTest::newRow("malformed") << QStringList{"--periods", "5", "-"} << QByteArray("{\"window\"") << 2
                                   << "not valid JSON";
        QTest::newRow("unknown window") << QStringList{"--periods", "5", "-"} << QByteArray(R"j({"window": "6"})j") << 2
                                        << "unknown window";
        QTest::newRow("bad key") << QStringList{"--periods", "5", "-"}
                                 << QByteArray(R"j({"window": "3", "positions": "9"})j") << 2 << "positions";
        QTest::newRow("window's check") << QStringList{"--periods", "5", "-"}
                                        << QByteArray(R"j({"window": "4", "pairs": "1,23"})j") << 1 << "输入二码组合";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, scheme);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run r = run(args, scheme);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Standard output stays empty on a refusal, so a script reading it never gets half a
        // result.
        QCOMPARE(r.out, QString());
    }

    void dataFileProblems()
    {
        QTemporaryDir nothing;
        const Run missing =
            cli({"--data-dir", nothing.path(), "backtest", "--periods", "5", "-"}, R"j({"window": "3"})j");
        QCOMPARE(missing.status, 2);
        QVERIFY(missing.err.contains(u"no data file"));
        // Asking for a backtest must not create the data file as a side effect.
        QVERIFY(!QFile::exists(nothing.filePath("Data/Data.mdb")));

        // No stored draws: a clear message, status 1.
        QTemporaryDir fresh;
        {
            // Opening the store makes a data file without draws. The inner block destroys the
            // store before the command opens the same file.
            DataStore store;
            QVERIFY(store.Open(fresh.path()));
        }
        const Run empty = cli({"--data-dir", fresh.path(), "backtest", "--periods", "5", "-"}, R"j({"window": "3"})j");
        QCOMPARE(empty.status, 1);
        QVERIFY(empty.err.contains(u"没有可回测的开奖数据"));
    }

    void help()
    {
        const Run r = cli({"--help"});
        QVERIFY(r.out.contains(u"backtest --periods N [--csv] SCHEME.json"));
        QVERIFY(r.out.contains(u"recent_numbers_from"));
    }
};

// A guiless main needs no display. The .moc include below is required because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestBacktestCli)
#include "test_backtest_cli.moc"
