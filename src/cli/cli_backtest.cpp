// cuisun-cli backtest and evaluate: a condition scheme replayed over the newest
// stored draws; backtest prints its periods, evaluate what each slot did.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "core/generation/backtest.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"

#include <QFile>
#include <functional>

namespace {

// Writes the rows in the order r.rows holds them, then the totals. The template has no quote marks
// around %1 and %2, so JsonLine::quote has to supply them.
QString json(const Backtest::Result &r)
{
    QString s = QStringLiteral("{\"rows\":[");
    for (qsizetype i = 0; i < r.rows.size(); ++i) {
        const Backtest::Row &row = r.rows[i];
        if (i)
            s += u',';
        // The two strings go in through one arg call, so a percent sign in the period is not taken
        // for the draw's marker. The hit becomes the bare word true or false, a JSON boolean, and
        // the chance goes in unquoted as ChanceText words it.
        s += QStringLiteral("{\"period\":%1,\"draw\":%2,\"count\":%3,\"hit\":%4,\"chance\":%5}")
                 .arg(JsonLine::quote(row.period), JsonLine::quote(row.draw))
                 .arg(row.count)
                 .arg(row.hit ? QStringLiteral("true") : QStringLiteral("false"), Backtest::ChanceText(row.chance));
    }
    // p_value: that random play of the same counts hits at least as often.
    s += QStringLiteral("],\"hits\":%1,\"hit_rate\":%2,\"longest_hit\":%3,\"longest_miss\":%4,\"current_miss\":%5,"
                        "\"expected_hits\":%6,\"p_value\":%7}")
             .arg(r.hits)
             .arg(r.hitRate, 0, 'g', 6)
             .arg(r.longestHit)
             .arg(r.longestMiss)
             .arg(r.currentMiss)
             .arg(r.chance.expected, 0, 'g', 10)
             .arg(r.chance.upper, 0, 'g', 6);
    return s;
}

// --periods N, one scheme file and, where the command takes it, --csv; else the
// problem's line and the bad-input status.
struct ReplayArgs {
    // 0 stands for "not given", since the option itself takes nothing below 1.
    int periods = 0;
    QString path;
    bool csv = false;
};

// Walks the arguments once and returns kCliOk or the status of the first problem. Options and the
// path may come in either order: "--periods 50 a.json" and "a.json --periods 50" fill out alike. A
// lone "-" does not begin with "--", so it counts as the path.
int parseReplayArgs(const QStringList &args, const QString &command, bool takesCsv, CliIo &io, ReplayArgs &out)
{
    CliOnce once;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(u"--") && !once.First(a))
            return CliBadInput(io, CliOnce::TwiceMessage(CliShown(a)));
        if (takesCsv && a == u"--csv") {
            out.csv = true;
        } else if (a == u"--periods") {
            // The message reads args.value(i), which is an empty string past the end of the list,
            // so a missing number is reported too.
            const auto periods = CliWholeArg(args, i, 1, Backtest::kMaxPeriods);
            if (!periods)
                return CliBadInput(io, QStringLiteral("--periods takes a whole number from 1 to %1, not \"%2\"")
                                           .arg(Backtest::kMaxPeriods)
                                           .arg(CliShown(args.value(i))));
            out.periods = *periods;
        } else if (a.startsWith(u"--") && a != u"-") {
            return CliBadInput(io, QStringLiteral("unknown option \"%1\" for %2").arg(CliShown(a), command));
        } else if (out.path.isEmpty()) {
            out.path = a;
        } else {
            return CliBadInput(io, QStringLiteral("%1 takes one scheme file").arg(command));
        }
    }
    // Only the end of the loop can tell what is missing, as the order is free: "--periods 50"
    // alone comes here with an empty path.
    if (out.path.isEmpty() || out.periods == 0)
        return CliBadInput(io, QStringLiteral("usage: cuisun-cli %1 --periods N%2 SCHEME.json")
                                   .arg(command, takesCsv ? QStringLiteral(" [--csv]") : QString()));
    return kCliOk;
}

using Print = std::function<void(const Backtest::Result &, const Generation::Engine &, bool csv)>;

