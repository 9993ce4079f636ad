// Five-star generation beside the cost of only writing 100 000 numbers as text,
// measured in the same run. The lookup table is in memory, as after its first use.

#include "io/store/data_store.h"
#include "core/generation/engines/five_star.h"
#include "io/store/store_five_digit_lookup.h"
#include "core/model/base_set_text.h"

#include <QTemporaryDir>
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

// Every slot in force, with fields of the size users fill them to.
FiveStar::Conditions allSixteen()
{
    FixedFiveDigitLookup lookup(&table());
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
    c.sumIds = FiveStar::SignatureIds(
        QStringLiteral("(3,4,5,6,7,8,9)|(1,3,5,7,9,11)|(0,2,4,6)|(10,12,14)|(4,5,6,7,8,9,10)"), false, &lookup);
    c.diffPeriods = QStringLiteral("3");
    c.diffIds = FiveStar::SignatureIds(QStringLiteral("(1,2,3,4)|(0,1,2)|(2,4,6)"), true, &lookup);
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

void Generate_NoCondition(benchmark::State &state)
{
    const FiveStar::Conditions c;
    for (auto _ : state) {
        auto r = FiveStar::Generate(c, nullptr);
        benchmark::DoNotOptimize(r.numbers.constData());
    }
}
BENCHMARK(Generate_NoCondition)->Unit(benchmark::kMillisecond);

// Tolerance 0..9 of 16 slots keeps most numbers: the output is nearly full.
void Generate_AllSixteen_WideTolerance(benchmark::State &state)
{
    FiveStar::Conditions c = allSixteen();
    c.toleranceTicked.set();
    FixedFiveDigitLookup lookup(&table());
    int count = 0;
    for (auto _ : state) {
        auto r = FiveStar::Generate(c, &lookup);
        count = r.count;
        if (r.inForce.count() != 16)
            state.SkipWithError("not every slot in force");
        benchmark::DoNotOptimize(r.numbers.constData());
    }
    state.counters["kept"] = count;
}
BENCHMARK(Generate_AllSixteen_WideTolerance)->Unit(benchmark::kMillisecond);

void Generate_AllSixteen_Tolerance01(benchmark::State &state)
{
    FiveStar::Conditions c = allSixteen();
    c.toleranceTicked = FiveStar::DigitToggles(0b11);
    FixedFiveDigitLookup lookup(&table());
    int count = 0;
    for (auto _ : state) {
        auto r = FiveStar::Generate(c, &lookup);
        count = r.count;
        benchmark::DoNotOptimize(r.numbers.constData());
    }
    state.counters["kept"] = count;
}
BENCHMARK(Generate_AllSixteen_Tolerance01)->Unit(benchmark::kMillisecond);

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

}  // namespace

BENCHMARK_MAIN();
