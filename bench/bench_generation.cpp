// Five-star generation beside the cost of only writing 100 000 numbers as text,
// measured in the same run. The lookup table is in memory, as after its first use.
// The scheme backtest beside as many back-to-back generations of the same scheme.

#include "core/generation/backtest.h"
#include "core/generation/engines/five_star.h"
#include "core/generation/kit/engine.h"
#include "core/model/base_set_text.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"
#include "support/stored_draws.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <benchmark/benchmark.h>

namespace {

const FiveDigitTable &table()
{
    static const FiveDigitTable t = BuildShippedFiveDigitTable();
    return t;
}

QString everyNth(int step, int offset)
{
    StringBulider sb;
    for (int v = offset; v < 100000; v += step)
        ModFunction::AppendNumber(sb, v, 5);
    return sb.ToString().mid(1);
}

// Every slot in force, with fields of the size users fill them to. The recent
// lists' ids are made by the engine's Prepare, as in the window.
FiveStar::Conditions allSixteen()
{
    FiveStar::Conditions c;
    c.baseSet = everyNth(2, 0);  // 50 000 numbers
    c.killPosition[0].set(4);
    c.killPosition[4].set(7);
    c.bankerDigits.set(1).set(3).set(8);
    c.bankerHits.set(1).set(2).set(3);
    c.bankerGroups = QStringLiteral("56789 01234 13579");
    c.bankerGroupHits.set(2).set(3);
    c.spans.set(0).set(1);
    c.sums = QStringLiteral("0,1,2,3,40,41,42,43,44,45");
    c.road012 = QStringLiteral("00000,11111,22222,01201");
    c.bigSmall = QStringLiteral("大大大大大,小小小小小");
    c.oddEven = QStringLiteral("奇奇奇奇奇,偶偶偶偶偶");
    c.edgeMiddle = QStringLiteral("边边边边边,中中中中中");
    c.shapes = QStringLiteral("上山,下山,豹子,组5");
    c.sumPeriods = QStringLiteral("5");
    c.sumSignatures = QStringLiteral("(3,4,5,6,7,8,9)|(1,3,5,7,9,11)|(0,2,4,6)|(10,12,14)|(4,5,6,7,8,9,10)");
    c.diffPeriods = QStringLiteral("3");
    c.diffSignatures = QStringLiteral("(1,2,3,4)|(0,1,2)|(2,4,6)");
    c.recentNumbers = everyNth(97, 13);  // about 1000 drawn numbers
    c.directFall.set(3).set(4);
    c.newJiangHao = QStringLiteral("12345");
    c.pairs = QStringLiteral("12,56,89");
    c.toleranceShown = FiveStar::ShownTolerance(16);
    return c;
}

void Baseline_Write100000(benchmark::State &state)
{
    for (auto _ : state) {
        StringBulider sb;
        sb.Capacity(600000);
        for (int v = 0; v < 100000; ++v)
            ModFunction::AppendNumber(sb, v, 5);
        QString s = sb.ToString();
        benchmark::DoNotOptimize(s.constData());
    }
}
BENCHMARK(Baseline_Write100000)->Unit(benchmark::kMillisecond);

// The stricter baseline: the same text handed to the builder ten numbers at a time,
// as generation does.
void Baseline_Write100000_Blocks(benchmark::State &state)
{
    for (auto _ : state) {
        StringBulider sb;
        sb.Capacity(600000);
        char16_t block[60];
        for (int head = 0; head < 100000; head += 10) {
            for (int k = 0; k < 10; ++k) {
                int v = head + k;
                block[k * 6] = u' ';
                for (int i = 5; i >= 1; --i, v /= 10)
                    block[k * 6 + i] = static_cast<char16_t>(u'0' + v % 10);
            }
            sb.Append(QStringView(block, 60));
        }
        QString s = sb.ToString();
        benchmark::DoNotOptimize(s.constData());
    }
}
BENCHMARK(Baseline_Write100000_Blocks)->Unit(benchmark::kMillisecond);

// A new engine each time, so its tables are made as for a first generation.
void Generate_NoCondition(benchmark::State &state)
{
    for (auto _ : state) {
        auto e = Generation::MakeEngine(QStringLiteral("5"));
        e->Prepare(nullptr);
        auto g = e->Generate(nullptr);
        benchmark::DoNotOptimize(g.numbers.constData());
    }
}
BENCHMARK(Generate_NoCondition)->Unit(benchmark::kMillisecond);

// The first generation of a changed scheme: before each run one 跨度 toggle flips,
// as when the user changes a condition and presses "开始做号" again, so Prepare
// makes the per-value tables afresh before the candidate loop.
// Tolerance 0..9 of 16 slots keeps most numbers: the output is nearly full.
void Generate_AllSixteen_WideTolerance(benchmark::State &state)
{
    auto e = Generation::MakeEngine(QStringLiteral("5"));
    FiveStar::Conditions &c = Generation::ConditionsOf<FiveStar::Conditions>(*e)->Values();
    c = allSixteen();
    c.toleranceTicked.set();
    FixedFiveDigitLookup lookup(&table());
    int count = 0;
    for (auto _ : state) {
        c.spans.flip(9);
        if (!e->Prepare(&lookup).Ok())
            state.SkipWithError("refused");
        auto g = e->Generate(&lookup);
        count = g.count;
        if (g.inForce.count() != 16)
            state.SkipWithError("not every slot in force");
        benchmark::DoNotOptimize(g.numbers.constData());
    }
    state.counters["kept"] = count;
}
BENCHMARK(Generate_AllSixteen_WideTolerance)->Unit(benchmark::kMillisecond);

// As above, with a tolerance that keeps few numbers.
void Generate_AllSixteen_Tolerance01(benchmark::State &state)
{
    auto e = Generation::MakeEngine(QStringLiteral("5"));
    FiveStar::Conditions &c = Generation::ConditionsOf<FiveStar::Conditions>(*e)->Values();
    c = allSixteen();
    c.toleranceTicked = FiveStar::DigitToggles(0b11);
    FixedFiveDigitLookup lookup(&table());
    int count = 0;
    for (auto _ : state) {
        c.spans.flip(9);
        if (!e->Prepare(&lookup).Ok())
            state.SkipWithError("refused");
        auto g = e->Generate(&lookup);
        count = g.count;
        benchmark::DoNotOptimize(g.numbers.constData());
    }
    state.counters["kept"] = count;
}
BENCHMARK(Generate_AllSixteen_Tolerance01)->Unit(benchmark::kMillisecond);

// Through the engine interface: Prepare makes the per-value tables once (the
// window's "开始做号" prepares and generates; a second run of the same scheme, or
// a backtest, reuses them), and generation is the candidate loop alone.
void Generate_AllSixteen_Prepared(benchmark::State &state, bool wide)
{
    auto e = Generation::MakeEngine(QStringLiteral("5"));
    FiveStar::Conditions c = allSixteen();
    if (wide)
        c.toleranceTicked.set();
    else
        c.toleranceTicked = FiveStar::DigitToggles(0b11);
    Generation::ConditionsOf<FiveStar::Conditions>(*e)->Values() = c;
    FixedFiveDigitLookup lookup(&table());
    if (!e->Prepare(&lookup).Ok() || e->InForce().count() != 16)
        state.SkipWithError("not every slot in force");
    int count = 0;
    for (auto _ : state) {
        auto g = e->Generate(&lookup);
        count = g.count;
        benchmark::DoNotOptimize(g.numbers.constData());
    }
    state.counters["kept"] = count;
}
BENCHMARK_CAPTURE(Generate_AllSixteen_Prepared, wide_tolerance, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generate_AllSixteen_Prepared, tolerance01, false)->Unit(benchmark::kMillisecond);

// The one-time cost of the first use: reading 五星号 from the data file.
void LoadFiveDigitTable(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        DataStore store;
        if (!store.Open(dir.path())) {
            state.SkipWithError("cannot make the data file");
            return;
        }
    }
    for (auto _ : state) {
        StoreFiveDigitLookup lookup(dir.path());
        if (!lookup.Table())
            state.SkipWithError("cannot read 五星号");
    }
}
BENCHMARK(LoadFiveDigitTable)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- scheme backtest ------------------------------------------------------------

