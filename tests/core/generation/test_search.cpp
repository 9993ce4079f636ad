// Condition search: a pattern planted in the draws is found and holds on the
// newest draws; on random draws the test span stays at chance however good the
// training span looks; every span's figures agree with a backtest of the found
// scheme over the same draws.

#include "core/generation/backtest.h"
#include "core/generation/kit/engine.h"
#include "core/generation/search.h"
#include "io/store/store_five_digit_lookup.h"
#include "support/synthetic_history.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

namespace {

constexpr auto planted = PlantedBaiShi;

// Takes the inside of a JSON object without its braces, so the default empty argument becomes {}
// and loads an empty scheme. The fragment has to parse, since object() of a document that failed
// to parse is just empty. A scheme the engine rejects ends the whole run through qFatal, as no
// test could mean anything after it.
std::unique_ptr<Generation::Engine> engineOf(const QString &key, const QByteArray &json = {})
{
    auto e = Generation::MakeEngine(key);
    const QString problem = e->Load(QJsonDocument::fromJson("{" + json + "}").object());
    if (!problem.isEmpty())
        qFatal("bad fixture %s: %s", json.constData(), qPrintable(problem));
    return e;
}

// Training length comes first, test length second. The test span is the newest draws and the
// training span lies directly before it, so a search needs at least train + test draws.
Search::Options spans(int train, int test)
{
    Search::Options o;
    o.trainPeriods = train;
    o.testPeriods = test;
    return o;
}

}  // namespace

// The five-digit table is built once as a member, because the lookups made inside the tests hold a
// pointer to it and it has to outlive them. Tests that pass nullptr instead run without a lookup.
class TestSearch : public QObject
{
    Q_OBJECT