// What backtest and evaluate share: the arguments, the scheme, the stored draws,
// the run, and its refusal or its notes on standard error before `print`.
int runReplay(const QStringList &args, const QString &command, bool takesCsv, bool slotRecords, CliIo &io,
              const Print &print)
{
    ReplayArgs parsed;
    if (const int status = parseReplayArgs(args, command, takesCsv, io, parsed); status != kCliOk)
        return status;
    // The scheme is read before the store is opened, so a bad scheme is reported without touching
    // the data file.
    std::unique_ptr<Generation::Engine> engine;
    if (const int status = ReadSchemeEngine(parsed.path, SchemeFile::Use::Backtest, io, engine); status != kCliOk)
        return status;

    DataStore store;
    if (!OpenCliStore(store, io))
        return kCliBadInput;
    // One more than asked: the oldest period's NewJiangHao is the draw before it,
    // and the recent numbers may reach further back.
    const int reach = parsed.periods + 1 + std::max(0, engine->History().recentPeriods);
    // With 100 periods and 30 recent ones, reach is 131; a store with fewer draws simply gives a
    // shorter list.
    QList<Backtest::Draw> draws;
    for (const KaiJiangRecord &r : store.draws().RecentDraws(reach, DrawTable::DrawOrder::ByQiShu))
        draws.append({r.qiHao, r.kaiJiangHao});

    // Run is handed a pointer to the lookup and its LastError is read afterwards, so it has to
    // outlive the run.
    StoreFiveDigitLookup lookup(DataPaths::ResolveDataDir(io.dataDir));
    Backtest::Options options;
    options.periods = parsed.periods;
    options.slotRecords = slotRecords;
    const Backtest::Result r = Backtest::Run(*engine, draws, options, &lookup);
    // An unreadable lookup table counts as bad input, a refusal as the run's own answer; both
    // return before anything reaches standard output.
    if (r.lookupUnreadable)
        return CliBadInput(io, CliLookupMessage(io, lookup.LastError()));
    if (!r.refusal.isEmpty())
        return CliRefused(io, r.refusal);
    // Notes, not failures: they go to standard error, the result is still printed and the status
    // stays kCliOk.
    if (r.shortOfDraws)
        io.err << Backtest::ShortOfDrawsMessage(r.requested, r.Periods()) << Qt::endl;
    if (r.replayedAsWritten)
        io.err << Backtest::AsWrittenMessage() << Qt::endl;
    print(r, *engine, parsed.csv);
    return kCliOk;
}

}  // namespace

int RunBacktest(const QStringList &args, CliIo &io)
{
    // Slot records stay off here, as the printer uses only the rows and totals. CRLF line ends in
    // the CSV text become plain line feeds on the way out.
    return runReplay(args, QStringLiteral("backtest"), true, false, io,
                     [&](const Backtest::Result &r, const Generation::Engine &, bool csv) {
                         if (csv)
                             CliWrite(io.out,
                                      Backtest::CsvText(r).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                         else
                             io.out << json(r) << '\n';
                     });
}

int RunEvaluate(const QStringList &args, CliIo &io)
{
    // --csv is refused during parsing, so the printer leaves its last parameter unnamed. It needs
    // the engine to turn each slot number into its scheme key.
    return runReplay(args, QStringLiteral("evaluate"), false, true, io,
                     [&](const Backtest::Result &r, const Generation::Engine &engine, bool) {
                         QStringList rows;
                         for (const Replay::SlotSummary &s : r.slotRecords)
                             rows << QStringLiteral(
                                         "{\"slot\":%1,\"misfires\":%2,\"kill_share\":%3,\"expected_misfires\":%4}")
                                         .arg(JsonLine::quote(engine.SlotKey(s.slot)))
                                         .arg(s.misfires)
                                         .arg(s.killShare, 0, 'g', 6)
                                         .arg(s.expectedMisfires, 0, 'g', 6);
                         // With no slot records the join is empty and the line is still valid
                         // JSON: {"slots":[]}.
                         io.out << QStringLiteral("{\"slots\":[") << rows.join(u',') << QStringLiteral("]}") << '\n';
                     });
}