QList<Backtest::Draw> backtestDraws(int count)
{
    QList<Backtest::Draw> out;
    for (const KaiJiangRecord &r : StoredDraws(SpreadNumbers(count)))
        out.append({r.qiHao, r.kaiJiangHao});
    return out;
}

// A backtest of the engine's scheme over the newest `periods` of the spread draws,
// once per iteration.
void backtestLoop(benchmark::State &state, const Generation::Engine &e, int periods, FiveDigitLookup *lookup)
{
    const QList<Backtest::Draw> draws = backtestDraws(periods + 31);
    Backtest::Options o;
    o.periods = periods;
    for (auto _ : state) {
        const Backtest::Result r = Backtest::Run(e, draws, o, lookup);
        if (r.Periods() != periods)
            state.SkipWithError("not every period ran");
        benchmark::DoNotOptimize(r.hits);
    }
}

// The all-sixteen scheme behind the engine interface, its recent numbers loaded
// from the 30 draws before each period.
std::unique_ptr<Generation::Engine> allSixteenEngine()
{
    auto e = Generation::MakeEngine(QStringLiteral("5"));
    Generation::ConditionsOf<FiveStar::Conditions>(*e)->Values() = allSixteen();
    HistoryFill fill;
    fill.recentPeriods = 30;
    fill.recentPositions = SlotRules::Positions(0b11111);
    e->SetHistory(fill);
    return e;
}

