// The five-star window: from the click on "开始做号" to all 100 000 numbers
// shown, beside setting the same text into a bare base-set field and beside
// the engine alone, measured in the same run.

#include "core/generation/kit/engine.h"
#include "gui/generation/five_star_window.h"
#include "io/store/store_five_digit_lookup.h"
#include "core/model/base_set_text.h"
#include "gui/widgets/base_set_field.h"

#include <QApplication>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

const FiveDigitTable &table()
{
    static const FiveDigitTable t = BuildShippedFiveDigitTable();
    return t;
}

// Baseline: the same 100 000 numbers set into a bare field and painted.
void BareField_100k(benchmark::State &state)
{
    const QString text = ModFunction::FanJi(QString(), 5);
    BaseSetField field({QStringLiteral("反选"), QStringLiteral("复制")});
    field.setCountWidth(5);
    field.resize(260, 380);
    field.show();
    for (auto _ : state) {
        field.setText(text);
        field.edit()->repaint();
        state.PauseTiming();
        field.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BareField_100k)->Unit(benchmark::kMillisecond);

// Baseline: the engine alone, no condition in force, each time a new one as for
// a first generation (its tables made afresh).
void Engine_100k(benchmark::State &state)
{
    FixedFiveDigitLookup lookup(&table());
    for (auto _ : state) {
        auto e = Generation::MakeEngine(QStringLiteral("5"));
        e->Prepare(&lookup);
        benchmark::DoNotOptimize(e->Generate(&lookup).count);
    }
}
BENCHMARK(Engine_100k)->Unit(benchmark::kMillisecond);

// The window: click, generation, output written, counted and painted.
void Window_StartZhuoHao_100k(benchmark::State &state)
{
    FixedFiveDigitLookup lookup(&table());
    Frm5Xing w({nullptr, nullptr, nullptr, {}, &lookup, {}});
    w.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        w.startButton()->click();
        w.outputField()->edit()->repaint();
        state.PauseTiming();
        if (w.outputField()->text().size() != 599999)
            state.SkipWithError("not all numbers shown");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Window_StartZhuoHao_100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    QApplication::setFont(f);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
