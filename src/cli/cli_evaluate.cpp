// cuisun-cli evaluate: what each slot of a scheme did to the newest stored draws,
// beside what a random kill of the same share would have done.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "core/generation/backtest.h"
#include "core/generation/kit/engine.h"
#include "core/generation/replay.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"

// Replaces draws with the newest stored draws the replay needs, leaving it untouched when the data
// file cannot be opened; OpenCliStore has written the line by then. With periods 10 and
// recentPeriods 5, reach is 16; a negative recentPeriods counts as 0. Fewer stored draws than
// reach is no error here: PrepareReplay sees the short list and reports it.
int ReadReplayDraws(const Generation::Engine &engine, int periods, CliIo &io, QList<Backtest::Draw> &draws)
{
    DataStore store;
    if (!OpenCliStore(store, io))
        return kCliBadInput;
    // One more than asked: the oldest period's NewJiangHao is the draw before it,
    // and the recent numbers may reach further back.
    const int reach = periods + 1 + std::max(0, engine.History().recentPeriods);
    draws.clear();
    for (const KaiJiangRecord &r : store.draws().RecentDraws(reach, DrawTable::DrawOrder::ByQiShu))
        draws.append({r.qiHao, r.kaiJiangHao});
    return kCliOk;
}

// Options and the path may come in any order, and a repeated --periods keeps the last value. On
// any status but kCliOk, out may be half filled and must not be used.
int ParseReplayArgs(const QStringList &args, const QString &command, bool takesCsv, CliIo &io, ReplayArgs &out)
{
    out = {};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Without takesCsv, --csv falls through to the unknown-option branch, so evaluate refuses
        // it.
        if (takesCsv && a == u"--csv") {
            out.csv = true;
        } else if (a == u"--periods") {
            bool ok = false;
            // A missing value leaves ok false, so it meets the same refusal as text that is not a
            // number.
            out.periods = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
            if (!ok || out.periods < 1 || out.periods > Backtest::kMaxPeriods)
                return CliBadInput(io, QStringLiteral("--periods takes a whole number from 1 to %1, not \"%2\"")
                                           .arg(Backtest::kMaxPeriods)
                                           .arg(CliShown(args.value(i))));
        } else if (a.startsWith(u"--") && a != u"-") {
            return CliBadInput(io, QStringLiteral("unknown option \"%1\" for %2").arg(CliShown(a), command));
        } else if (out.path.isEmpty()) {
            // A lone "-" has one dash, so it passes the option test above and lands here as the
            // path for standard input.
            out.path = a;
        } else {
            return CliBadInput(io, QStringLiteral("%1 takes one scheme file").arg(command));
        }
    }
    // A given --periods is at least 1 by now, so 0 can only mean it was absent.
    if (out.path.isEmpty() || out.periods == 0)
        return CliBadInput(io, QStringLiteral("usage: cuisun-cli %1 --periods N%2 SCHEME.json")
                                   .arg(command, takesCsv ? QStringLiteral(" [--csv]") : QString()));
    return kCliOk;
}

int RunEvaluate(const QStringList &args, CliIo &io)
{
    ReplayArgs parsed;
    if (const int status = ParseReplayArgs(args, QStringLiteral("evaluate"), false, io, parsed); status != kCliOk)
        return status;
    const int periods = parsed.periods;
    const QString &path = parsed.path;

    std::unique_ptr<Generation::Engine> engine;
    // The scheme is read before the draws because ReadReplayDraws needs the engine's recentPeriods
    // to know how far back to go.
    if (const int status = ReadSchemeEngine(path, SchemeFile::Use::Backtest, io, engine); status != kCliOk)
        return status;
    QList<Backtest::Draw> draws;
    if (const int status = ReadReplayDraws(*engine, periods, io, draws); status != kCliOk)
        return status;

    StoreFiveDigitLookup lookup(DataPaths::ResolveDataDir(io.dataDir));
    const Backtest::Replayable ready = Backtest::PrepareReplay(*engine, draws, periods, &lookup);
    if (ready.lookupUnreadable)
        return CliBadInput(io, CliDataFileMessage(DataPaths::DataFile(DataPaths::ResolveDataDir(io.dataDir)),
                                                  QStringLiteral("cannot read the lookup table 五星号: ") +
                                                      lookup.LastError()));
    if (!ready.refusal.isEmpty())
        return CliRefused(io, ready.refusal);
    // Too few draws does not stop the run: the periods that can be replayed are used, and the
    // notice goes to standard error so standard output holds only the JSON.
    if (ready.shortOfDraws)
        io.err << Backtest::ShortOfDrawsMessage(periods, static_cast<int>(ready.periods.size())) << Qt::endl;
    if (ready.replayedAsWritten)
        io.err << Backtest::AsWrittenMessage() << Qt::endl;

    const Replay::Evaluator evaluator(ready.basis, ready.periods);
    const Replay::Outcomes outcomes = *evaluator.Base();
    QStringList rows;
    // Shares and expected counts are printed with six significant digits, so 0.12345678 becomes
    // 0.123457; misfires is a plain count.
    for (const Replay::SlotSummary &s : evaluator.Slots(outcomes))
        rows << QStringLiteral("{\"slot\":%1,\"misfires\":%2,\"kill_share\":%3,\"expected_misfires\":%4}")
                    .arg(JsonLine::quote(engine->SlotKey(s.slot)))
                    .arg(s.misfires)
                    .arg(s.killShare, 0, 'g', 6)
                    .arg(s.expectedMisfires, 0, 'g', 6);
    io.out << QStringLiteral("{\"slots\":[") << rows.join(u',') << QStringLiteral("]}") << '\n';
    return kCliOk;
}
