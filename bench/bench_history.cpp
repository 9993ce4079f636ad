// Verification against history, random base sets and the draw analysis views,
// each beside a baseline measured in the same run.

#include "support/plain_grid.h"
#include "core/analysis/draw_analysis.h"
#include "core/draws/draw_import.h"
#include "core/model/base_set_text.h"
#include "core/model/positions.h"
#include "core/tools/random_sets.h"
#include "core/tools/verification.h"
#include "gui/analysis/analysis_window.h"
#include "gui/shell/import_dialog.h"
#include "gui/tools/random_sets_window.h"
#include "gui/tools/verification_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/position_row.h"
#include "gui/widgets/spin_field.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "support/stored_draws.h"
#include <memory>

namespace {

// One data file with 20 000 draws for every benchmark of the run.
struct Fixture
{
    QTemporaryDir dir;
    DataStore store;
    QStringList numbers;  // newest first

    Fixture()
    {
        store.Open(dir.path());
        numbers = SpreadNumbers(20000);
        StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(numbers));
    }
};

Fixture &fixture()
{
    static Fixture f;  // built once, after QApplication exists
    return f;
}

// Every five-digit number: a base set of 100 000 entries.
QString bigBaseSet()
{
    QStringList parts;
    parts.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        parts << QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    return parts.join(u' ');
}

// Baseline: reading the 1000 newest draws from the data file.
void Baseline_Read1000Draws(benchmark::State &state)
{
    DataStore &store = fixture().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.draws().RecentDraws(1000, DrawTable::DrawOrder::ByQiShu));
}
BENCHMARK(Baseline_Read1000Draws)->Unit(benchmark::kMillisecond);

// Baseline: a grid filled with 1000 rows of 53 plain numbers and painted.
void Baseline_Grid1000x53(benchmark::State &state)
{
    PlainGridBaseline(state, 1000, 53, {1100, 650});
}
BENCHMARK(Baseline_Grid1000x53)->Unit(benchmark::kMillisecond);

// One view of "开奖号分析" built from the 1000 newest draws and shown, from the
// click of its button to the repainted window (target: under 100 ms each).
void AnalysisView(benchmark::State &state)
{
    const int view = static_cast<int>(state.range(0));
    FrmJiangHao w(fixture().store.draws());
    w.show();
    state.SetLabel(QString::fromUtf8(DrawAnalysis::kViewCaptions[static_cast<std::size_t>(view)]).toStdString());
    for (auto _ : state) {
        w.ViewButtons()->button(view)->click();
        w.repaint();
    }
}
BENCHMARK(AnalysisView)->DenseRange(0, DrawAnalysis::kViews - 1)->Unit(benchmark::kMillisecond);

// The engine alone for the widest view.
void AnalysisTable_Basic1000(benchmark::State &state)
{
    QList<DrawAnalysis::Draw> draws;
    for (const QString &n : fixture().numbers.mid(0, 1000))
        draws.append({QStringLiteral("261213059"), n});
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawAnalysis::Build(DrawAnalysis::View::JiBen, draws, QStringLiteral("12345")));
}
BENCHMARK(AnalysisTable_Basic1000)->Unit(benchmark::kMillisecond);

// Baseline: one pass over the 100 000-number base set (its flags).
void Baseline_Flags100000(benchmark::State &state)
{
    const QString text = bigBaseSet();
    for (auto _ : state)
        benchmark::DoNotOptimize(ModFunction::EntryFlags(text, 5));
}
BENCHMARK(Baseline_Flags100000)->Unit(benchmark::kMillisecond);

// "开始验证": a 100 000-number base set against 20 000 loaded draws (target: under 100 ms).
void Verify100000Over20000(benchmark::State &state)
{
    const QString text = ModCheckHaoMa::NormaliseDaDi(bigBaseSet());
    const QStringList tongJi = ModWeiShu::TongJiHaos(fixture().numbers, u"12345");
    for (auto _ : state) {
        const auto r = ModCheckHaoMa::Check(text, tongJi, 5);
        benchmark::DoNotOptimize(r.runs.longestMiss);
    }
}
BENCHMARK(Verify100000Over20000)->Unit(benchmark::kMillisecond);

