// Three-star generation and the tolerance-row refresh that runs on every
// keystroke, each beside a baseline from the same run: writing the 1000 numbers
// as text, and a refresh with no condition in force.

#include "core/generation/engines/three_star.h"
#include "core/generation/kit/engine.h"
#include "gui/generation/three_star_window.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

// Every slot in force, with fields of the size users fill them to.
ThreeStar::Conditions allSixteenConditions()
{
    ThreeStar::Conditions c;
    QStringList base;
    for (int n = 0; n < 1000; n += 2)
        base << QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
    c.baseSet = base.join(u' ');
    c.killPosition[0].set(4);
    c.killPosition[2].set(7);
    c.bankerDigits.set(1).set(3).set(8);
    c.bankerHits.set(1).set(2);
    c.bankerGroups = QStringLiteral("56789,01234 13579");
    c.bankerGroupHits.set(1).set(2);
    c.spans.set(0);
    c.sums = QStringLiteral("0,1,2,25,26,27");
    c.road012 = QStringLiteral("000,111,222");
    c.bigSmall = QStringLiteral("大大大,小小小");
    c.oddEven = QStringLiteral("奇奇奇,偶偶偶");
    c.edgeMiddle = QStringLiteral("边边边");
    c.shapes = QStringLiteral("杀豹子,杀3连号");
    c.sumPeriods = QStringLiteral("10");
    c.diffPeriods = QStringLiteral("10");
    QStringList sums, diffs;
    for (int i = 0; i < 10; ++i) {
        const QString h = QStringLiteral("%1").arg(i * 97 % 1000, 3, 10, QChar(u'0'));
        sums << modXingTai::GetRiMaHe(h);
        diffs << modXingTai::GetRiMaCha(h);
    }
    c.sumSignatures = sums.join(u'|');
    c.diffSignatures = diffs.join(u'|');
    QStringList recent;
    for (int i = 0; i < 200; ++i)
        recent << QStringLiteral("%1").arg(i * 37 % 1000, 3, 10, QChar(u'0'));
    c.recentNumbers = recent.join(u' ');
    c.directFall.set(3);
    c.newJiangHao = QStringLiteral("345");
    c.pairs = QStringLiteral("12,56,89");
    c.toleranceTicked = ThreeStar::DigitToggles("0000001111");
    return c;
}

// The window's engine holding those conditions, prepared as "开始做号" prepares.
std::unique_ptr<Generation::Engine> allSixteen()
{
    auto e = Generation::MakeEngine(QStringLiteral("3"));
    Generation::ConditionsOf<ThreeStar::Conditions>(*e)->Values() = allSixteenConditions();
    e->Prepare(nullptr);
    return e;
}

// Baseline: writing all 1000 numbers as the output text.
void Baseline_Write1000(benchmark::State &state)
{
    const std::vector<std::uint8_t> all(1000, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ModFunction::JoinFlagged(all, 3));
}
BENCHMARK(Baseline_Write1000)->Unit(benchmark::kMicrosecond);

void Generate_AllSixteen(benchmark::State &state)
{
    const auto e = allSixteen();
    if (e->InForce().count() != 16)
        state.SkipWithError("not all sixteen in force");
    for (auto _ : state)
        benchmark::DoNotOptimize(e->Generate(nullptr).count);
}
BENCHMARK(Generate_AllSixteen)->Unit(benchmark::kMicrosecond);

// The engine's part of RefreshRongCuo: every pass list and the count in force.
void InForce_AllSixteen(benchmark::State &state)
{
    const auto e = allSixteen();
    for (auto _ : state)
        benchmark::DoNotOptimize(e->InForce().count());
}
BENCHMARK(InForce_AllSixteen)->Unit(benchmark::kMicrosecond);

// The window: one keystroke in a condition field with all sixteen slots in
// force, beside the same keystroke with none in force.
void windowKeystroke(benchmark::State &state, bool allInForce)
{
    ConditionRecords records;
    Frm3Xing w({nullptr, nullptr, nullptr, {}, nullptr, {}, &records});
    w.show();
    auto *sums = w.findChild<QLineEdit *>(QStringLiteral("FlatEdit4"));
    if (allInForce) {
        QJsonObject o = allSixteen()->Save();
        o.insert(QStringLiteral("window"), QStringLiteral("3"));
        const QString path = QDir::temp().filePath(QStringLiteral("bench_three_star.json"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(o).toJson());
        f.close();
        w.LoadScheme(path);
        QFile::remove(path);
        w.RefreshRongCuo();
    }
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state)
        sums->setText(QStringLiteral("0,1,2,25,26,2") + QString::number(i++ % 2 ? 6 : 7));
    int shown = 0;
    for (int t = 0; t < 10; ++t)
        shown += !w.toleranceRow()->button(t)->isHidden();
    if (allInForce && shown != 10)
        state.SkipWithError("not all sixteen in force");
}

void Window_Keystroke_NoneInForce(benchmark::State &state)
{
    windowKeystroke(state, false);
}
BENCHMARK(Window_Keystroke_NoneInForce)->Unit(benchmark::kMicrosecond);

void Window_Keystroke_AllSixteen(benchmark::State &state)
{
    windowKeystroke(state, true);
}
BENCHMARK(Window_Keystroke_AllSixteen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
