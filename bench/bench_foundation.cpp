// Heavy paths of the number model and the data store, each beside a baseline
// measured in the same run.

#include <QSqlQuery>
#include "support/stored_draws.h"
#include "io/store/schema.h"
#include "support/store_fixtures.h"
#include "io/store/data_store.h"
#include "io/store/lookup_tables.h"
#include "io/store/secret_box.h"
#include "core/model/base_set_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Yields 0, step, 2 * step and so on below the limit, each padded with zeros to the width and
// parted by one blank: (5, 2) gives "00000 00002 ... 99998", 50 000 numbers. The step must be
// positive, or the loop does not end.
QString everyOther(int width, int step)
{
    QStringList parts;
    const int total = ModFunction::PowerOfTen(width);
    for (int v = 0; v < total; v += step)
        parts << QString::number(v).rightJustified(width, u'0');
    return parts.join(u' ');
}

void Baseline_Copy600k(benchmark::State &state)
{
    // 100 000 five-digit numbers with a blank each come to 6 * 100 000 characters, so this copy is
    // the floor for producing a full FanJi text.
    const QString text(600000, u'1');
    for (auto _ : state) {
        QString copy(text.constData(), text.size());  // a real copy, not shared
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(Baseline_Copy600k)->Unit(benchmark::kMillisecond);

// With nothing to leave out, the result is all 100 000 numbers, the longest text this width can
// give.
void FanJi_Width5_Empty(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ModFunction::FanJi(QString(), 5));
}
BENCHMARK(FanJi_Width5_Empty)->Unit(benchmark::kMillisecond);

void FanJi_Width5_50000(benchmark::State &state)
{
    // Built before the loop, so only FanJi is timed. The set holds the even numbers, which leaves
    // the 50 000 odd ones.
    const QString set = everyOther(5, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(ModFunction::FanJi(set, 5));
}
BENCHMARK(FanJi_Width5_50000)->Unit(benchmark::kMillisecond);

void Baseline_WriteFile4MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray bytes(4 << 20, 'x');
    for (auto _ : state) {
        // WriteOnly truncates, so each pass rewrites the same 4 MB file instead of growing it.
        // Nothing forces the bytes to disk, so the time is that of handing them to the system.
        QFile f(dir.filePath(QStringLiteral("f")));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
    }
}
BENCHMARK(Baseline_WriteFile4MB)->Unit(benchmark::kMillisecond);

// The rule work inside creating the file, without the store.
void BuildLookupRows(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(LookupTables::BuildFourDigitRows());
        benchmark::DoNotOptimize(LookupTables::BuildFiveDigitRows());
    }
}
BENCHMARK(BuildLookupRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void CreateDataFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Data/Data.mdb"));
    for (auto _ : state) {
        // Each pass must start without the file. On the first there is nothing to remove, and the
        // false returned is ignored.
        QFile::remove(file);
        if (!StoreSchema::CreateDataFile(file))
            state.SkipWithError("creating the data file failed");
    }
}
BENCHMARK(CreateDataFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void StoreFedDraws1000(benchmark::State &state)
{
    QTemporaryDir dir;
    DataStore store;
    store.login().SetSecretBox(SecretBox(dir.filePath(QStringLiteral("key"))));
    if (!store.Open(dir.path())) {
        state.SkipWithError("open failed");
        return;
    }
    QList<KaiJiangRecord> draws;
    const QDate first(2026, 1, 1);
    // 59 draws a day: i = 58 is 260101059, i = 59 starts the next day as 260102001, and i = 999
    // ends at 260117056, so no period number repeats. The factor 7919 shares no divisor with 100
    // 000, so the drawn numbers differ too: i = 13 gives 102947, cut to 02947.
    for (int i = 0; i < 1000; ++i) {
        const QDate d = first.addDays(i / 59);
        const int idx = i % 59 + 1;
        draws.append({d, d.toString(QStringLiteral("yyMMdd")) + QString::number(idx).rightJustified(3, u'0'), idx,
                      QString::number(i * 7919 % 100000).rightJustified(5, u'0')});
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the clock stopped, so every pass stores into a table without draws and only
        // the storing is timed.
        store.draws().ClearAllDraws();
        state.ResumeTiming();
        if (StoreFixtures::StoreFedDraws(store.file(), draws) != 1000)
            state.SkipWithError("store failed");
    }
}
BENCHMARK(StoreFedDraws1000)->Unit(benchmark::kMillisecond);

// Opening a data file of 100 000 draws, its pages checked (quick_check) as every
// start does; beside it the check alone, and creating a file as the first start does.
struct BigDataFile
{
    QTemporaryDir dir;
    QString file;
    BigDataFile()
    {
        // The store is local, so it is gone before a benchmark opens the file; only the directory
        // and the path stay.
        DataStore store;
        store.Open(dir.path());
        file = store.file().FilePath();
        StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(SpreadNumbers(100000)));
    }
};

BigDataFile &bigDataFile()
{
    // Made on the first call and shared by both benchmarks below, which call it before their timed
    // loops.
    static BigDataFile made;
    return made;
}

void OpenDataFile100kDraws(benchmark::State &state)
{
    const QString file = bigDataFile().file;
    for (auto _ : state) {
        // A new object each pass, so its destruction is timed along with the opening.
        DataFile f;
        if (!f.OpenFile(file) || f.State() != DataFile::FileState::Ready)
            state.SkipWithError("open failed");
    }
}
BENCHMARK(OpenDataFile100kDraws)->Unit(benchmark::kMillisecond);

void Baseline_QuickCheckAlone100kDraws(benchmark::State &state)
{
    const QString file = bigDataFile().file;
    DataFile f;
    f.OpenFile(file);
    for (auto _ : state) {
        QSqlQuery q = f.Query();
        if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
            state.SkipWithError("check failed");
    }
}
BENCHMARK(Baseline_QuickCheckAlone100kDraws)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // Qt's SQL drivers are plugins and need the application object, so it comes before any
    // benchmark runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