// The same from the click on "开始验证" in the window, with 20 000 draws loaded and
// the base set pasted: verdicts written to the grid, the grid moved, the result
// shown (target: under 100 ms).
void CheckWindow_Verify100000Over20000(benchmark::State &state)
{
    MsgBox::Capture capture;
    FrmCheckHaoMa w(fixture().store.draws());
    w.show();
    QCoreApplication::processEvents();  // the first load
    for (int p = 0; p < 2; ++p)
        w.Positions()->button(p)->click();
    w.PeriodList()->setCurrentText(QStringLiteral("20000期"));
    w.DaDiBox()->setText(bigBaseSet());
    if (w.Grid()->rows() != 20000 || w.DaDiBox()->count() != 100000) {
        state.SkipWithError("window not loaded");
        return;
    }
    for (auto _ : state) {
        w.StartButton()->click();
        w.repaint();
    }
}
BENCHMARK(CheckWindow_Verify100000Over20000)->Unit(benchmark::kMillisecond);

// Baseline: making 999 three-star sets of 999 numbers, nothing else.
void Baseline_Make999Sets(benchmark::State &state)
{
    QRandomGenerator rng(1);
    for (auto _ : state)
        for (int k = 0; k < 999; ++k)
            benchmark::DoNotOptimize(ModRnd::Get3XingDaDi(999, rng));
}
BENCHMARK(Baseline_Make999Sets)->Unit(benchmark::kMillisecond)->Iterations(3);

// "生成大底" of 999 three-star sets of 999 numbers: made with the progress bar
// running, stored, and shown with their omissions over 1000 listed draws
// (target: under 2 s).
void GenerateShown999Sets(benchmark::State &state)
{
    MsgBox::Capture capture;
    const QStringList listed = fixture().numbers.mid(0, 1000);
    FrmRnd w({&fixture().store.randomSets(), [&listed] { return listed; }});
    w.show();
    w.KindList()->setCurrentIndex(1);
    w.CountBox()->setText(QStringLiteral("999"));
    w.SetsBox()->setText(QStringLiteral("999"));
    QSignalSpy done(&w, &FrmRnd::generated);
    for (auto _ : state) {
        w.GenerateButton()->click();
        if (!done.wait(20000) || w.Grid()->rows() != 999) {
            state.SkipWithError("generation did not finish");
            break;
        }
    }
}
BENCHMARK(GenerateShown999Sets)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- import of 400 000 draws beside the bare SQLite import of the same rows ----

constexpr int kImportRows = 400000;

// The rows as an import file holds them ("期号 开奖号") and as the table stores
// them ("日期,期号,期数,开奖号"), 59 a day from 2001-01-01.
struct ImportRows {
    QByteArray file, table;
    ImportRows()
    {
        QDate day(2001, 1, 1);
        for (int n = 0; n < kImportRows; day = day.addDays(1))
            for (int i = 1; i <= 59 && n < kImportRows; ++i, ++n) {
                const QByteArray id = day.toString(QStringLiteral("yyMMdd")).toLatin1() +
                                      QByteArray::number(i).rightJustified(3, '0');
                const QByteArray number = QByteArray::number(n * 7919 % 100000).rightJustified(5, '0');
                file += id + ' ' + number + '\n';
                table += day.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + ',' + id + ',' +
                         QByteArray::number(i) + ',' + number + '\n';
            }
    }
};
const ImportRows &importRows()
{
    static const ImportRows rows;
    return rows;
}

