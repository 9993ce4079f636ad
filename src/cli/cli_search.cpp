// cuisun-cli search: kill values searched on an older span of the stored draws
// and the found scheme judged on the newest ones.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "core/generation/rolling.h"
#include "core/generation/search.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"

#include <QJsonDocument>
#include <cmath>

namespace {

// Each arg call fills the lowest-numbered placeholder still left, so the calls must stay in the
// order of the keys. Rates and p-values get six significant digits (one hit in three prints
// 0.333333), average count and expected hits ten.
QString spanJson(const Search::Span &s)
{
    return QStringLiteral("{\"periods\":%1,\"hits\":%2,\"hit_rate\":%3,\"average_count\":%4,\"expected_hits\":%5,"
                          "\"p_value\":%6}")
        .arg(s.periods)
        .arg(s.hits)
        .arg(s.hitRate, 0, 'g', 6)
        .arg(s.averageCount, 0, 'g', 10)
        .arg(s.chance.expected, 0, 'g', 10)
        .arg(s.chance.upper, 0, 'g', 6);
}

std::optional<double> numberArg(const QStringList &args, qsizetype &i, double lo, double hi)
{
    bool ok = false;
    const double v = i + 1 < args.size() ? args[++i].toDouble(&ok) : 0;
    return ok && std::isfinite(v) && v >= lo && v <= hi ? std::optional<double>(v) : std::nullopt;
}

QString changedJson(const QList<Search::Change> &changes)
{
    QStringList keys;
    for (const Search::Change &c : changes)
        keys << JsonLine::quote(c.slot);
    return u'[' + keys.join(u',') + u']';
}

QString schemeJson(const QJsonObject &scheme)
{
    return QString::fromUtf8(QJsonDocument(scheme).toJson(QJsonDocument::Compact));
}

}  // namespace

