// Peak memory of cuisun-cli reading a 64 MB input, for each command that reads one,
// beside the input's size and the program's peak on an empty input, in the same run.

#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "support/stored_draws.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kInputBytes = 64 * 1024 * 1024 - 64;
using Words = std::vector<const char *>;

struct Inputs
{
    QTemporaryDir dir;
    QString empty, baseSet, scheme;

    // Written piece by piece, so that this process stays small: a child's peak counts
    // from the size of the process it was forked from.
    Inputs()
    {
        empty = dir.filePath(QStringLiteral("empty.txt"));
        QFile(empty).open(QIODevice::WriteOnly);
        baseSet = dir.filePath(QStringLiteral("set.txt"));
        scheme = dir.filePath(QStringLiteral("scheme.json"));
        QFile set(baseSet), json(scheme);
        set.open(QIODevice::WriteOnly);
        json.open(QIODevice::WriteOnly);
        json.write(R"({"window":"5","base_set":")");
        // Numbers of five digits, one blank between: a base set of nearly 64 MB.
        QByteArray piece;
        qint64 written = 0;
        for (int i = 0; written + piece.size() + 6 < kInputBytes; ++i) {
            if (i > 0)
                piece += ' ';
            piece += QByteArray::number(i % 100000).rightJustified(5, '0');
            if (piece.size() >= (1 << 20)) {
                set.write(piece);
                json.write(piece);
                written += piece.size();
                piece.clear();
            }
        }
        set.write(piece);
        json.write(piece);
        json.write(R"("})");
        {
            DataStore store;
            store.Open(dir.path());
            StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(SpreadNumbers(1000)));
        }
        malloc_trim(0);
    }
};

Inputs &inputs()
{
    static Inputs i;
    return i;
}

struct ChildRun {
    double peakMb = -1;  // -1: the child failed
    double seconds = 0;
};

// Runs `exe` (found on PATH when it has no slash) with the file on standard input:
// its peak resident size and its wall time.
ChildRun runChild(const QByteArray &exe, const QStringList &args, const QString &stdinFile)
{
    std::vector<QByteArray> owned{exe};
    for (const QString &a : args)
        owned.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray in = stdinFile.toUtf8();
    QElapsedTimer clock;
    clock.start();
    // fork, not posix_spawn: a child sharing this process's memory until exec would
    // count this process's peak as its own.
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = open(in.constData(), O_RDONLY);
        const int null = open("/dev/null", O_WRONLY);
        if (input < 0 || null < 0 || dup2(input, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0)
            _exit(126);
        execvp(exe.constData(), argv.data());
        _exit(127);
    }
    ChildRun run;
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    return run;
}

// Runs cuisun-cli with the file on standard input; its peak resident size in MB, or -1.
double peakMb(const QStringList &args, const QString &stdinFile)
{
    return runChild(QByteArrayLiteral(CUISUN_BIN_DIR "/cuisun-cli"), args, stdinFile).peakMb;
}

void CliPeakMemory(benchmark::State &state, const Words &command, bool scheme)
{
    Inputs &in = inputs();
    QStringList args{QStringLiteral("--data-dir"), in.dir.path()};
    for (const char *word : command)
        args << QString::fromUtf8(word);
    if (scheme)
        args << in.scheme;
    double peak = 0, baseline = 0;
    for (auto _ : state) {
        peak = peakMb(args, scheme ? in.empty : in.baseSet);
        // The program's own floor: a command that reads an empty input.
        baseline = peakMb({QStringLiteral("dadi"), QStringLiteral("tidy")}, in.empty);
    }
    if (peak < 0 || baseline < 0) {
        state.SkipWithError("cuisun-cli failed");
        return;
    }
    const double inputMb = kInputBytes / (1024.0 * 1024.0);
    state.counters["input_MB"] = inputMb;
    state.counters["peak_MB"] = peak;
    state.counters["empty_input_peak_MB"] = baseline;
    state.counters["peak_per_input"] = peak / inputMb;
}