// The baseline of the backtest below: the same scheme generated 1000 times, one
// after another, each with its own newest draw.
void Baseline_FiveStar_1000Generations(benchmark::State &state)
{
    const auto e = allSixteenEngine();
    const QList<Backtest::Draw> draws = backtestDraws(1031);
    FixedFiveDigitLookup lookup(&table());
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto copy = e->Clone();
            copy->SetNewJiangHao(draws[i + 1].number);
            copy->Prepare(&lookup);
            auto g = copy->Generate(&lookup);
            benchmark::DoNotOptimize(g.numbers.constData());
        }
    }
}
BENCHMARK(Baseline_FiveStar_1000Generations)->Unit(benchmark::kMillisecond)->Iterations(1);

void Backtest_FiveStar_1000Periods(benchmark::State &state)
{
    const auto e = allSixteenEngine();
    FixedFiveDigitLookup lookup(&table());
    backtestLoop(state, *e, 1000, &lookup);
    auto probe = e->Clone();
    state.counters["in_force"] = static_cast<int>(probe->Prepare(&lookup).inForce.count());
}
BENCHMARK(Backtest_FiveStar_1000Periods)->Unit(benchmark::kMillisecond)->Iterations(1);

// The three-star and group schemes of the 5000-period runs: 直落 and the recent
// numbers loaded again for every period.
constexpr const char *kThreeScheme =
    R"j({"spans": "0", "sums": "0,1,26,27", "direct_fall": "3", "pairs": "12",
        "recent_numbers_from": {"periods": 10, "positions": "345"}, "tolerance": "01"})j";
constexpr const char *kGroupScheme =
    R"j({"spans": "0", "kill_digits": "9", "shapes": "杀组三",
        "recent_numbers_from": {"periods": 10, "positions": "345"}, "tolerance": "01"})j";

// The window's engine holding the scheme; nullptr (the benchmark skipped) when it is refused.
std::unique_ptr<Generation::Engine> schemeEngine(benchmark::State &state, const char *key, const char *scheme)
{
    auto e = Generation::MakeEngine(QString::fromLatin1(key));
    if (!e->Load(QJsonDocument::fromJson(scheme).object()).isEmpty()) {
        state.SkipWithError("bad scheme");
        return nullptr;
    }
    return e;
}

