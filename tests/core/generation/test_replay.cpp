// The backtest's replay against what it replaced: every period generated anew
// through the engine (NewJiangHao and the recent numbers filled from the older
// draws, prepared, counted, the draw looked up among the kept numbers), on random
// schemes of every window with random history fills and tolerances, row by row.

#include "core/generation/backtest.h"
#include "core/generation/engines/five_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/engines/two_star.h"
#include "core/generation/kit/engine.h"
#include "core/generation/replay.h"
#include "io/store/store_five_digit_lookup.h"
#include "support/random_schemes.h"

#include <QHash>
#include <QJsonDocument>
#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Schemes tried per data row. They are random, so the failure messages carry the whole scheme as
// JSON to make a failing one readable.
constexpr int kSchemesPerWindow = 200;

// Returns a reference into the engine, so assigning to it replaces the engine's conditions. C must
// be the conditions type of that engine's window, because the pointer is used without a null
// check.
template <typename C> C &conditionsOf(Generation::Engine &e)
{
    return Generation::ConditionsOf<C>(e)->Values();
}

void randomConditions(Generation::Engine &e, QRandomGenerator &rng)
{
    const QString key = e.Key();
    // Picks the generator by window and overwrites the conditions directly, without going through
    // Load. The last branch takes whatever key is left, which is the group window for the keys
    // used here.
    if (key == u"5")
        conditionsOf<FiveStar::Conditions>(e) = TestSupport::RandomStarConditions<5, FiveStar::Conditions>(
            rng, {40, {"上山", "下山", "不连", "2连", "3连", "组120", "组60", "豹子"}});
    else if (key == u"4")
        conditionsOf<FourStar::Conditions>(e) =
            TestSupport::RandomStarConditions<4, FourStar::Conditions>(rng, {60, FourStar::ShapeNames()});
    else if (key == u"3")
        conditionsOf<ThreeStar::Conditions>(e) =
            TestSupport::RandomStarConditions<3, ThreeStar::Conditions>(rng, {40, ThreeStar::ShapeNames()});
    else if (key == u"2")
        conditionsOf<TwoStar::Conditions>(e) = TestSupport::RandomTwoStarConditions<TwoStar::Conditions>(rng);
    else
        conditionsOf<GroupSelection::Conditions>(e) =
            TestSupport::RandomGroupConditions<GroupSelection::Conditions>(rng);
}

// `count` of the five positions, lowest first.
SlotRules::Positions randomPositions(QRandomGenerator &rng, int count)
{
    // Starts with all five positions and clears random ones until count remain. Picking a cleared
    // bit again changes nothing and the loop goes on: for count 3, picks of 1, 1 and 4 leave
    // positions 0, 2 and 3. The count must lie between 0 and 5.
    SlotRules::Positions p(0b11111);
    while (static_cast<int>(p.count()) > count)
        p.reset(static_cast<std::size_t>(rng.bounded(5)));
    return p;
}

// Newest first; now and then a number drawn before, so the recent numbers kill draws.
QList<Backtest::Draw> randomDraws(QRandomGenerator &rng, int n)
{
    QList<Backtest::Draw> draws;
    for (int i = 0; i < n; ++i) {
        QString number = QStringLiteral("%1").arg(rng.bounded(100000), 5, 10, QChar(u'0'));
        // The first four draws are always fresh. Later ones may copy an entry already in the list,
        // which is a newer draw because the list runs newest first.
        if (i > 3 && TestSupport::Maybe(rng, 25))
            number = draws[static_cast<qsizetype>(rng.bounded(i))].number;
        // The labels fall by one per entry, so the newest draw has the highest: with n = 50 the
        // offsets run from 50 down to 1.
        draws.append({QString::number(261213000 + n - i), number});
    }
    return draws;
}

// What one period must show: how many numbers were kept, whether the period's draw is among them,
// and how many ordered numbers the kept ones stand for.
struct Expected {
    int count = 0;
    bool hit = false;
    int straight = 0;
};

