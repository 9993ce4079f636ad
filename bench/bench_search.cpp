// Condition search: the variants it evaluates per second beside independent
// backtests of the same variants, measured in the same run; one variant's share
// of a one-thread step beside one plain pass over a five-star failure array;
// whole searches with every slot the window fills by value over 300 training
// and 200 test draws; rolling walk-forward runs. Times and rates are
// wall-clock: the variants run on every core (pin them with taskset).

#include "core/generation/backtest.h"
#include "core/generation/engines/five_digit_lookup.h"
#include "core/generation/kit/engine.h"
#include "core/generation/rolling.h"
#include "core/generation/search.h"
#include "io/store/store_five_digit_lookup.h"
#include "support/synthetic_draws.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const FiveDigitTable &table()
{
    static const FiveDigitTable t = BuildShippedFiveDigitTable();
    return t;
}

QList<Backtest::Draw> draws(int count)
{
    QList<Backtest::Draw> out;
    for (const QString &n : SyntheticNumbers(count, 2027))
        out.append({QString::number(300000 - out.size()), n});
    return out;
}

// Five-star with 直落 and the recent numbers loaded for each period: the history
// slots a search keeps while it changes the others.
constexpr const char *kFiveScheme =
    R"j({"direct_fall": "34", "recent_numbers_from": {"periods": 10, "positions": "12345"}, "tolerance": "01"})j";
constexpr const char *kThreeScheme =
    R"j({"direct_fall": "3", "recent_numbers_from": {"periods": 10, "positions": "345"}, "tolerance": "01"})j";

std::unique_ptr<Generation::Engine> engineOf(benchmark::State &state, const char *key, const QByteArray &scheme)
{
    auto e = Generation::MakeEngine(QString::fromLatin1(key));
    if (!e->Load(QJsonDocument::fromJson(scheme).object()).isEmpty()) {
        state.SkipWithError("bad scheme");
        return nullptr;
    }
    return e;
}

// One step of a search: every variant of the scheme over 300 training periods.
void oneStep(benchmark::State &state, const Generation::Engine &e)
{
    const auto d = draws(600);
    FixedFiveDigitLookup lookup(&table());
    Search::Options o;
    o.maxSteps = 1;
    int variants = 0;
    for (auto _ : state) {
        const Search::Result r = Search::Run(e, d, o, &lookup);
        if (!r.refusal.isEmpty())
            state.SkipWithError("refused");
        variants = r.variants;
    }
    state.counters["variants"] = variants;
    state.counters["variants_per_s"] =
        benchmark::Counter(static_cast<double>(variants), benchmark::Counter::kIsIterationInvariantRate);
}

void Search_OneStep(benchmark::State &state, const char *key, const char *scheme)
{
    if (const auto e = engineOf(state, key, scheme))
        oneStep(state, *e);
}
BENCHMARK_CAPTURE(Search_OneStep, five, "5", kFiveScheme)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One step on one thread, its time divided by its variants: what one variant costs.
void Search_StepPerVariant(benchmark::State &state, const char *key, const char *scheme)
{
    const auto e = engineOf(state, key, scheme);
    if (!e)
        return;
    const auto d = draws(600);
    FixedFiveDigitLookup lookup(&table());
    Search::Options o;
    o.maxSteps = 1;
    o.threads = 1;
    // What a whole search shares is made once, before.
    Replay::Pool pool(1);
    const auto kit = Search::MakeKillKit(*e, o, &lookup, pool);
    int variants = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        const Search::Result r = Search::Run(*e, d, o, &lookup, pool, {}, nullptr, kit);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        if (!r.refusal.isEmpty() || r.variants == 0)
            state.SkipWithError("refused");
        variants = r.variants;
        state.SetIterationTime(took.count() / std::max(1, r.variants));
    }
    state.counters["variants"] = variants;
}
BENCHMARK_CAPTURE(Search_StepPerVariant, five, "5", kFiveScheme)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3);