// The three-star and group windows over 5000 periods, each with 直落 and the
// recent numbers loaded again for every period.
void Backtest_5000Periods(benchmark::State &state, const char *key, const char *scheme)
{
    const auto e = schemeEngine(state, key, scheme);
    if (!e)
        return;
    backtestLoop(state, *e, 5000, nullptr);
}
BENCHMARK_CAPTURE(Backtest_5000Periods, three, "3", kThreeScheme)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Backtest_5000Periods, group, "group", kGroupScheme)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Generations of a window back to back, each with its own newest draw: the
// baselines of the 5000-period backtests above.
void Baseline_5000Generations(benchmark::State &state, const char *key, const char *scheme)
{
    const auto e = schemeEngine(state, key, scheme);
    if (!e)
        return;
    const QList<Backtest::Draw> draws = backtestDraws(5031);
    const Generation::DrawForm form = e->Form();
    for (auto _ : state) {
        for (int i = 0; i < 5000; ++i) {
            auto copy = e->Clone();
            copy->SetNewJiangHao(form.Cut(draws[i + 1].number));
            copy->Prepare(nullptr);
            auto g = copy->Generate(nullptr);
            benchmark::DoNotOptimize(g.numbers.constData());
        }
    }
}
BENCHMARK_CAPTURE(Baseline_5000Generations, three, "3", kThreeScheme)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Baseline_5000Generations, group, "group", kGroupScheme)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A scheme that reads no history (the all-sixteen one without 杀最近开出号 and
// 直落): one generation, and a 1000-period backtest of it.
std::unique_ptr<Generation::Engine> noHistoryEngine()
{
    auto e = Generation::MakeEngine(QStringLiteral("5"));
    FiveStar::Conditions c = allSixteen();
    c.recentNumbers.clear();
    c.directFall.reset();
    c.toleranceShown = FiveStar::ShownTolerance(14);
    Generation::ConditionsOf<FiveStar::Conditions>(*e)->Values() = c;
    return e;
}

void Baseline_FiveStar_NoHistory_OneGeneration(benchmark::State &state)
{
    const auto e = noHistoryEngine();
    FixedFiveDigitLookup lookup(&table());
    for (auto _ : state) {
        auto copy = e->Clone();
        copy->Prepare(&lookup);
        auto g = copy->Generate(&lookup);
        benchmark::DoNotOptimize(g.numbers.constData());
    }
}
BENCHMARK(Baseline_FiveStar_NoHistory_OneGeneration)->Unit(benchmark::kMillisecond);

void Backtest_FiveStar_NoHistory_1000Periods(benchmark::State &state)
{
    const auto e = noHistoryEngine();
    FixedFiveDigitLookup lookup(&table());
    backtestLoop(state, *e, 1000, &lookup);
}
BENCHMARK(Backtest_FiveStar_NoHistory_1000Periods)->Unit(benchmark::kMillisecond);

// Peak memory of the all-sixteen backtest over 1000 and then 5000 periods: what
// the longer run adds beyond its rows.
long peakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void Backtest_FiveStar_5000Periods(benchmark::State &state)
{
    const auto e = allSixteenEngine();
    const QList<Backtest::Draw> draws = backtestDraws(5031);
    FixedFiveDigitLookup lookup(&table());
    Backtest::Options o;
    o.periods = 1000;
    Backtest::Run(*e, draws, o, &lookup);
    const long after1000 = peakKiB();
    o.periods = 5000;
    for (auto _ : state) {
        const Backtest::Result r = Backtest::Run(*e, draws, o, &lookup);
        if (r.Periods() != 5000)
            state.SkipWithError("not every period ran");
        benchmark::DoNotOptimize(r.hits);
    }
    state.counters["peak_kib_after_1000"] = static_cast<double>(after1000);
    state.counters["peak_kib_after_5000"] = static_cast<double>(peakKiB());
}
BENCHMARK(Backtest_FiveStar_5000Periods)->Unit(benchmark::kMillisecond)->Iterations(1);

// Twenty variants of the all-sixteen scheme (one kill position toggled each) over
// 300 periods: from the base's outcomes through the evaluator, beside twenty
// independent backtests of the same variants.
std::vector<std::unique_ptr<Generation::Engine>> twentyVariants()
{
    std::vector<std::unique_ptr<Generation::Engine>> out;
    const auto base = allSixteenEngine();
    for (int m = 0; m < 20; ++m) {
        auto e = base->Clone();
        Generation::ConditionsOf<FiveStar::Conditions>(*e)->Values().killPosition[static_cast<std::size_t>(m % 5)].flip(
            static_cast<std::size_t>((m * 3) % 10));
        out.push_back(std::move(e));
    }
    return out;
}

void Baseline_Backtests_FiveStar_20Variants_300Periods(benchmark::State &state)
{
    const auto variants = twentyVariants();
    const QList<Backtest::Draw> draws = backtestDraws(331);
    FixedFiveDigitLookup lookup(&table());
    Backtest::Options o;
    o.periods = 300;
    for (auto _ : state)
        for (const auto &v : variants)
            benchmark::DoNotOptimize(Backtest::Run(*v, draws, o, &lookup).hits);
}
BENCHMARK(Baseline_Backtests_FiveStar_20Variants_300Periods)->Unit(benchmark::kMillisecond)->Iterations(3);

void Variants_FiveStar_20Variants_300Periods(benchmark::State &state)
{
    const auto base = allSixteenEngine();
    const auto variants = twentyVariants();
    const QList<Backtest::Draw> draws = backtestDraws(331);
    FixedFiveDigitLookup lookup(&table());
    auto basisOf = [&](const Generation::Engine &e) {
        auto p = e.Clone();
        p->Prepare(&lookup);
        return p->Basis(&lookup);
    };
    for (auto _ : state) {
        const Replay::Evaluator evaluator(basisOf(*base), Backtest::ReplayPeriods(*base, draws, 300));
        const Replay::Outcomes outcomes = *evaluator.Base();
        std::vector<std::shared_ptr<const Generation::ReplayBasis>> bases;
        for (const auto &v : variants)
            bases.push_back(basisOf(*v));
        benchmark::DoNotOptimize(evaluator.Variants(bases, outcomes)->size());
    }
}
BENCHMARK(Variants_FiveStar_20Variants_300Periods)->Unit(benchmark::kMillisecond)->Iterations(3);

// The chance baseline a backtest's summary adds: exact tails over 5000 periods,
// beside Backtest_5000Periods above as its baseline.
void Chance_5000Periods(benchmark::State &state)
{
    QList<double> chances;
    for (int i = 0; i < 5000; ++i)
        chances << 0.2 + 0.05 * (i % 5);
    for (auto _ : state) {
        const Chance::Baseline b = Chance::Compare(chances, 1550);
        benchmark::DoNotOptimize(b.upper);
    }
}
BENCHMARK(Chance_5000Periods)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