// Each period generated as the window would just before it.
QList<Expected> generatedPerPeriod(const Generation::Engine &engine, const QList<Backtest::Draw> &draws, int periods,
                                   FiveDigitLookup *lookup)
{
    // The history fill may name other positions than the window's own. They replace the form's
    // before any cut, so the earlier draw and the target are read from the same places.
    const HistoryFill fill = engine.History();
    Generation::DrawForm form = engine.Form();
    if (fill.positions)
        form.positions = *fill.positions;
    // Tallies already made. Within one scheme only the newest draw and the recent numbers change
    // from period to period, so periods that agree in both can share one generation.
    QHash<QString, Generation::Tally> made;
    QList<Expected> rows;
    for (int k = 0; k < periods; ++k) {
        // Rows run oldest first while draws run newest first. With 40 periods, k = 0 is draws[39]
        // and k = 39 is draws[0].
        const int i = periods - 1 - k;
        std::unique_ptr<Generation::Engine> e = engine.Clone();
        // The draw just before the period is one index further on, so the list needs at least one
        // draw more than there are periods.
        e->SetNewJiangHao(form.Cut(draws[i + 1].number));
        if (fill.recentPeriods > 0) {
            QStringList older;
            // Takes only draws older than the period, so its own result cannot leak into the
            // scheme. For i = 39 and 8 recent periods these are draws 40 to 47, and the list's end
            // cuts the range short.
            for (int d = i + 1; d < draws.size() && d <= i + fill.recentPeriods; ++d)
                older << draws[d].number;
            // When no text comes back, the scheme keeps the recent numbers it was given.
            if (const auto text = e->RecentNumbersText(older, fill.recentPositions))
                e->SetRecentNumbers(*text);
        }
        // The separator keeps the two texts apart, so different pairs cannot run together into the
        // same key.
        const QString key = e->NewJiangHao() + u'\x1f' + e->RecentNumbers();
        if (!made.contains(key)) {
            // Stops the whole run, because this helper returns a list and QVERIFY would return
            // without a value.
            if (!e->Prepare(lookup).Ok())
                qFatal("a random scheme was refused");
            made.insert(key, e->Count(lookup));
        }
        const Generation::Tally &g = made[key];
        Expected x;
        x.count = g.count;
        // The target is -1 when the cut draw is not a number of the form's width, and the range
        // checks below then make it a miss before kept is indexed.
        const int target = SlotRules::NumberValue(form.Cut(draws[i].number), form.width);
        x.hit = target >= 0 && static_cast<std::size_t>(target) < g.kept.size() &&
                g.kept[static_cast<std::size_t>(target)];
        // In group form a kept number stands for all its orders: 122 has a repeated digit and
        // counts 3, while 123 counts 6. Comparing only neighbouring digits works when equal digits
        // stand side by side. In the other windows each kept number counts 1.
        for (std::size_t v = 0; v < g.kept.size(); ++v)
            if (g.kept[v])
                x.straight += form.groupForm ? ((v / 100 == v / 10 % 10 || v / 10 % 10 == v % 10) ? 3 : 6) : 1;
        rows << x;
    }
    return rows;
}

}  // namespace

// The table is built once with the test object, and the lookups made in the tests point to it.
class TestReplay : public QObject
{
    Q_OBJECT