// Works from cheap to costly: options and their combinations, then the scheme file, then the slot
// keys that need its engine, then the store and the search. A refusal therefore comes before the
// later steps have opened anything. The JSON result goes to io.out and notes on it to io.err.
int RunSearch(const QStringList &args, CliIo &io)
{
    const QString usage = QStringLiteral(
        "usage: cuisun-cli search --train N (--test M | --rolling K --periods P) [--min-hit-rate R | --objective "
        "balance --cost C --prize P] [--slots LIST] SCHEME.json");
    Search::Options o;
    Rolling::Options rolling;
    // Whether an option was given is kept apart from its value, because the checks after the loop
    // are about presence: --cost 0 still counts as a cost given.
    bool train = false, test = false, rate = false, cost = false, prize = false, folds = false, periods = false;
    QString path, slotList;
    bool haveSlots = false;
    CliOnce once;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // a goes on naming the option after i has moved to its value, so bad can quote the option
        // and the value together.
        const QString &a = args[i];
        if (a.startsWith(u"--") && !once.First(a))
            return CliBadInput(io, CliOnce::TwiceMessage(CliShown(a)));
        auto bad = [&](const QString &what) {
            return CliBadInput(io, QStringLiteral("%1 takes %2, not \"%3\"").arg(a, what, CliShown(args.value(i))));
        };
        const QString periodsText = QStringLiteral("a whole number from 1 to %1").arg(Backtest::kMaxPeriods);
        if (a == u"--train" || a == u"--test") {
            const auto v = CliWholeArg(args, i, 1, Backtest::kMaxPeriods);
            if (!v)
                return bad(periodsText);
            (a == u"--train" ? o.trainPeriods : o.testPeriods) = *v;
            (a == u"--train" ? train : test) = true;
        } else if (a == u"--rolling" || a == u"--periods") {
            const auto v = CliWholeArg(args, i, 1, Backtest::kMaxPeriods);
            if (!v)
                return bad(periodsText);
            (a == u"--rolling" ? rolling.foldPeriods : rolling.periods) = *v;
            (a == u"--rolling" ? folds : periods) = true;
        } else if (a == u"--min-hit-rate") {
            const auto v = numberArg(args, i, 0, 1);
            if (!v)
                return bad(QStringLiteral("a number from 0 to 1"));
            o.minHitRate = *v;
            rate = true;
        } else if (a == u"--objective") {
            // Past the end value() gives an empty string, which is neither word and ends in the
            // same message. For "fewest" the objective is left as the options set it up.
            const QString v = args.value(++i);
            if (v == u"balance")
                o.objective = Search::Objective::Balance;
            else if (v != u"fewest")
                return bad(QStringLiteral("balance or fewest"));
        } else if (a == u"--cost" || a == u"--prize") {
            const auto v = numberArg(args, i, 0, 1e9);
            if (!v)
                return bad(QStringLiteral("a number from 0 to 1000000000"));
            (a == u"--cost" ? o.ticketCost : o.prizePerHit) = *v;
            (a == u"--cost" ? cost : prize) = true;
        } else if (a == u"--slots") {
            // The list stays plain text here: its keys can be checked only against an engine, and
            // the scheme may come later on the command line.
            if (i + 1 >= args.size())
                return bad(QStringLiteral("scheme keys joined by \",\""));
            slotList = args[++i];
            haveSlots = true;
        } else if (a.startsWith(u"--") && a != u"-") {
            return CliBadInput(io, QStringLiteral("unknown option \"%1\" for search").arg(CliShown(a)));
        } else if (path.isEmpty()) {
            path = a;
        } else {
            return CliBadInput(io, QStringLiteral("search takes one scheme file"));
        }
    }
    // Two bools differ when just one of the pair was given, so --rolling without --periods, or the
    // reverse, stops here and not at the usage text further down.
    if (folds != periods)
        return CliBadInput(io, QStringLiteral("--rolling K and --periods P go together"));
    if (folds && test)
        return CliBadInput(io, QStringLiteral("--test goes with a single search, not --rolling"));
    if (folds && rolling.foldPeriods > rolling.periods)
        return CliBadInput(io, QStringLiteral("--rolling takes at most the --periods (%1), not \"%2\"")
                                   .arg(rolling.periods)
                                   .arg(rolling.foldPeriods));
    if (path.isEmpty() || !train || (!test && !folds))
        return CliBadInput(io, usage);
    const bool balance = o.objective == Search::Objective::Balance;
    // Options of the other objective are refused, not ignored, so that no typed value goes without
    // effect. Under balance the prize must be given, while a missing cost keeps the value the
    // options start with.
    if (balance && rate)
        return CliBadInput(io, QStringLiteral("--min-hit-rate goes with the fewest count, not --objective balance"));
    if (!balance && (cost || prize))
        return CliBadInput(io, QStringLiteral("--cost and --prize go with --objective balance"));
    if (balance && !prize)
        return CliBadInput(io, QStringLiteral("--objective balance needs --prize P (元 per period that hits)"));

    std::unique_ptr<Generation::Engine> engine;
    if (const int status = ReadSchemeEngine(path, SchemeFile::Use::Backtest, io, engine); status != kCliOk)
        return status;
    if (haveSlots) {
        // Empty parts are dropped, so "a,,b" gives two keys; "," gives none and is refused with
        // the keys Search::Slots names for this engine. Without --slots the list is not touched.
        o.slotKeys = slotList.split(u',', Qt::SkipEmptyParts);
        if (o.slotKeys.isEmpty())
            return CliBadInput(io, QStringLiteral("--slots takes scheme keys joined by \",\" (%1)")
                                       .arg(Search::Slots(*engine).join(u',')));
        // The keys are tested as typed; the second call gets their shortened forms for its wording
        // alone.
        if (!Search::SlotsProblem(*engine, o.slotKeys).isEmpty()) {
            // The line names what was typed shortened and escaped, however long it is.
            QStringList shown;
            for (const QString &k : std::as_const(o.slotKeys))
                shown << CliShown(k);
            return CliBadInput(io, Search::SlotsProblem(*engine, shown));
        }
    }

    DataStore store;
    if (!OpenCliStore(store, io))
        return kCliBadInput;
    // Copied only now that the slot keys are settled; an earlier copy would leave the rolling
    // folds without them.
    rolling.search = o;
    QList<Backtest::Draw> draws;
    const int needed = folds ? Rolling::DrawsNeeded(*engine, rolling) : Search::DrawsNeeded(*engine, o);
    for (const KaiJiangRecord &r : store.draws().RecentDraws(needed, DrawTable::DrawOrder::ByQiShu))
        draws.append({r.qiHao, r.kaiJiangHao});

    StoreFiveDigitLookup lookup(DataPaths::ResolveDataDir(io.dataDir));
    // A run that did not go exits with its status; one replayed as written says so.
    auto ended = [&](const auto &r) -> std::optional<int> {
        // Serves both result types through the field names they share. An unreadable lookup is
        // reported ahead of a refusal, and an empty return means the caller goes on to print.
        if (r.lookupUnreadable)
            return CliBadInput(io, CliLookupMessage(io, lookup.LastError()));
        if (!r.refusal.isEmpty())
            return CliRefused(io, r.refusal);
        if (r.replayedAsWritten)
            io.err << Backtest::AsWrittenMessage() << Qt::endl;
        return std::nullopt;
    };
    if (folds) {
        const Rolling::Result r = Rolling::Run(*engine, draws, rolling, &lookup);
        if (const auto status = ended(r))
            return *status;
        QStringList rows;
        for (const Rolling::Fold &f : r.folds)
            rows << QStringLiteral("{\"first_period\":%1,\"last_period\":%2,\"scheme\":%3,\"changed\":%4,"
                                   "\"hits\":%5,\"expected_hits\":%6}")
                        .arg(JsonLine::quote(f.firstPeriod), JsonLine::quote(f.lastPeriod), schemeJson(f.scheme),
                             changedJson(f.changes))
                        .arg(f.span.hits)
                        .arg(f.span.chance.expected, 0, 'g', 10);
        // The pieces are JSON by themselves and are streamed in place; joining the rows with
        // commas gives "[]" when there are no folds.
        io.out << QStringLiteral("{\"record\":") << spanJson(r.record) << QStringLiteral(",\"unsearched\":")
               << spanJson(r.unsearched) << QStringLiteral(",\"folds\":[") << rows.join(u',') << QStringLiteral("]}")
               << '\n';
        return kCliOk;
    }
    const Search::Result r = Search::Run(*engine, draws, o, &lookup);
    if (const auto status = ended(r))
        return *status;
    // A search that changed nothing still prints its result and exits with kCliOk; the note goes
    // to io.err so that io.out holds JSON alone.
    if (const QString unchanged = Search::UnchangedMessage(r, o); !unchanged.isEmpty())
        io.err << unchanged << Qt::endl;
    io.out << QStringLiteral("{\"scheme\":") << schemeJson(r.scheme) << QStringLiteral(",\"train\":")
           << spanJson(r.train) << QStringLiteral(",\"test\":") << spanJson(r.test) << QStringLiteral(",\"changed\":")
           << changedJson(r.changes) << QStringLiteral("}") << '\n';
    return kCliOk;
}
