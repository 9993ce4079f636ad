// The set tools' heavy paths, each beside a baseline measured in the same run.

#include "core/model/base_set_text.h"
#include "core/tools/intersection.h"
#include "core/tools/splice.h"
#include "gui/widgets/base_set_field.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString numbers(int width, int from, int step, int count)
{
    QStringList parts;
    const int total = ModFunction::PowerOfTen(width);
    for (int i = 0; i < count; ++i)
        parts << QString::number((from + i * step) % total).rightJustified(width, u'0');
    return parts.join(u' ');
}

// Baseline: writing every five-digit number as a base set, the output part
// every five-digit run has to pay.
void Baseline_FanJi_Width5_Empty(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ModFunction::FanJi(QString(), 5));
}
BENCHMARK(Baseline_FanJi_Width5_Empty)->Unit(benchmark::kMillisecond);

// "二星转五星" with all ten boxes holding 100 items each (target: under 50 ms).
void PingJie_2To5_TenBoxesOf100(benchmark::State &state)
{
    const QStringList boxes(10, numbers(2, 0, 1, 100));
    for (auto _ : state) {
        const auto r = ModPingJie::PingJie(2, boxes);
        benchmark::DoNotOptimize(r.text.constData());
    }
}
BENCHMARK(PingJie_2To5_TenBoxesOf100)->Unit(benchmark::kMillisecond);

// Baseline: one pass over 400 000 items of the eight inputs, counted only.
void Baseline_CountItems_8x50000(benchmark::State &state)
{
    QStringList sets;
    for (int b = 0; b < 8; ++b)
        sets << numbers(5, b * 7, 2, 50000);
    for (auto _ : state) {
        int n = 0;
        for (const QString &s : sets)
            n += ModJiaoJi::ItemCount(s);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(Baseline_CountItems_8x50000)->Unit(benchmark::kMillisecond);

// Eight five-digit sets of 50 000 items each, tolerance 0..2 (target: under 50 ms).
void JiaoJi_8x50000_Tolerance012(benchmark::State &state)
{
    QStringList sets;
    for (int b = 0; b < 8; ++b)
        sets << numbers(5, b * 7, 2, 50000);
    ModJiaoJi::ToleranceMask mask = 0;
    ModJiaoJi::ParseTolerance(QStringLiteral("012"), mask);
    for (auto _ : state) {
        const auto r = ModJiaoJi::JiaoJi(sets, mask);
        benchmark::DoNotOptimize(r.text.constData());
    }
}
BENCHMARK(JiaoJi_8x50000_Tolerance012)->Unit(benchmark::kMillisecond);

// Baseline: a plain text box with Qt's defaults showing every five-digit number.
void Baseline_PlainTextEdit_600k(benchmark::State &state)
{
    const QString text = ModFunction::FanJi(QString(), 5);
    QPlainTextEdit edit;
    edit.resize(600, 300);
    edit.show();
    for (auto _ : state) {
        edit.setPlainText(text);
        edit.repaint();
        state.PauseTiming();
        edit.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(Baseline_PlainTextEdit_600k)->Unit(benchmark::kMillisecond);

// The base-set field showing the same 600 000 characters, counted.
void BaseSetField_600k(benchmark::State &state)
{
    const QString text = ModFunction::FanJi(QString(), 5);
    BaseSetField field({QStringLiteral("复制")});
    field.setCountWidth(5);
    field.resize(600, 300);
    field.show();
    for (auto _ : state) {
        field.setText(text);
        field.edit()->repaint();
        state.PauseTiming();
        field.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BaseSetField_600k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // The field benchmarks need widgets; no display is wanted.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