    FiveDigitTable m_table = BuildShippedFiveDigitTable();

private slots:
    void agreesWithGeneratingEachPeriod_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("periods");
        // Five-star generations are the slow oracle: fewer periods each.
        QTest::newRow("five") << "5" << 6;
        QTest::newRow("four") << "4" << 20;
        QTest::newRow("three") << "3" << 40;
        QTest::newRow("two") << "2" << 40;
        QTest::newRow("group") << "group" << 40;
    }
    void agreesWithGeneratingEachPeriod()
    {
        QFETCH(QString, key);
        QFETCH(int, periods);
        // The key's hash goes into the seed, so each window gets its own sequence of schemes and
        // draws.
        QRandomGenerator rng(20261215u + static_cast<quint32>(qHash(key)));
        FixedFiveDigitLookup lookup(&m_table);
        for (int n = 0; n < kSchemesPerWindow; ++n) {
            auto engine = Generation::MakeEngine(key);
            randomConditions(*engine, rng);
            const int width = engine->Form().width;
            HistoryFill fill;
            // Only windows narrower than five digits have a choice of positions, since a
            // five-digit number uses them all.
            if (width < 5 && TestSupport::Maybe(rng, 70))
                fill.positions = randomPositions(rng, width);
            if (TestSupport::Maybe(rng, 60)) {
                fill.recentPeriods = 1 + static_cast<int>(rng.bounded(8));
                // The recent numbers are read from the chosen positions if there are any,
                // otherwise from the window's own.
                fill.recentPositions = width < 5 ? fill.positions.value_or(engine->Form().positions)
                                                 : SlotRules::Positions(0b11111);
            }
            engine->SetHistory(fill);
            // Ten draws to spare cover the oldest period: it sits at index periods - 1 and looks
            // back at most 8 draws, to index periods + 7.
            const QList<Backtest::Draw> draws = randomDraws(rng, periods + 10);

            Backtest::Options options;
            options.periods = periods;
            const Backtest::Result r = Backtest::Run(*engine, draws, options, &lookup);
            const QString scheme = QString::fromUtf8(QJsonDocument(engine->Save()).toJson(QJsonDocument::Compact));
            QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal + u' ' + scheme));
            const QList<Expected> expected = generatedPerPeriod(*engine, draws, periods, &lookup);
            // The slots' own verdicts add up to the failures counted together.
            {
                // Basis is taken after Prepare, on a clone, so that the engine under test is not
                // the one being prepared here.
                auto prepared = engine->Clone();
                QVERIFY(prepared->Prepare(&lookup).Ok());
                const auto basis = prepared->Basis(&lookup);
                std::vector<int> values;
                // Samples the values in random steps of 1 to 97, 49 on average, so 100000 values
                // give about 2000 samples. Values marked kNever are left out of the comparison.
                for (int v = 0; v < static_cast<int>(basis->failed.size()); v += 1 + static_cast<int>(rng.bounded(97)))
                    if (basis->failed[static_cast<std::size_t>(v)] != Generation::ReplayBasis::kNever)
                        values.push_back(v);
                // One row per sampled value, in the order asked for, with one entry per slot.
                // Entries 1, 0 and 1 must add up to the 2 that failed holds for that value.
                const auto each = basis->failuresAt(values);
                for (std::size_t i = 0; i < values.size(); ++i) {
                    int sum = 0;
                    for (std::uint8_t f : each[i])
                        sum += f;
                    QVERIFY2(sum == basis->failed[static_cast<std::size_t>(values[i])],
                             qPrintable(QStringLiteral("value %1 of %2").arg(values[i]).arg(scheme)));
                }
            }
            // Must come before the loop, which indexes both lists by the same k.
            QCOMPARE(r.rows.size(), expected.size());
            for (qsizetype k = 0; k < expected.size(); ++k) {
                const QString where = QStringLiteral("scheme %1, row %2: %3").arg(n).arg(k).arg(scheme);
                QVERIFY2(r.rows[k].count == expected[k].count,
                         qPrintable(where + QStringLiteral(" count %1, generated %2")
                                               .arg(r.rows[k].count)
                                               .arg(expected[k].count)));
                QVERIFY2(r.rows[k].hit == expected[k].hit, qPrintable(where));
                QVERIFY2(r.rows[k].straight == expected[k].straight, qPrintable(where));
            }
        }
    }

    // Variants of a scheme (one kill toggled) evaluated from the base's outcomes
    // must equal their own full replay, whether the variant keeps the base's
    // tolerance at every count the periods reach (counted from the changed
    // numbers) or not (replayed whole).
    void variantsAgreeWithTheirOwnReplay_data() { agreesWithGeneratingEachPeriod_data(); }
    void variantsAgreeWithTheirOwnReplay()
    {
        QFETCH(QString, key);
        QFETCH(int, periods);
        // This gives 30 periods for five-star and 200 for the three-star, two-star and group
        // windows.
        periods *= 5;  // no generation per period here
        QRandomGenerator rng(7u + static_cast<quint32>(qHash(key)));
        FixedFiveDigitLookup lookup(&m_table);
        for (int n = 0; n < 30; ++n) {
            auto engine = Generation::MakeEngine(key);
            randomConditions(*engine, rng);
            HistoryFill fill;
            // Zero is among the outcomes and means no history fill, so schemes that keep their own
            // recent numbers are covered too.
            fill.recentPeriods = static_cast<int>(rng.bounded(6));
            fill.recentPositions = engine->Form().positions;
            engine->SetHistory(fill);
            const QList<Backtest::Draw> draws = randomDraws(rng, periods + 10);
            // These inputs serve the base and its variants alike, because a toggled kill alters
            // neither the earlier draws nor the recent numbers.
            const std::vector<Replay::Period> inputs = Backtest::ReplayPeriods(*engine, draws, periods);
            // Prepares a clone and returns its basis. The clone is gone when the lambda returns,
            // so the basis has to stand without it.
            auto basisOf = [&](Generation::Engine &e) {
                auto prepared = e.Clone();
                if (!prepared->Prepare(&lookup).Ok())
                    qFatal("a random scheme was refused");
                return prepared->Basis(&lookup);
            };
            const Replay::Evaluator evaluator(basisOf(*engine), inputs);
            const Replay::Outcomes base = *evaluator.Base();
            std::vector<std::shared_ptr<const Generation::ReplayBasis>> variants;
            for (int m = 0; m < 5; ++m) {
                // Each variant starts from the base again and not from the variant before it, so
                // it differs from the base in exactly one toggled digit.
                auto variant = engine->Clone();
                toggleOneKill(*variant, rng);
                variants.push_back(basisOf(*variant));
            }
            const auto together = evaluator.Variants(variants, base);
            QVERIFY(together);
            for (std::size_t m = 0; m < variants.size(); ++m) {
                // The reference result: the variant replayed as a scheme of its own, with nothing
                // taken from the base. It is compared with the variant evaluated alone and with
                // the one evaluated in the group of five.
                const Replay::Outcomes own = *Replay::Evaluator(variants[m], inputs).Base();
                const Replay::Outcomes alone = evaluator.Variant(*variants[m], base);
                for (std::size_t i = 0; i < own.size(); ++i) {
                    const QString where = QStringLiteral("scheme %1 variant %2 period %3").arg(n).arg(m).arg(i);
                    for (const Replay::Outcomes *got : {&alone, &(*together)[m]}) {
                        const Replay::Outcome &a = (*got)[i], &b = own[i];
                        // Compares drawFailed and decisive as well as the visible results, so a
                        // variant cannot pass with the right count but wrong inner figures.
                        QVERIFY2(a.count == b.count && a.straight == b.straight && a.hit == b.hit &&
                                     a.drawFailed == b.drawFailed && a.decisive == b.decisive,
                                 qPrintable(where + QStringLiteral(": %1/%2 against %3/%4")
                                                        .arg(a.count)
                                                        .arg(a.hit)
                                                        .arg(b.count)
                                                        .arg(b.hit)));
                    }
                }
            }
        }
    }

    // A three-star scheme over five periods worked by hand. Draws (newest first,
    // 百十个): 321 789 789 999 123 000; periods oldest first: 123 999 789 789 321.
    // 个位 1 or 9 killed: 2 of 10 numbers; fails 999 789 789 321. Span 0: 10 of
    // 1000; fails 999. 直落 1码: numbers agreeing with the draw before in exactly
    // one place, 3 * 81 = 243 of 1000; only 789 after 999 agrees in one place.
    // The typed recent numbers 999 and 123: 2 of 1000; fail 123 and 999.
    void slotSummariesByHand()
    {
        // Six draws give five periods, because the oldest only serves as the draw before 123. The
        // first two digits differ from draw to draw and lie outside the three places this window
        // reads.
        const QList<Backtest::Draw> draws{{"6", "00321"}, {"5", "11789"}, {"4", "22789"},
                                          {"3", "33999"}, {"2", "44123"}, {"1", "55000"}};
        auto engine = Generation::MakeEngine("3");
        const QString problem = engine->Load(QJsonDocument::fromJson("{\"kill_position\": [\"\", \"\", \"19\"], "
                                                                     "\"spans\": \"0\", \"direct_fall\": \"1\", "
                                                                     "\"recent_numbers\": \"999 123\"}")
                                                 .object());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // None of the four conditions needs the five-digit table, so a null lookup is enough here
        // and for Basis below.
        QVERIFY(engine->Prepare(nullptr).Ok());
        const Replay::Evaluator evaluator(engine->Basis(nullptr), Backtest::ReplayPeriods(*engine, draws, 5));
        const Replay::Outcomes outcomes = *evaluator.Base();
        QMap<QString, Replay::SlotSummary> by;
        for (const Replay::SlotSummary &s : evaluator.Slots(outcomes))
            by.insert(engine->SlotKey(s.slot), s);
        // A QMap returns its keys sorted, hence the alphabetical list. The check also shows that
        // slots not in force get no summary, and that the lookups by key below find real entries.
        QCOMPARE(by.keys(), (QStringList{"direct_fall", "kill_position", "recent_numbers", "spans"}));
        struct Expect {
            const char *key;
            int misfires;
            double share;
        };
        // The direct fall's single failure, traced: 123 after 000, 999 after 123 and 321 after 789
        // agree in no place, 789 after 789 agrees in three, and only 789 after 999 agrees in
        // exactly one.
        for (const Expect &e : {Expect{"kill_position", 4, 0.2}, Expect{"spans", 1, 0.01},
                                Expect{"direct_fall", 1, 0.243}, Expect{"recent_numbers", 2, 0.002}}) {
            const Replay::SlotSummary &s = by[e.key];
            QCOMPARE(s.periods, 5);
            QCOMPARE(s.misfires, e.misfires);
            // Shares such as 0.243 have no exact binary form, so they are compared within a small
            // margin.
            QVERIFY2(qAbs(s.killShare - e.share) < 1e-12, e.key);
            // The expected failures are the periods times the share: 5 * 0.2 = 1 for the killed
            // positions, against 4 that happened, and 5 * 0.243 = 1.215 for the direct fall.
            QVERIFY2(qAbs(s.expectedMisfires - 5 * e.share) < 1e-12, e.key);
        }
    }

