/*
 * Replays a scheme over stored draws and turns the outcomes into rows, totals and display text.
 * Run gets a basis and periods from PrepareReplay, gives them to Replay::Evaluator and passes the
 * outcomes to Summarise, which fills the rows before summarise and Reprice add the totals. Draws
 * come newest first while periods, outcomes and rows run oldest first, so index k on one side is
 * periods - 1 - k on the other. A refused or cancelled run returns early without rows.
 */
#include "core/generation/backtest.h"

#include <QJsonArray>
#include <QJsonObject>
#include "core/model/shown_value.h"
#include "core/generation/kit/scheme_file.h"
#include "core/generation/kit/slot_captions.h"
#include "core/generation/replay.h"
#include "core/model/csv.h"

#include <algorithm>

namespace Backtest {

namespace {

// Walks the rows once from oldest to newest, so the run counters left at the end describe the
// newest end. It adds to r.hits and the longest runs, so r must come in with them at zero. Hit,
// miss, miss gives longestHit 1, longestMiss 2 and currentMiss 2.
void summarise(Result &r, const Options &o)
{
    int hitRun = 0, missRun = 0;
    qint64 total = 0;
    QList<double> chances;
    chances.reserve(r.rows.size());
    for (Row &row : r.rows) {
        chances << row.chance;
        r.hits += row.hit;
        hitRun = row.hit ? hitRun + 1 : 0;
        missRun = row.hit ? 0 : missRun + 1;
        r.longestHit = std::max(r.longestHit, hitRun);
        r.longestMiss = std::max(r.longestMiss, missRun);
        total += row.count;
        r.largestCount = std::max(r.largestCount, row.count);
    }
    r.chance = Chance::Compare(chances, r.hits);
    Reprice(r, o.ticketCost, o.prizePerHit);
    r.currentMiss = missRun;
    // The open run is the last missRun rows: with 10 rows and 3 misses at the end it began at
    // rows[7]. When the newest row is a hit the period stays empty.
    if (missRun > 0)
        r.currentMissSince = r.rows[r.rows.size() - missRun].period;
    if (!r.rows.isEmpty()) {
        r.hitRate = static_cast<double>(r.hits) / static_cast<double>(r.rows.size());
        r.averageCount = static_cast<double>(total) / static_cast<double>(r.rows.size());
    }
}

}  // namespace

// Starts its sums again from zero, so it can run repeatedly on one Result; it reads each row's
// count, hit and chance and leaves them alone. At 2 a number and 1000 a hit, a hit and then a miss
// with 300 numbers each give running balances of 400 and -200.
void Reprice(Result &r, double ticketCost, double prizePerHit)
{
    double balance = 0, expectedPrize = 0;
    r.totalCost = r.totalPrize = 0;
    for (Row &row : r.rows) {
        const double cost = row.count * ticketCost;
        const double prize = row.hit ? prizePerHit : 0.0;
        r.totalCost += cost;
        r.totalPrize += prize;
        expectedPrize += row.chance * prizePerHit;
        balance += prize - cost;
        row.balance = balance;
    }
    r.balance = balance;
    // Random play buys the same counts, so it bears the same cost and differs in prize alone: two
    // chances of 0.3 at a prize of 1000 expect 600, which against a cost of 1200 leaves -600.
    r.expectedBalance = expectedPrize - r.totalCost;
}

std::vector<Replay::Period> ReplayPeriods(const Generation::Engine &engine, const QList<Draw> &draws, int periods)
{
    const HistoryFill fill = engine.History();
    Generation::DrawForm form = engine.Form();
    if (fill.positions)
        form.positions = *fill.positions;
    // Period i also reads draws[i + 1], so at most size - 1 periods fit; the inner max keeps an
    // empty list from giving -1. With 61 draws and 100 asked, 60 remain, and the oldest one reads
    // draws[60], the last.
    periods = std::clamp(periods, 0, std::max<int>(0, static_cast<int>(draws.size()) - 1));
    std::vector<Replay::Period> inputs(static_cast<std::size_t>(periods));
    const QString ownRecent = engine.RecentNumbers();
    for (int k = 0; k < periods; ++k) {
        // Each period sees only the draws older than itself.
        const int i = periods - 1 - k;
        Replay::Period &p = inputs[static_cast<std::size_t>(k)];
        p.reference = form.Cut(draws[i + 1].number);
        p.recent = ownRecent;
        if (fill.recentPeriods > 0) {
            QStringList older;
            // Takes up to recentPeriods draws, starting with the one just before draw i: for i = 5
            // and 3 periods, draws 6, 7 and 8. Near the end of the stored draws the list is
            // shorter.
            for (int d = i + 1; d < draws.size() && d <= i + fill.recentPeriods; ++d)
                older << draws[d].number;
            if (const auto text = engine.RecentNumbersText(older, fill.recentPositions))
                p.recent = *text;
        }
        // The window looks for the draw, cut to its form, among the kept numbers.
        p.target = SlotRules::NumberValue(form.Cut(draws[i].number), form.width);
    }
    return inputs;
}

// Checks in turn the recorded positions, the number of draws, the lookup table and the scheme's
// own conditions; the first failure returns with its refusal. A caller must test refusal before
// using basis, which is null then.
Replayable PrepareReplay(const Generation::Engine &engine, const QList<Draw> &draws, int periods,
                         FiveDigitLookup *lookup)
{
    Replayable r;
    // The draws are cut to the recorded positions: they must give the window's width.
    if (const SchemeProblem unfit = SchemeFile::FitProblem(engine); !unfit.Ok()) {
        // Only a window's own ticks get here (a scheme file is refused as it is read):
        // worded as the windows word it.
        r.refusal = UnfitMessage(unfit.Chinese(false));
        r.unfit = unfit;
        return r;
    }
    // Each period needs the draw before it: its NewJiangHao.
    const int ran = std::min<int>(periods, std::max<int>(0, static_cast<int>(draws.size()) - 1));
    if (ran <= 0) {
        r.refusal = QStringLiteral("没有可回测的开奖数据。");
        return r;
    }
    r.shortOfDraws = ran < periods;

    // The scheme's own checks, once: they do not depend on the period. 五星号 is
    // read here, on the caller's thread, and only when a slot in force needs it.
    std::unique_ptr<Generation::Engine> probe = engine.Clone();
    // Prepare writes into the engine it is called on, so it works on a clone and the caller's
    // engine stays as it was. Without a lookup, a five-star scheme that needs the table answers
    // LookupUnreadable, which is the sign to read it below.
    Generation::Prepared first = probe->Prepare(nullptr);
    const FiveDigitTable *table = nullptr;
    if (first.refusal == Generation::Prepared::Refusal::LookupUnreadable) {
        table = lookup ? lookup->Table() : nullptr;
        if (!table) {
            r.refusal = QStringLiteral("无法读取五星号，回测未进行。");
            r.lookupUnreadable = true;
            return r;
        }
        FixedFiveDigitLookup fixed(table);
        first = probe->Prepare(&fixed);
    }
    if (first.refusal == Generation::Prepared::Refusal::Message) {
        r.refusal = first.message;
        return r;
    }
    // Everything that does not change from period to period, once.
    FixedFiveDigitLookup fixed(table);
    r.basis = probe->Basis(&fixed);
    r.periods = ReplayPeriods(engine, draws, ran);
    // Replaying as written matters only where a slot in force reads the history.
    const auto inForce = [&](int slot) { return slot >= 0 && first.inForce[static_cast<std::size_t>(slot)]; };
    r.replayedAsWritten =
        !engine.History().Recorded() && (inForce(r.basis->recentSlot) || inForce(r.basis->fallSlot));
    return r;
}

Result Run(const Generation::Engine &engine, const QList<Draw> &draws, const Options &options, FiveDigitLookup *lookup,
           const Progress &progress, const std::atomic_bool *cancel)
{
    Result r;
    r.requested = options.periods;
    const Replayable ready = PrepareReplay(engine, draws, options.periods, lookup);
    if (!ready.refusal.isEmpty()) {
        r.refusal = ready.refusal;
        r.unfit = ready.unfit;
        r.lookupUnreadable = ready.lookupUnreadable;
        return r;
    }
    r.shortOfDraws = ready.shortOfDraws;
    r.replayedAsWritten = ready.replayedAsWritten;
    Replay::Options replay;
    replay.threads = options.threads;
    replay.cancel = cancel;
    replay.progress = progress;
    const Replay::Evaluator evaluator(ready.basis, ready.periods);
    const auto outcomes = evaluator.Base(replay);
    // No outcomes means the run was stopped; the answer then holds just the cancelled flag and the
    // number asked for.
    if (!outcomes) {
        Result c;
        c.cancelled = true;
        c.requested = r.requested;
        return c;
    }
    // Summarise builds a new Result that knows nothing of the preparation, so the flags gathered
    // above are copied over afterwards.
    Result done = Summarise(engine.Form(), *outcomes, options, draws);
    done.requested = r.requested;
    done.shortOfDraws = r.shortOfDraws;
    done.replayedAsWritten = r.replayedAsWritten;
    if (options.slotRecords)
        done.slotRecords = evaluator.Slots(*outcomes);
    return done;
}

// Starts from an empty Result, as summarise needs. With 3 outcomes, row 0 takes draws[2] and row 2
// takes draws[0].
Result Summarise(const Generation::DrawForm &form, const Replay::Outcomes &outcomes, const Options &options,
                 const QList<Draw> &draws)
{
    Result r;
    const int periods = static_cast<int>(outcomes.size());
    // Rows oldest first; row k is draws[periods - 1 - k].
    r.rows.resize(periods);
    for (int k = 0; k < periods; ++k) {
        const Replay::Outcome &o = outcomes[static_cast<std::size_t>(k)];
        Row &row = r.rows[k];
        if (periods - 1 - k < draws.size()) {
            row.period = draws[periods - 1 - k].period;
            row.draw = draws[periods - 1 - k].number;
        }
        row.count = o.count;
        row.straight = o.straight;
        // Uses straight, not count: 10 组六 numbers cost 10 tickets but weigh 60 straight forms, so
        // in the three-digit group window the chance is 60 / 1000 = 0.06.
        row.chance = Chance::Of(form, o.straight);
        row.hit = o.hit;
        row.drawFailed = o.drawFailed;
        row.decisive = o.decisive;
    }
    summarise(r, options);
    return r;
}

QString ShortOfDrawsMessage(int requested, int periods)
{
    return QStringLiteral("已存开奖数据不足%1期，仅回测了%2期。更早的开奖可从【奖号】菜单下载，"
                          "或从【文件】->>【导入开奖数据…】导入。")
        .arg(requested)
        .arg(periods);
}

QString UnfitMessage(const QString &problem)
{
    return QStringLiteral("位数与做号窗口不符，回测未进行：") + problem;
}

// Lists what Save writes, in QJsonObject's order, which is sorted by key. A key without a caption
// is shown as it stands.
QString ConditionsLine(const Generation::Engine &engine)
{
    // Turns one JSON value into text. Scalars return at once; array items are joined with | and an
    // object becomes key=value pairs joined the same way. Null and empty containers give an empty
    // string.
    const auto text = [](const QJsonValue &v) -> QString {
        if (v.isString())
            return v.toString();
        if (v.isBool())
            return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
        if (v.isDouble())
            return QString::number(v.toDouble());
        QStringList parts;
        if (v.isArray())
            for (const QJsonValue &e : v.toArray())
                parts << e.toString();
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            parts << it.key() + u'=' + (it->isString() ? it->toString() : QString::number(it->toDouble()));
        return parts.join(u'|');
    };
    QStringList out;
    const QJsonObject scheme = engine.Save();
    for (auto it = scheme.begin(); it != scheme.end(); ++it) {
        if (it.key() == u"new_draw")
            continue;  // each period has its own
        const QString caption = Generation::KeyCaption(engine.Key(), it.key());
        out << (caption.isEmpty() ? it.key() : caption) + u' ' + ShownValue(text(it.value()));
    }
    return out.isEmpty() ? QStringLiteral("（无条件）") : out.join(QStringLiteral("；"));
}

QString AsWrittenMessage()
{
    return QStringLiteral("该条件方案未记录哪些条件来自开奖数据，各期按方案原样回测。");
}

QString ChanceSentence(const Result &result, const QString &subject)
{
    return Chance::Sentence(subject, result.chance);
}

QString ChanceText(double chance)
{
    // Chances are whole numbers over 10^width (at most 10^5): five places are exact.
    QString s = QString::number(chance, 'f', 5);
    while (s.endsWith(u'0'))
        s.chop(1);
    // The point has stopped the loop above, so zeros of the whole part survive: 0.06000 becomes
    // 0.06, and 1.00000 becomes 1. and then 1.
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

QList<QStringList> Table(const Result &result)
{
    QList<QStringList> table{{QStringLiteral("期号"), QStringLiteral("开奖号"), QStringLiteral("注数"),
                              QStringLiteral("中/挂"), QStringLiteral("随机命中概率")}};
    for (const Row &row : result.rows)
        table << QStringList{row.period, row.draw, QString::number(row.count),
                             row.hit ? QStringLiteral("中") : QStringLiteral("挂"), ChanceText(row.chance)};
    return table;
}

QString CsvText(const Result &result)
{
    return Csv::Text(Table(result));
}

QStringList SlotHeader()
{
    return {QStringLiteral("条件"),     QStringLiteral("在用期数"),     QStringLiteral("误杀期数"),
            QStringLiteral("独杀期数"), QStringLiteral("平均杀号比例"), QStringLiteral("随机误杀期望"),
            QStringLiteral("误杀比")};
}

// killShare is a fraction and is shown as a percentage: 0.125 becomes 12.5%. With 6 misfires where
// 4 were expected the last column reads 1.50. When no slot records were asked for, just the header
// comes back.
QList<QStringList> SlotTable(const Result &result, const Generation::Engine &engine)
{
    QList<QStringList> table{SlotHeader()};
    for (const Replay::SlotSummary &s : result.slotRecords)
        table << QStringList{Generation::SlotCaption(engine, s.slot),
                             QString::number(s.periods),
                             QString::number(s.misfires),
                             QString::number(s.decisive),
                             QString::number(100.0 * s.killShare, 'f', 1) + u'%',
                             QString::number(s.expectedMisfires, 'f', 2),
                             s.expectedMisfires > 0 ? QString::number(s.misfires / s.expectedMisfires, 'f', 2)
                                                    : QStringLiteral("—")};
    return table;
}

}  // namespace Backtest
