/*
 * Judges a search by repeating it along the stored draws and collecting what each found scheme
 * does on the periods after its training span. Run checks the options, replays the start scheme
 * once over the whole stretch, then goes fold by fold from old to new, appending each fold's
 * outcomes to one record. Draw lists run newest first while outcomes run oldest first, so the
 * index arithmetic keeps position i of the record and of the start scheme on the same period. The
 * text, table and chart functions work only from finished figures and can be called in any order.
 */
#include "core/generation/rolling.h"

#include "core/generation/replay.h"

#include <algorithm>
#include <cmath>

namespace Rolling {

namespace {

// Only the two prices cross over; the other backtest options keep their defaults.
Backtest::Options priced(const Search::Options &o)
{
    Backtest::Options b;
    b.ticketCost = o.ticketCost;
    b.prizePerHit = o.prizePerHit;
    return b;
}

}  // namespace

// One draw more than the periods, because the oldest period still needs a draw before it, plus
// those the recent-number slots look back over. Run itself refuses only below periods +
// trainPeriods + 1.
int DrawsNeeded(const Generation::Engine &engine, const Options &options)
{
    return options.periods + options.search.trainPeriods + 1 + std::max(0, engine.History().recentPeriods);
}

// `stored` counts periods that can be replayed, one fewer than the draws held.
QString ShortOfDrawsMessage(const Options &options, int stored)
{
    return QStringLiteral("已存开奖数据仅够回测%1期，不够滚动检验%2期加最早一段之前的训练%3期，检验未进行。"
                          "更早的开奖可从【奖号】菜单下载，或从【文件】->>【导入开奖数据…】导入。")
        .arg(stored)
        .arg(options.periods)
        .arg(options.search.trainPeriods);
}

Result Run(const Generation::Engine &engine, const QList<Backtest::Draw> &draws, const Options &options,
           FiveDigitLookup *lookup, const Progress &progress, const std::atomic_bool *cancel)
{
    Result r;
    const int n = options.periods, k = options.foldPeriods, train = options.search.trainPeriods;
    if (n < 1 || k < 1 || train < 1) {
        r.refusal = QStringLiteral("检验期数、每段期数和训练期数都至少为1期。");
        return r;
    }
    // With k between 1 and n there is at least one fold and the first is full length.
    if (k > n) {
        r.refusal = QStringLiteral("每段期数（%1期）不能多于检验期数（%2期）。").arg(k).arg(n);
        return r;
    }
    // The resolved list serves the check alone; each fold's search gets slotKeys as the caller
    // gave them.
    const QStringList slotKeys = options.search.slotKeys.isEmpty() ? Search::Slots(engine) : options.search.slotKeys;
    if (const QString problem = Search::SlotsProblem(engine, slotKeys); !problem.isEmpty()) {
        r.refusal = problem;
        return r;
    }
    if (options.search.objective == Search::Objective::Balance && !(options.search.prizePerHit > 0)) {
        r.refusal = QStringLiteral("按最佳盈亏搜索需要填写奖金。");
        return r;
    }
    // The oldest draw can only be the one before a period, never a period itself: n = 1000 with
    // train = 500 takes 1501 draws.
    const int stored = std::max<int>(0, static_cast<int>(draws.size()) - 1);
    if (stored < n + train) {
        r.refusal = ShortOfDrawsMessage(options, stored);
        return r;
    }

    // The start scheme's own backtest over the same periods: the record without searching.
    const Backtest::Replayable ready = Backtest::PrepareReplay(engine, draws, n, lookup);
    if (!ready.refusal.isEmpty()) {
        r.refusal = ready.refusal;
        r.lookupUnreadable = ready.lookupUnreadable;
        return r;
    }
    r.replayedAsWritten = ready.replayedAsWritten;
    // One pool serves the start replay, the kit and every fold. It takes one run at a time, which
    // holds because the folds follow one another.
    Replay::Pool pool(options.search.threads);
    Replay::Options onPool;
    onPool.pool = &pool;
    onPool.slotVerdicts = false;
    // Base gives nullopt only when cancelled, and onPool carries no cancel flag, so the
    // dereference holds. Passing one here would need a check first.
    const Replay::Outcomes start = *Replay::Evaluator(ready.basis, ready.periods).Base(onPool);
    const auto kit = Search::MakeKillKit(engine, options.search, lookup, pool);

    // Rounded up, so a remainder becomes a shorter last fold: n = 120 and k = 50 give folds of 50,
    // 50 and 20.
    const int folds = (n + k - 1) / k;
    r.foldsPlanned = folds;
    Replay::Outcomes record;
    for (int j = 0; j < folds; ++j) {
        if (cancel && cancel->load()) {
            r.cancelled = true;
            break;
        }
        // The fold's periods are the newest of the draws cut just after it.
        const int size = std::min(k, n - j * k);
        // Index 0 is the newest draw, so older folds start further in. With n = 120 and k = 50 the
        // cuts start at 70, 20 and 0; each keeps everything older, which leaves the training draws
        // behind the fold.
        const QList<Backtest::Draw> cut = draws.mid(n - j * k - size);
        Search::Options o = options.search;
        o.testPeriods = size;
        // Folds weigh the same whatever their length: halfway through the second of three reports
        // (1 + 0.5) / 3 = 0.5.
        const Search::Progress within = [&](int, double share) {
            if (progress)
                progress(j, folds, (j + share) / folds);
        };
        const Search::Result s = Search::Run(engine, cut, o, lookup, pool, within, cancel, kit);
        if (!s.refusal.isEmpty()) {
            // A fresh result drops the folds already gathered, so a refusal never comes with a
            // partial record.
            Result refused;
            refused.refusal = s.refusal;
            refused.lookupUnreadable = s.lookupUnreadable;
            return refused;
        }
        // A fold stopped halfway is left out.
        if (s.cancelled) {
            r.cancelled = true;
            break;
        }
        Fold f;
        f.firstPeriod = cut[size - 1].period;
        f.lastPeriod = cut[0].period;
        f.scheme = s.scheme;
        f.changes = s.changes;
        f.train = s.train;
        f.span = s.test;
        r.folds << f;
        // Appending in fold order keeps the record lined up with `start`, which is cut and
        // compared by position below.
        record.insert(record.end(), s.testOutcomes.begin(), s.testOutcomes.end());
        if (progress)
            progress(j + 1, folds, static_cast<double>(j + 1) / folds);
    }

    // The periods done, oldest first, and the start scheme over the same ones.
    const int done = static_cast<int>(record.size());
    // After a stop the newest n - done periods were not reached and are skipped: 100 done of 120
    // starts at index 20. Both summaries must get this same list, or their rows would not pair up.
    const QList<Backtest::Draw> judged = draws.mid(n - done);
    const Replay::Outcomes startDone(start.begin(), start.begin() + done);
    const Backtest::Result searched = Backtest::Summarise(engine.Form(), record, priced(options.search), judged);
    const Backtest::Result plain = Backtest::Summarise(engine.Form(), startDone, priced(options.search), judged);
    r.record = Search::SpanOf(searched);
    r.unsearched = Search::SpanOf(plain);
    for (int i = 0; i < done; ++i) {
        const Backtest::Row &a = searched.rows[i], &b = plain.rows[i];
        r.periods.append({a.period, a.draw, a.hit, b.hit, a.chance, b.chance, a.count, b.count});
    }
    return r;
}

QString RecordSentence(const Result &result)
{
    return Chance::Sentence(QStringLiteral("搜索记录"), result.record.chance);
}

QString UnsearchedSentence(const Result &result)
{
    return Chance::Sentence(QStringLiteral("不搜索"), result.unsearched.chance);
}

QString Comparison(const Result &result)
{
    // Nothing to compare when the run stopped before its first fold was done.
    if (result.record.periods <= 0)
        return {};
    const int more = result.record.hits - result.unsearched.hits;
    const QString hits = more == 0  ? QStringLiteral("命中期数相同")
                         : more > 0 ? QStringLiteral("多中 %1 期").arg(more)
                                    : QStringLiteral("少中 %1 期").arg(-more);
    // The last three texts go in through one arg call, so none is searched for place markers after
    // being inserted.
    return QStringLiteral("同样 %1 期，每段重新搜索比不搜索%2，平均注数 %3 对 %4。")
        .arg(result.record.periods)
        .arg(hits, QString::number(result.record.averageCount, 'f', 1),
             QString::number(result.unsearched.averageCount, 'f', 1));
}

QString StoppedMessage(const Result &result)
{
    return QStringLiteral("检验已停止：记录只含已完成的 %1 段（共 %2 段），%3 期。")
        .arg(result.folds.size())
        .arg(result.foldsPlanned)
        .arg(result.record.periods);
}

QList<QStringList> Table(const Result &result)
{
    QList<QStringList> rows{{QStringLiteral("段"), QStringLiteral("期号"), QStringLiteral("改动的条件"),
                             QStringLiteral("命中期数"), QStringLiteral("期数"), QStringLiteral("随机期望命中"),
                             QStringLiteral("新条件")}};
    for (qsizetype j = 0; j < result.folds.size(); ++j) {
        const Fold &f = result.folds[j];
        QStringList captions, after;
        for (const Search::Change &c : f.changes) {
            captions << c.caption;
            after << c.caption + QStringLiteral("：") + c.after;
        }
        // Stands in both columns when the search left the start scheme as it was.
        const QString none = QStringLiteral("（未改）");
        rows << QStringList{QString::number(j + 1),
                            f.firstPeriod + QStringLiteral(" – ") + f.lastPeriod,
                            captions.isEmpty() ? none : captions.join(QStringLiteral("、")),
                            QString::number(f.span.hits),
                            QString::number(f.span.periods),
                            Chance::ExpectedText(f.span.chance.expected),
                            after.isEmpty() ? none : after.join(QStringLiteral("；"))};
    }
    return rows;
}

// Each period adds 1 - p on a hit and -p on a miss, and p(1 - p) to the variance, taking periods
// as independent. A hit then a miss at p = 0.5 give excess 0.5, 0 and band 1, about 1.41. Stops at
// the shorter list.
Excess ExcessOf(const QList<bool> &hits, const QList<double> &chances)
{
    Excess e;
    double excess = 0, variance = 0;
    for (qsizetype i = 0; i < hits.size() && i < chances.size(); ++i) {
        const double p = chances[i];
        excess += (hits[i] ? 1.0 : 0.0) - p;
        variance += p * (1 - p);
        e.excess << excess;
        e.band << 2 * std::sqrt(variance);
    }
    return e;
}

}  // namespace Rolling