// The baseline of a variant's cost: one plain pass over a five-star failure array.
void Baseline_PassFailureArray(benchmark::State &state)
{
    std::vector<std::uint8_t> failed(100000);
    for (std::size_t i = 0; i < failed.size(); ++i)
        failed[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 29);
    for (auto _ : state) {
        int kept = 0;
        for (std::uint8_t f : failed)
            kept += f < 2;
        benchmark::DoNotOptimize(kept);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_PassFailureArray)->Unit(benchmark::kMicrosecond);

// A five-star scheme holding a base set of 50 000 numbers, as users paste one.
void Search_OneStep_FiveBaseSet(benchmark::State &state)
{
    QString base;
    for (int v = 0; v < 100000; v += 2)
        base += QStringLiteral("%1 ").arg(v, 5, 10, QLatin1Char('0'));
    QJsonObject scheme = QJsonDocument::fromJson(kFiveScheme).object();
    scheme[QStringLiteral("base_set")] = base.trimmed();
    if (const auto e = engineOf(state, "5", QJsonDocument(scheme).toJson()))
        oneStep(state, *e);
}
BENCHMARK(Search_OneStep_FiveBaseSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(Search_OneStep, three, "3", kThreeScheme)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The baseline: the same variants as independent backtests over the same periods.
void Baseline_Backtests_OneStep(benchmark::State &state, const char *key, const char *scheme)
{
    const auto e = engineOf(state, key, scheme);
    if (!e)
        return;
    const auto d = draws(600).mid(Search::kDefaultTest);
    FixedFiveDigitLookup lookup(&table());
    const QList<QJsonObject> variants = Search::StepVariants(*e, e->Save(), Search::Slots(*e));
    Backtest::Options o;
    o.periods = Search::kDefaultTrain;
    for (auto _ : state) {
        for (const QJsonObject &v : variants) {
            auto copy = e->Clone();
            copy->Load(v);
            const Backtest::Result r = Backtest::Run(*copy, d, o, &lookup);
            benchmark::DoNotOptimize(r.hits);
        }
    }
    state.counters["variants"] = static_cast<double>(variants.size());
    state.counters["variants_per_s"] =
        benchmark::Counter(static_cast<double>(variants.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(Baseline_Backtests_OneStep, five, "5", kFiveScheme)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Baseline_Backtests_OneStep, three, "3", kThreeScheme)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Whole searches, every slot filled by value, at a 90% hit rate.
void Search_Whole_300_200(benchmark::State &state, const char *key, const char *scheme)
{
    const auto e = engineOf(state, key, scheme);
    if (!e)
        return;
    const auto d = draws(600);
    FixedFiveDigitLookup lookup(&table());
    Search::Options o;
    o.minHitRate = 0.9;  // the fixed target the earlier figures were measured at
    // One search untimed first: the heap then holds no garbage of building 五星号
    // above, which the first large allocation would otherwise tidy up inside the
    // timed search, on one thread, whatever the cores.
    Search::Result r = Search::Run(*e, d, o, &lookup);
    for (auto _ : state)
        r = Search::Run(*e, d, o, &lookup);
    state.counters["steps"] = r.steps;
    state.counters["variants"] = r.variants;
    state.counters["train_count"] = r.train.averageCount;
    state.counters["test_hit_rate"] = r.test.hitRate;
}
BENCHMARK_CAPTURE(Search_Whole_300_200, three_empty, "3", "{}")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Search_Whole_300_200, five_empty, "5", "{}")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Search_Whole_300_200, three_history, "3", kThreeScheme)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Search_Whole_300_200, five_history, "5", kFiveScheme)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Rolling walk-forward over the newest 1000 draws in folds of 50, each searched
// on the 300 draws before it: twenty whole searches and their replays.
void Rolling_1000_50_300(benchmark::State &state, const char *key, const char *scheme)
{
    const auto e = engineOf(state, key, scheme);
    if (!e)
        return;
    Rolling::Options o;
    o.periods = 1000;
    o.foldPeriods = 50;
    o.search.trainPeriods = 300;
    const auto d = draws(Rolling::DrawsNeeded(*e, o));
    FixedFiveDigitLookup lookup(&table());
    Rolling::Result r;
    for (auto _ : state)
        r = Rolling::Run(*e, d, o, &lookup);
    if (!r.refusal.isEmpty())
        state.SkipWithError("refused");
    state.counters["folds"] = static_cast<double>(r.folds.size());
    state.counters["record_hit_rate"] = r.record.hitRate;
    state.counters["record_p"] = r.record.chance.upper;
}
BENCHMARK_CAPTURE(Rolling_1000_50_300, three, "3", "{}")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(Rolling_1000_50_300, five, "5", "{}")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
