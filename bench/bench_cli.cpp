// Peak memory of cuisun-cli reading a 64 MB input, for each command that reads one,
// beside the input's size and the program's peak on an empty input, in the same run.

#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include <QCoreApplication>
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

// Runs cuisun-cli with the file on standard input; its peak resident size in MB, or -1.
double peakMb(const QStringList &args, const QString &stdinFile)
{
    const QByteArray exe = QByteArrayLiteral(CUISUN_BIN_DIR "/cuisun-cli");
    std::vector<QByteArray> owned{exe};
    for (const QString &a : args)
        owned.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray in = stdinFile.toUtf8();
    // fork, not posix_spawn: a child sharing this process's memory until exec would
    // count this process's peak as its own.
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = open(in.constData(), O_RDONLY);
        const int null = open("/dev/null", O_WRONLY);
        if (input < 0 || null < 0 || dup2(input, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0)
            _exit(126);
        execv(exe.constData(), argv.data());
        _exit(127);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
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

}  // namespace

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
