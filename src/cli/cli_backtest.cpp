// cuisun-cli backtest: a condition scheme replayed over the newest stored draws.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "core/generation/backtest.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"

#include <QFile>

namespace {

QString json(const Backtest::Result &r)
{
    QString s = QStringLiteral("{\"rows\":[");
    for (qsizetype i = 0; i < r.rows.size(); ++i) {
        const Backtest::Row &row = r.rows[i];
        if (i)
            s += u',';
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

}  // namespace

int RunBacktest(const QStringList &args, CliIo &io)
{
    ReplayArgs parsed;
    if (const int status = ParseReplayArgs(args, QStringLiteral("backtest"), true, io, parsed); status != kCliOk)
        return status;
    const int periods = parsed.periods;
    const bool csv = parsed.csv;
    const QString &path = parsed.path;

    std::unique_ptr<Generation::Engine> engine;
    if (const int status = ReadSchemeEngine(path, SchemeFile::Use::Backtest, io, engine); status != kCliOk)
        return status;

    QList<Backtest::Draw> draws;
    if (const int status = ReadReplayDraws(*engine, periods, io, draws); status != kCliOk)
        return status;

    StoreFiveDigitLookup lookup(DataPaths::ResolveDataDir(io.dataDir));
    Backtest::Options options;
    options.periods = periods;
    const Backtest::Result r = Backtest::Run(*engine, draws, options, &lookup);
    if (r.lookupUnreadable)
        return CliBadInput(io, CliDataFileMessage(DataPaths::DataFile(DataPaths::ResolveDataDir(io.dataDir)),
                                                  QStringLiteral("cannot read the lookup table 五星号: ") +
                                                      lookup.LastError()));
    if (!r.refusal.isEmpty())
        return CliRefused(io, r.refusal);
    if (r.shortOfDraws)
        io.err << Backtest::ShortOfDrawsMessage(r.requested, r.Periods()) << Qt::endl;
    if (r.replayedAsWritten)
        io.err << Backtest::AsWrittenMessage() << Qt::endl;
    if (csv)
        CliWrite(io.out, Backtest::CsvText(r).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else
        io.out << json(r) << '\n';
    return kCliOk;
}