// 400 000 draws as an import file holds them ("期号 开奖号") and as the table stores
// them, for the sqlite3 shell; an empty data file to copy for each run.
struct ImportInputs {
    static constexpr int kRows = 400000;
    QTemporaryDir dir;
    QString file, table, script, emptyData;

    ImportInputs()
    {
        file = dir.filePath(QStringLiteral("draws.txt"));
        table = dir.filePath(QStringLiteral("rows.csv"));
        script = dir.filePath(QStringLiteral("import.sql"));
        QFile f(file), t(table), sql(script);
        f.open(QIODevice::WriteOnly);
        t.open(QIODevice::WriteOnly);
        sql.open(QIODevice::WriteOnly);
        QDate day(2001, 1, 1);
        for (int n = 0; n < kRows; day = day.addDays(1))
            for (int i = 1; i <= 59 && n < kRows; ++i, ++n) {
                const QByteArray id =
                    day.toString(QStringLiteral("yyMMdd")).toLatin1() + QByteArray::number(i).rightJustified(3, '0');
                const QByteArray number = QByteArray::number(n * 7919 % 100000).rightJustified(5, '0');
                f.write(id + ' ' + number + '\n');
                t.write(day.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + ',' + id + ',' + QByteArray::number(i) +
                        ',' + number + '\n');
            }
        sql.write(QStringLiteral("BEGIN;\n.mode csv\n.import '%1' 开奖表\nCOMMIT;\n").arg(table).toUtf8());
        {
            DataStore store;
            store.Open(dir.filePath(QStringLiteral("empty")));
            emptyData = store.file().FilePath();
        }
        malloc_trim(0);
    }

    // A data folder holding the empty file; its path.
    QString freshDataDir(int n) const
    {
        const QString d = dir.filePath(QStringLiteral("run%1").arg(n));
        QDir().mkpath(d + QStringLiteral("/Data"));
        QFile::copy(emptyData, d + QStringLiteral("/Data/Data.mdb"));
        return d;
    }
};

// cuisun-cli import of 400 000 draws beside the sqlite3 shell's ".import" of the
// same rows into the same table in one transaction, each a child of this process:
// peak memory and wall time of both.
void ImportPeakMemory400000(benchmark::State &state)
{
    static const ImportInputs in;
    static int runs = 0;
    ChildRun cli, shell;
    for (auto _ : state) {
        const QString mine = in.freshDataDir(++runs), floor = in.freshDataDir(++runs);
        cli = runChild(QByteArrayLiteral(CUISUN_BIN_DIR "/cuisun-cli"),
                       {QStringLiteral("--data-dir"), mine, QStringLiteral("import"), in.file},
                       QStringLiteral("/dev/null"));
        shell = runChild("sqlite3", {QStringLiteral("-bail"), floor + QStringLiteral("/Data/Data.mdb")}, in.script);
    }
    if (cli.peakMb < 0 || shell.peakMb < 0) {
        state.SkipWithError("cuisun-cli or sqlite3 failed");
        return;
    }
    state.counters["peak_MB"] = cli.peakMb;
    state.counters["sqlite3_peak_MB"] = shell.peakMb;
    state.counters["seconds"] = cli.seconds;
    state.counters["sqlite3_seconds"] = shell.seconds;
    state.counters["time_per_sqlite3"] = cli.seconds / shell.seconds;
}

}  // namespace

BENCHMARK(ImportPeakMemory400000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CliPeakMemory, dadi_count, Words{"dadi", "count", "--width", "5"}, false)->Iterations(1);
BENCHMARK_CAPTURE(CliPeakMemory, dadi_tidy, Words{"dadi", "tidy"}, false)->Iterations(1);
BENCHMARK_CAPTURE(CliPeakMemory, dadi_complement, Words{"dadi", "complement", "--width", "5"}, false)->Iterations(1);
BENCHMARK_CAPTURE(CliPeakMemory, verify, Words{"verify", "--positions", "12345", "--periods", "1000"}, false)
    ->Iterations(1);
BENCHMARK_CAPTURE(CliPeakMemory, generate, Words{"generate", "--json"}, true)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