// A fresh data file in its own folder, made outside the timing.
struct EmptyStore {
    QTemporaryDir dir;
    DataStore store;
    EmptyStore() { store.Open(dir.path()); }
    // A file beside the store holding `bytes`; its path.
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

// Baseline: the sqlite3 shell's ".import" of the same rows into the same table,
// in one transaction: the floor of any import.
void Baseline_SqliteImport400000(benchmark::State &state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        state.SkipWithError("no sqlite3 shell");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto empty = std::make_unique<EmptyStore>();
        const QString rows = empty->Write(QStringLiteral("rows.csv"), importRows().table);
        const QString file = empty->store.file().FilePath();
        empty->store.file().Close();
        state.ResumeTiming();
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file});
        shell.write(QStringLiteral("BEGIN;\n.mode csv\n.import '%1' 开奖表\nCOMMIT;\n").arg(rows).toUtf8());
        shell.closeWriteChannel();
        if (!shell.waitForFinished(120000) || shell.exitCode() != 0)
            state.SkipWithError("sqlite3 failed");
    }
}
BENCHMARK(Baseline_SqliteImport400000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What "导入开奖数据…" and cuisun-cli import do: the file read and checked, the
// rows sorted against the stored ones and written in one transaction.
void Import400000(benchmark::State &state)
{
    const QByteArray &bytes = importRows().file;
    for (auto _ : state) {
        state.PauseTiming();
        auto empty = std::make_unique<EmptyStore>();
        state.ResumeTiming();
        const DrawImport::CheckedFile rows = DrawImport::Check(bytes);
        const DrawTable::ImportResult r = empty->store.draws().ImportDraws(rows, false);
        if (!r.ok || r.added != kImportRows)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(Import400000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same through "导入开奖数据…": from the chosen file to the written message,
// read, previewed and written off the window's thread.
void ImportDialog400000(benchmark::State &state)
{
    MsgBox::Capture capture;
    for (auto _ : state) {
        state.PauseTiming();
        auto empty = std::make_unique<EmptyStore>();
        const QString path = empty->Write(QStringLiteral("draws.txt"), importRows().file);
        FrmImport w(empty->store.draws());
        w.show();
        QSignalSpy previewed(&w, &FrmImport::previewed);
        QSignalSpy written(&w, &FrmImport::written);
        state.ResumeTiming();
        w.LoadFile(path);
        if (!previewed.wait(60000) || !w.ImportButton()->isEnabled()) {
            state.SkipWithError("preview failed");
            break;
        }
        w.ImportButton()->click();
        if (!written.wait(60000) || !written.first().value(0).toBool()) {
            state.SkipWithError("import failed");
            break;
        }
    }
}
BENCHMARK(ImportDialog400000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A field of /proc/self/status in MB (VmRSS, VmHWM); 0 where there is none.
double statusMb(const QByteArray &field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Five previews of an 8 MB file of one valid row and 4 M bad rows, each dialog
// closed: the process's memory before, at its peak during one, and after all.
void PreviewMemory8MBadRows(benchmark::State &state)
{
    MsgBox::Capture capture;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("261213001 12345\n");
        f.write(QByteArray("x\n").repeated(4 * 1024 * 1024 - 16));
    }
    auto empty = std::make_unique<EmptyStore>();
    double before = 0, peak = 0, during = 0, after = 0;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        before = statusMb("VmRSS");
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");  // the peak counts from here
        clear.close();
        for (int k = 0; k < 5; ++k) {
            auto *w = new FrmImport(empty->store.draws());
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
            QSignalSpy previewed(w, &FrmImport::previewed);
            w->LoadFile(path);
            if (!previewed.wait(60000)) {
                state.SkipWithError("preview failed");
                return;
            }
            during = std::max(during, statusMb("VmRSS"));
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        peak = statusMb("VmHWM");
        after = statusMb("VmRSS");
    }
    state.counters["before_MB"] = before;
    state.counters["dialog_open_MB"] = during;
    state.counters["peak_MB"] = peak;
    state.counters["after_five_MB"] = after;
}
BENCHMARK(PreviewMemory8MBadRows)->Unit(benchmark::kMillisecond)->Iterations(1);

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