    FiveDigitTable m_table = BuildShippedFiveDigitTable();

private slots:
    // Kill moves counted together from a step's base give every move of every
    // step the figures of its own replay: random schemes of each window, with
    // 直落, the recent numbers and tolerances, some slots already holding values.
    void countedKillsMatchReplays_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("seed");
        // Four seeds for each engine. The seed also steers the fixture: even seeds may get a base
        // set, and seed 4 is the only one that gives the five-star engine one.
        for (const QString &key : Generation::EngineKeys())
            for (quint32 seed = 1; seed <= 4; ++seed)
                QTest::newRow(qPrintable(QStringLiteral("%1 #%2").arg(key).arg(seed))) << key << seed;
    }
    // Runs the same search twice, with kill moves counted and with every move replayed, and
    // compares the figures of each move at each step. Comparing only the found scheme could hide a
    // wrong figure on a move that was not chosen.
    void countedKillsMatchReplays()
    {
        QFETCH(QString, key);
        QFETCH(quint32, seed);
        // One fixed stream feeds every random choice below, so a failing row can be repeated.
        // Adding or reordering a draw from it changes all the later choices of that row.
        QRandomGenerator random(seed * 7919u + static_cast<quint32>(key.size()));
        auto e = Generation::MakeEngine(key);
        const int width = e->Form().width;
        // A narrower window takes the last places: width 3 gives "345", width 2 gives "45".
        const QString places = QStringLiteral("12345").right(width);
        QJsonObject scheme;
        QString fall;
        // Each count from 1 to width - 1 is in with even odds, so a three-star scheme gets "",
        // "1", "2" or "12". An empty result leaves the key out of the scheme altogether.
        for (int k = 1; k < width; ++k)
            if (random.bounded(2))
                fall += QString::number(k);
        if (key != u"group" && !fall.isEmpty())
            scheme["direct_fall"] = fall;
        // The upper bound of bounded(1, 6) is excluded, so the list covers one to five periods.
        if (random.bounded(2))
            scheme["recent_numbers_from"] = QJsonObject{{"periods", random.bounded(1, 6)}, {"positions", places}};
        const char *tolerances[] = {"0", "01", "1", "012"};
        scheme["tolerance"] = tolerances[random.bounded(4)];
        // Some with a base set: the numbers outside it are never the window's. Five-star
        // only once and on few slots: every variant replayed parses its numbers.
        const bool fiveWithBase = key == u"5" && seed == 4;
        if (seed % 2 == 0 && key != u"group" && (width <= 4 || fiveWithBase)) {
            QStringList base;
            const int space = static_cast<int>(std::pow(10, width));
            // Five-star keeps about one number in 40, some 2500 of 100000; the other windows keep
            // two in three, about 667 of 1000 for three-star. Each is padded to the full width, so
            // 7 is written 007 there.
            for (int v = 0; v < space; ++v)
                if (fiveWithBase ? random.bounded(40) == 0 : random.bounded(3) != 0)
                    base << QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
            scheme["base_set"] = base.join(u' ');
        }
        QVERIFY(e->Load(scheme).isEmpty());
        // A few values already held, of random slots.
        for (int k = random.bounded(5); k > 0; --k) {
            // Moves the engine one random search step onward from whatever it holds, so zero to
            // four passes build on one another and the search starts with some slots partly
            // filled.
            const QList<QJsonObject> next = Search::StepVariants(*e, e->Save(), Search::Slots(*e));
            QVERIFY(e->Load(next.at(random.bounded(next.size()))).isEmpty());
        }
        FixedFiveDigitLookup lookup(&m_table);
        // 40 training and 10 test periods use 50 draws, which leaves ten older ones behind the
        // oldest training period.
        const auto draws = SyntheticHistory(60, seed);
        Search::Options o = spans(40, 10);
        // The floor lies between 0.4 and 0.8 in steps of 0.1, so the rows differ in how far the
        // search may cut.
        o.minHitRate = 0.4 + 0.1 * random.bounded(5);
        o.maxSteps = fiveWithBase ? 1 : 3;
        if (fiveWithBase)
            o.slotKeys = QStringList{"kill_position", "spans", "big_small"};
        // Without this the result would hold no move figures, and the loops below would have
        // nothing to compare.
        o.keepMoveFigures = true;
        o.threads = 2;
        const Search::Result counted = Search::Run(*e, draws, o, &lookup);
        // Only this option differs between the two runs, so any difference in the result comes
        // from the counting path.
        o.countKills = false;
        const Search::Result replayed = Search::Run(*e, draws, o, &lookup);
        QVERIFY2(counted.refusal.isEmpty(), qPrintable(counted.refusal));
        QCOMPARE(counted.moveFigures.size(), replayed.moveFigures.size());
        // Figures are held by step, then by move, each as a pair. The failure text can name the
        // move itself only for the first step: e still holds the start scheme, while later steps
        // begin from schemes the search has moved on to.
        for (qsizetype step = 0; step < counted.moveFigures.size(); ++step)
            for (qsizetype m = 0; m < counted.moveFigures[step].size(); ++m)
                QVERIFY2(
                    counted.moveFigures[step][m] == replayed.moveFigures[step][m],
                    qPrintable(
                        QStringLiteral("step %1 move %2 of %3: %4/%5 counted, %6/%7 replayed")
                            .arg(step + 1)
                            .arg(m)
                            .arg(QJsonDocument(e->Save()).toJson(QJsonDocument::Compact))
                            .arg(counted.moveFigures[step][m].first)
                            .arg(counted.moveFigures[step][m].second)
                            .arg(replayed.moveFigures[step][m].first)
                            .arg(replayed.moveFigures[step][m].second) +
                        (step == 0 ? QString(QJsonDocument(Search::StepVariants(*e, e->Save(), Search::Slots(*e)).at(m))
                                                 .toJson(QJsonDocument::Compact))
                                   : QString())));
        QCOMPARE(counted.scheme, replayed.scheme);
        QCOMPARE(counted.test.hits, replayed.test.hits);
        // Moves were counted from the kill sets (not those whose slot joining changes the
        // tolerance): the comparison is of the two paths.
        QVERIFY2(counted.counted > 0, qPrintable(QStringLiteral("none of %1").arg(counted.variants)));
        // Shows that the second run really replayed everything, and so is an independent reference
        // for the first.
        QCOMPARE(replayed.counted, 0);
    }

    void plantedPatternIsFoundAndHolds()
    {
        const auto draws = SyntheticHistory(520, 7, planted);
        const auto engine = engineOf("3");
        Search::Options o = spans(300, 200);
        // A floor of 1.0 means that a scheme which loses even one of the 300 training periods
        // cannot be the result, so the digits killed are ones that never came up in that place.
        o.minHitRate = 1.0;
        const Search::Result r = Search::Run(*engine, draws, o, nullptr);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        // One row per place, in the order hundreds, tens, units. The planted digits are 7 in the
        // hundreds and 3 in the tens; contains() is used because a row may hold further killed
        // digits as well.
        const QJsonArray rows = r.scheme.value("kill_position").toArray();
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows[0].toString().contains(u'7'), qPrintable(rows[0].toString()));
        QVERIFY2(rows[1].toString().contains(u'3'), qPrintable(rows[1].toString()));
        QCOMPARE(r.train.hitRate, 1.0);
        QCOMPARE(r.start.averageCount, 1000.0);
        // The two planted kills alone leave 9 * 9 * 10 = 810 numbers, and any further kill only
        // lowers that.
        QVERIFY2(r.test.averageCount <= 810, qPrintable(QString::number(r.test.averageCount)));
        // Digits killed beyond the planted ones can cost hits on unseen draws, so up to ten misses
        // in the 200 test periods are allowed.
        QVERIFY2(r.test.hitRate >= 0.95, qPrintable(QString::number(r.test.hitRate)));
        // Real structure beats chance on draws the search never saw.
        QVERIFY(r.test.chance.upper < 1e-3);
        // Changes describe the way from start to result in words for display: an empty slot reads
        // as （空） and a filled one begins with the name of its place.
        QCOMPARE(r.changes.first().slot, QStringLiteral("kill_position"));
        QCOMPARE(r.changes.first().caption, QStringLiteral("杀定位"));
        QCOMPARE(r.changes.first().before, QStringLiteral("（空）"));
        QVERIFY2(r.changes.first().after.startsWith(QStringLiteral("百位")), qPrintable(r.changes.first().after));
        // The result names its own window, so a scheme can be handed to MakeEngine and Load
        // without remembering which engine found it.
        QCOMPARE(r.scheme.value("window").toString(), QStringLiteral("3"));
        QVERIFY(Search::Contrast(r).startsWith(QStringLiteral("测试期同样")));
    }

    // Random draws hold nothing to find: a search fits the training span, the test span shows chance.
    void randomDrawsStayAtChanceOnTheTestSpan_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("rate");
        QTest::newRow("three-star 60%") << "3" << 0.6;
        QTest::newRow("two-star 50%") << "2" << 0.5;
    }
    void randomDrawsStayAtChanceOnTheTestSpan()
    {
        QFETCH(QString, key);
        QFETCH(double, rate);
        // No pattern is passed, so whatever the search finds in the 300 training periods is a
        // property of that span alone.
        const auto draws = SyntheticHistory(520, 11);
        const auto engine = engineOf(key);
        Search::Options o = spans(300, 200);
        o.minHitRate = rate;
        const Search::Result r = Search::Run(*engine, draws, o, nullptr);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        // At least one step must have been taken; an unchanged start scheme would make the
        // comparison of the two spans empty.
        QVERIFY(r.steps > 0);
        // The search may cut numbers only while the training rate holds: at 0.6 over 300 periods
        // that is at least 180 hits.
        QVERIFY(r.train.hitRate >= rate);
        QVERIFY2(r.test.chance.upper >= 1e-3, qPrintable(QString::number(r.test.chance.upper)));
        // The training span looks better than chance: that is the fit, not skill.
        QVERIFY2(r.train.chance.upper < r.test.chance.upper,
                 qPrintable(QStringLiteral("%1 %2").arg(r.train.chance.upper).arg(r.test.chance.upper)));
        QVERIFY(Search::Sentence(r.test, "测试期").startsWith(QStringLiteral("测试期")));
        // Here the fit is strong enough to be called better than chance, and said to be a fit.
        QVERIFY(r.train.chance.upper < Chance::kClear);
        QVERIFY(Search::Contrast(r).startsWith(QStringLiteral("训练期的优势没有延续")));
    }

    // The spans' figures are the backtest's own: the search and a backtest of the
    // found scheme share one path.
    void spansAgreeWithBacktests_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QStringList>("slotKeys");
        QTest::addColumn<bool>("balance");
        QTest::newRow("five, 直落 and recent numbers")
            << "5" << QByteArray(R"j("direct_fall": "4", "recent_numbers_from": {"periods": 5, "positions": "12345"})j")
            << QStringList{"kill_position", "spans"} << false;
        QTest::newRow("four, balance") << "4" << QByteArray(R"j("positions": "2345")j")
                                       << QStringList{"kill_position", "sums", "banker"} << true;
        QTest::newRow("three, tolerance 0-1") << "3" << QByteArray(R"j("tolerance": "01", "spans": "0")j")
                                              << QStringList{"kill_position", "road012", "shapes", "pairs"} << false;
        // An empty slot list stands for every slot the window has, here and in the group row.
        QTest::newRow("two, every slot") << "2" << QByteArray(R"j("direct_fall": "1")j") << QStringList() << true;
        QTest::newRow("group, every slot") << "group" << QByteArray() << QStringList() << false;
    }
    void spansAgreeWithBacktests()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, scheme);
        QFETCH(QStringList, slotKeys);
        QFETCH(bool, balance);
        // 80 + 50 = 130 periods are used of the 140 draws. The planted pattern gives the search
        // something to cut in each row.
        const auto draws = SyntheticHistory(140, 3, planted);
        const auto engine = engineOf(key, scheme);
        Search::Options o = spans(80, 50);
        o.slotKeys = slotKeys;
        o.minHitRate = 0.8;
        o.maxSteps = 6;
        // Balance needs a prize, or the search refuses. The four-star row gets 9000 a hit and the
        // two-star row 150.
        if (balance) {
            o.objective = Search::Objective::Balance;
            o.prizePerHit = key == u"4" ? 9000 : 150;
        }
        const Search::Result r = Search::Run(*engine, draws, o, nullptr);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QVERIFY(r.steps > 0);
        QVERIFY(!r.changes.isEmpty());
        // Each goal has its own proof of progress: a better balance than the start scheme, or
        // fewer numbers on average with the hit rate still at the floor.
        if (balance)
            QVERIFY(r.train.balance > r.start.balance);
        else
            QVERIFY(r.train.hitRate >= 0.8 && r.train.averageCount < r.start.averageCount);

        // Rebuilds the engine from the saved scheme alone, so the comparison also covers that the
        // scheme is complete and loads again.
        auto found = Generation::MakeEngine(r.scheme.value("window").toString());
        QVERIFY(found->Load(r.scheme).isEmpty());
        // Checks inside a lambda return only from the lambda. A mismatch in the first span is
        // recorded as a failure, and the second span is still compared.
        auto agree = [&](const Search::Span &span, const QList<Backtest::Draw> &from, int periods) {
            Backtest::Options b;
            b.periods = periods;
            // The prize has to match the search's own, or the balances could not be compared.
            b.prizePerHit = o.prizePerHit;
            const Backtest::Result t = Backtest::Run(*found, from, b, nullptr);
            QVERIFY2(t.refusal.isEmpty(), qPrintable(t.refusal));
            QCOMPARE(span.periods, t.Periods());
            QCOMPARE(span.hits, t.hits);
            QCOMPARE(span.averageCount, t.averageCount);
            QCOMPARE(span.balance, t.balance);
            QCOMPARE(span.chance.expected, t.chance.expected);
            QCOMPARE(span.chance.upper, t.chance.upper);
        };
        // Dropping the 50 newest draws leaves draws 50 to 129 as the newest 80, which is the
        // training span. The test span is draws 0 to 49, so it needs no cut.
        agree(r.train, draws.mid(o.testPeriods), o.trainPeriods);
        agree(r.test, draws, o.testPeriods);
    }

    // Moves no later step could take are skipped; the search finds the same as without.
    void skippingSpentMovesChangesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<double>("rate");
        QTest::newRow("five") << "5" << QByteArray(R"j("direct_fall": "4")j") << 0.85;
        QTest::newRow("four") << "4" << QByteArray() << 0.8;
        QTest::newRow("three") << "3" << QByteArray(R"j("recent_numbers_from": {"periods": 3, "positions": "345"})j")
                               << 0.7;
        QTest::newRow("two") << "2" << QByteArray() << 0.6;
        QTest::newRow("group") << "group" << QByteArray() << 0.5;
    }
    void skippingSpentMovesChangesNothing()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, scheme);
        QFETCH(double, rate);
        const auto draws = SyntheticHistory(200, 17);
        const auto engine = engineOf(key, scheme);
        Search::Options o = spans(120, 60);
        o.minHitRate = rate;
        o.maxSteps = 10;
        // The wide windows on a few slots: every variant of theirs is a pass over 10^4 or 10^5 numbers.
        if (key == u"5")
            o.slotKeys = QStringList{"kill_position", "banker"};
        else if (key == u"4")
            o.slotKeys = QStringList{"kill_position", "sums", "banker"};
        // Runs with skipping as the options have it by default, then again with it switched off,
        // on otherwise equal options.
        const Search::Result skipping = Search::Run(*engine, draws, o, nullptr);
        o.skipSpent = false;
        const Search::Result every = Search::Run(*engine, draws, o, nullptr);
        // A move can only be spent for a later step, so a search of one step would leave nothing
        // to skip.
        QVERIFY(every.steps > 1);
        QCOMPARE(skipping.scheme, every.scheme);
        QCOMPARE(skipping.train.hits, every.train.hits);
        QCOMPARE(skipping.train.averageCount, every.train.averageCount);
        // Fewer variants tried is the evidence that skipping took place; equal results alone would
        // also come from a search that skipped nothing.
        QVERIFY(skipping.variants < every.variants);
    }

    // Every move's figures, not only the found scheme, whatever the threads: the
    // five-star rows count their kill moves and periods on the threads together.
    void sameInputSameScheme_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<int>("train");
        QTest::addColumn<int>("maxSteps");
        // Three-star is cheap enough for a cap of 200 steps, while the five-star rows stop after
        // four.
        QTest::newRow("three-star") << "3" << QByteArray() << 150 << 200;
        QTest::newRow("five-star, empty") << "5" << QByteArray() << 60 << 4;
        QTest::newRow("five-star, 直落 and recent numbers")
            << "5" << QByteArray(R"("direct_fall": "34", "recent_numbers_from": {"periods": 5, "positions": "12345"})")
            << 60 << 4;
    }
    void sameInputSameScheme()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, scheme);
        QFETCH(int, train);
        QFETCH(int, maxSteps);
        // Training length plus the 100 test periods, with ten draws to spare: 260 for the
        // three-star row and 170 for the five-star rows.
        const auto draws = SyntheticHistory(train + 110, 5);
        const auto engine = engineOf(key, scheme);
        FixedFiveDigitLookup lookup(&m_table);
        Search::Options o = spans(train, 100);
        o.minHitRate = 0.7;
        o.maxSteps = maxSteps;
        o.keepMoveFigures = true;
        // One thread gives the reference order of work. Five threads must then give the same
        // choice between moves, the same totals and the same figure for each move, so no result
        // may depend on which thread finishes first.
        o.threads = 1;
        const Search::Result one = Search::Run(*engine, draws, o, &lookup);
        o.threads = 5;
        const Search::Result many = Search::Run(*engine, draws, o, &lookup);
        QVERIFY(one.steps > 0);
        // If no move had been counted from the kill sets, the thread comparison would not touch
        // that path at all.
        QVERIFY(one.counted > 0);
        QCOMPARE(many.scheme, one.scheme);
        QCOMPARE(many.variants, one.variants);
        QCOMPARE(many.counted, one.counted);
        QCOMPARE(many.moveFigures, one.moveFigures);
        QCOMPARE(many.test.hits, one.test.hits);
    }

    // Stopped before the first step: the start scheme, marked as stopped; later, the steps taken.
    void cancelledKeepsTheStepsTaken()
    {
        const auto draws = SyntheticHistory(260, 5);
        const auto engine = engineOf("3");
        // The flag is already up when the search begins. The result still carries the start
        // scheme's figures over the 100 test periods, so a stopped search can be shown like a
        // finished one.
        std::atomic_bool cancel{true};
        const Search::Result none = Search::Run(*engine, draws, spans(150, 100), nullptr, {}, &cancel);
        QVERIFY(none.cancelled);
        QCOMPARE(none.steps, 0);
        QVERIFY(none.changes.isEmpty());
        QCOMPARE(none.test.periods, 100);

        Search::Options o = spans(150, 100);
        o.minHitRate = 0.7;
        o.threads = 2;
        const Search::Result whole = Search::Run(*engine, draws, o, nullptr);
        // The full search must go beyond three steps, or stopping at the third would cut nothing
        // off.
        QVERIFY(whole.steps > 3);
        cancel = false;
        int seen = 0;
        // Progress for step 3 arrives while that step is still under way, so raising the flag
        // there discards it and leaves two. The counter lets only the first such report raise the
        // flag.
        const Search::Progress stopAtThird = [&](int step, double) {
            if (step == 3 && !seen++)
                cancel = true;
        };
        const Search::Result part = Search::Run(*engine, draws, o, nullptr, stopAtThird, &cancel);
        QVERIFY(part.cancelled);
        QCOMPARE(part.steps, 2);
        // The first two steps of the whole search, with their figures.
        o.maxSteps = 2;
        // A search limited to two steps is the reference: stopping must leave the same scheme and
        // the same hits as ending there on purpose.
        const Search::Result two = Search::Run(*engine, draws, o, nullptr);
        QCOMPARE(part.scheme, two.scheme);
        QCOMPARE(part.train.hits, two.train.hits);
        QCOMPARE(part.test.hits, two.test.hits);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<int>("train");
        QTest::addColumn<int>("test");
        QTest::addColumn<QStringList>("slotKeys");
        QTest::addColumn<QString>("refusal");
        // 80 + 20 = 100 periods are asked for. The message quotes 59, one less than the 60 draws
        // supplied in refusals().
        QTest::newRow("short of draws") << "3" << QByteArray() << 80 << 20 << QStringList()
                                        << Search::ShortOfDrawsMessage(80, 20, 59);
        // Two-star does have spans, so the message names only shapes and then lists what the
        // window can search, in slot order.
        QTest::newRow("slot the window lacks")
            << "2" << QByteArray() << 10 << 10 << QStringList{"spans", "shapes"}
            << QStringLiteral("二星做号无法搜索“shapes”，可搜索：kill_position,banker,sums,road012,spans,big_small,odd_"
                              "even,edge_middle");
        QTest::newRow("balance without a prize")
            << "3" << QByteArray() << 10 << 10 << QStringList() << QStringLiteral("按最佳盈亏搜索需要填写奖金。");
        // The scheme's own refusals are the backtest's (an empty expectation: ask the backtest).
        QTest::newRow("positions the window cannot take")
            << "3" << QByteArray(R"j("positions": "12")j") << 10 << 10 << QStringList() << QString();
        QTest::newRow("pair field the window refuses")
            << "3" << QByteArray(R"j("pairs": "1")j") << 10 << 10 << QStringList() << QString();
    }
    void refusals()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, scheme);
        QFETCH(int, train);
        QFETCH(int, test);
        QFETCH(QStringList, slotKeys);
        QFETCH(QString, refusal);
        Search::Options o = spans(train, test);
        o.slotKeys = slotKeys;
        // The objective is picked by the row's name, so renaming that row without changing the
        // text here would turn its check off.
        o.objective = QTest::currentDataTag() == QByteArray("balance without a prize") ? Search::Objective::Balance
                                                                                       : Search::Objective::FewestCount;
        const auto engine = engineOf(key, scheme);
        const auto draws = SyntheticHistory(60, 1);
        // An empty expectation is filled in from a backtest of the same scheme. The backtest
        // itself must refuse, otherwise the row would compare two empty texts and pass for
        // nothing.
        if (refusal.isEmpty()) {
            Backtest::Options b;
            b.periods = test;
            refusal = Backtest::Run(*engine, draws, b, nullptr).refusal;
            QVERIFY(!refusal.isEmpty());
        }
        const Search::Result r = Search::Run(*engine, draws, o, nullptr);
        QCOMPARE(r.refusal, refusal);
        // A refused search returns no scheme, not even the start scheme, so it cannot be taken for
        // a result.
        QVERIFY(r.scheme.isEmpty());
    }

    void slotsOfEachWindow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("slotKeys");
        // The lists are compared with their order, which is also the order in which the refusal
        // text above names the slots.
        QTest::newRow("5") << "5" << QStringList{"kill_position", "banker",   "spans",       "sums",   "road012",
                                                 "big_small",     "odd_even", "edge_middle", "shapes", "pairs"};
        QTest::newRow("group") << "group" << QStringList{"banker", "spans", "sums", "kill_digits", "shapes", "pairs"};
    }
    void slotsOfEachWindow()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, slotKeys);
        const auto e = Generation::MakeEngine(key);
        QCOMPARE(Search::Slots(*e), slotKeys);
        // The same key can have a different caption in the group engine, so captions must be asked
        // of the engine and not kept by key.
        QCOMPARE(Search::SlotCaption(*e, "shapes"),
                 key == u"group" ? QStringLiteral("杀形态号") : QStringLiteral("杀形态"));
        // recent_numbers is a condition of the scheme but not a slot the search can fill, and an
        // empty caption is how that shows.
        QVERIFY(Search::SlotCaption(*e, "recent_numbers").isEmpty());
        QVERIFY(Search::SlotsProblem(*e, slotKeys).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
