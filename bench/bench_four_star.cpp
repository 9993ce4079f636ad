// Four-star generation with all sixteen slots in force beside writing its
// 10 000 numbers, and a layout-B picker from "选择" to its filled grid of 1000
// draws beside reading those draws alone; each pair from the same run.

#include "core/generation/engines/four_star.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/condition_records.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"
#include "gui/generation/pickers/four_star_pickers.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/stored_picker_draws.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include "support/stored_draws.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString four(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
}

// Every slot in force, with fields of the size users fill them to.
FourStar::Conditions allSixteen()
{
    FourStar::Conditions c;
    QStringList base;
    for (int n = 0; n < 10000; n += 2)
        base << four(n);
    c.baseSet = base.join(u' ');
    c.killPosition[0].set(4);
    c.killPosition[3].set(7);
    c.bankerDigits.set(1).set(3).set(8);
    c.bankerHits.set(1).set(2);
    c.bankerGroups = QStringLiteral("56789 01234 13579");
    c.bankerGroupHits.set(1).set(2);
    c.spans.set(0);
    c.sums = QStringLiteral("0,1,2,34,35,36");
    c.road012 = QStringLiteral("0000,1111,2222");
    c.bigSmall = QStringLiteral("大大大大,小小小小");
    c.oddEven = QStringLiteral("奇奇奇奇,偶偶偶偶");
    c.edgeMiddle = QStringLiteral("边边边边");
    c.shapes = QStringLiteral("豹子,4连,组24");
    c.sumPeriods = QStringLiteral("10");
    c.diffPeriods = QStringLiteral("10");
    QStringList sums, diffs;
    for (int i = 0; i < 10; ++i) {
        const QString h = four(i * 997 % 10000);
        sums << modXingTai::GetRiMaHe(h);
        diffs << modXingTai::GetRiMaCha(h);
    }
    c.sumSignatures = sums.join(u'|');
    c.diffSignatures = diffs.join(u'|');
    QStringList recent;
    for (int i = 0; i < 1000; ++i)
        recent << four(i * 37 % 10000);
    c.recentNumbers = recent.join(u' ');
    c.directFall.set(3);
    c.newJiangHao = QStringLiteral("2345");
    c.pairs = QStringLiteral("12,56,89");
    c.toleranceTicked = FourStar::DigitToggles("0000001111");
    return c;
}

// Baseline: writing all 10 000 numbers as the output text.
void Baseline_Write10000(benchmark::State &state)
{
    const std::vector<std::uint8_t> all(10000, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ModFunction::JoinFlagged(all, 4));
}
BENCHMARK(Baseline_Write10000)->Unit(benchmark::kMicrosecond);

void Generate_AllSixteen(benchmark::State &state)
{
    auto e = Generation::MakeEngine(QStringLiteral("4"));
    Generation::ConditionsOf<FourStar::Conditions>(*e)->Values() = allSixteen();
    if (!e->Prepare(nullptr).Ok() || e->InForce().count() != 16)
        state.SkipWithError("not all sixteen in force");
    for (auto _ : state)
        benchmark::DoNotOptimize(e->Generate(nullptr).count);
}
BENCHMARK(Generate_AllSixteen)->Unit(benchmark::kMicrosecond);

// A data file of 1000 stored draws for the pickers.
struct Store
{
    QTemporaryDir dir;
    DataStore store;
    StoredPickerDraws source{&store.draws(), &store.lookups()};
    Store()
    {
        store.Open(dir.path());
        StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(SpreadNumbers(1000)));
    }
};

// Baseline: reading the 1000 draws the picker lists.
void read1000Draws(benchmark::State &state, Store *store)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PickerDrawList(&store->source).size());
}

// From "选择" to the filled grid: the dialog made, the draws read, 统计号,
// values, gaps, marks and the enumerated kill count (the half-second deferral
// that lets the dialog show first is left out).
void layoutB(benchmark::State &state, Store *store, FourStarPickers::Kind kind)
{
    TiaoJian4Xing record;
    record.DaXiao = QStringLiteral("大大大大,小小小小");
    record.Lu012 = QStringLiteral("0000,1212");
    record.HeZhi = QStringLiteral("18");
    ValueButtonSpec spec = FourStarPickers::LayoutBSpec(kind);
    spec.loadDelayMs = 0;
    QString *field = kind == FourStarPickers::Kind::DaXiao ? &record.DaXiao
                     : kind == FourStarPickers::Kind::Lu012 ? &record.Lu012
                                                            : &record.HeZhi;
    for (auto _ : state) {
        ValueButtonPicker picker(spec, field, &store->source);
        while (!picker.isLoaded())
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(picker.grid());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Store s;
    using Kind = FourStarPickers::Kind;
    benchmark::RegisterBenchmark("Baseline_Read1000Draws", read1000Draws, &s)->Unit(benchmark::kMillisecond);
    for (const auto &[name, kind] : {std::pair{"Picker_DaXiao_ToFilledGrid", Kind::DaXiao},
                                     std::pair{"Picker_012Lu_ToFilledGrid", Kind::Lu012},
                                     std::pair{"Picker_HeZhi_ToFilledGrid", Kind::HeZhi}})
        benchmark::RegisterBenchmark(name, layoutB, &s, kind)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