private:
    // One digit of one kill row (the group window: one killed digit) toggled.
    static void toggleOneKill(Generation::Engine &e, QRandomGenerator &rng)
    {
        // The digit is flipped, not set, so one already killed is released. A variant can thus be
        // looser or stricter than its base but is never equal to it. The typed access is null for
        // other windows, which selects the branch, and each row index stays within that window's
        // width.
        const auto d = static_cast<std::size_t>(rng.bounded(10));
        if (auto *c = Generation::ConditionsOf<GroupSelection::Conditions>(e))
            c->Values().killDigits.flip(d);
        else if (auto *c5 = Generation::ConditionsOf<FiveStar::Conditions>(e))
            c5->Values().killPosition[static_cast<std::size_t>(rng.bounded(5))].flip(d);
        else if (auto *c4 = Generation::ConditionsOf<FourStar::Conditions>(e))
            c4->Values().killPosition[static_cast<std::size_t>(rng.bounded(4))].flip(d);
        else if (auto *c3 = Generation::ConditionsOf<ThreeStar::Conditions>(e))
            c3->Values().killPosition[static_cast<std::size_t>(rng.bounded(3))].flip(d);
        else if (auto *c2 = Generation::ConditionsOf<TwoStar::Conditions>(e))
            c2->Values().killPosition[static_cast<std::size_t>(rng.bounded(2))].flip(d);
    }
};

QTEST_GUILESS_MAIN(TestReplay)
#include "test_replay.moc"
