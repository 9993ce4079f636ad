#include "core/generation/backtest.h"
#include "core/generation/kit/scheme_file.h"
#include "core/model/csv.h"

#include <QHash>
#include <algorithm>
#include <thread>

namespace Backtest {

namespace {

// One distinct set of conditions: periods whose re-filled conditions agree share
// one generation.
struct Job {
    QString newJiangHao;
    QString recentNumbers;
    bool fillRecent = false;
    QList<int> periods;  // indices into the rows
    int count = 0;
    QList<bool> hits;  // per entry of periods
};

// Each of a job's periods gets the chance of its generation.
void setChance(QList<Row> &rows, const QList<int> &periods, double chance)
{
    for (int k : periods)
        rows[k].chance = chance;
}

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
    if (missRun > 0)
        r.currentMissSince = r.rows[r.rows.size() - missRun].period;
    if (!r.rows.isEmpty()) {
        r.hitRate = static_cast<double>(r.hits) / static_cast<double>(r.rows.size());
        r.averageCount = static_cast<double>(total) / static_cast<double>(r.rows.size());
    }
}

}  // namespace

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
    r.expectedBalance = expectedPrize - r.totalCost;
}

Result Run(const Generation::Engine &engine, const QList<Draw> &draws, const Options &options, FiveDigitLookup *lookup,
           const Progress &progress, const std::atomic_bool *cancel)
{
    Result r;
    r.requested = options.periods;
    // The draws are cut to the recorded positions: they must give the window's width.
    if (const QString unfit = SchemeFile::FitProblem(engine); !unfit.isEmpty()) {
        r.refusal = UnfitMessage(unfit);
        return r;
    }
    // Each period needs the draw before it: its NewJiangHao.
    const int periods = std::min<int>(options.periods, std::max<int>(0, static_cast<int>(draws.size()) - 1));
    if (periods <= 0) {
        r.refusal = QStringLiteral("没有可回测的开奖数据。");
        return r;
    }
    r.shortOfDraws = periods < options.periods;
    const HistoryFill fill = engine.History();
    r.replayedAsWritten = !fill.Recorded();
    Generation::DrawForm form = engine.Form();
    if (fill.positions)
        form.positions = *fill.positions;

    // The scheme's own checks, once: they do not depend on the period. 五星号 is
    // read here, on the caller's thread, and only when a slot in force needs it.
    std::unique_ptr<Generation::Engine> probe = engine.Clone();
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

    // Rows oldest first; row k is draws[periods - 1 - k].
    r.rows.resize(periods);
    QList<Job> jobs;
    QHash<QString, int> jobOf;
    const bool readsDraw = engine.ReadsNewJiangHao();
    for (int k = 0; k < periods; ++k) {
        const int i = periods - 1 - k;
        r.rows[k].period = draws[i].period;
        r.rows[k].draw = draws[i].number;
        Job j;
        // Only the draws older than this period.
        j.newJiangHao = form.Cut(draws[i + 1].number);
        if (fill.recentPeriods > 0) {
            QStringList older;
            for (int d = i + 1; d < draws.size() && d <= i + fill.recentPeriods; ++d)
                older << draws[d].number;
            if (const auto text = engine.RecentNumbersText(older, fill.recentPositions)) {
                j.recentNumbers = *text;
                j.fillRecent = true;
            }
        }
        const QString key = (readsDraw ? j.newJiangHao : QString()) + u'\x1f' + j.recentNumbers;
        auto it = jobOf.find(key);
        if (it == jobOf.end()) {
            it = jobOf.insert(key, static_cast<int>(jobs.size()));
            jobs.append(j);
        }
        jobs[it.value()].periods << k;
    }

    std::atomic_int next{0}, done{0};
    std::atomic_bool stopped{false};
    const int total = periods;
    auto work = [&] {
        FixedFiveDigitLookup fixed(table);
        for (int n = next++; n < jobs.size(); n = next++) {
            if (cancel && cancel->load()) {
                stopped = true;
                return;
            }
            Job &j = jobs[n];
            // A copy of the prepared engine: the tables that do not change are shared.
            std::unique_ptr<Generation::Engine> e = probe->Clone();
            e->SetNewJiangHao(j.newJiangHao);
            if (j.fillRecent)
                e->SetRecentNumbers(j.recentNumbers);
            e->Prepare(&fixed);
            // The output is never shown: the kept numbers' flags stand for its text,
            // in which the window looks for the draw.
            const Generation::Tally g = e->Count(&fixed);
            j.count = g.count;
            setChance(r.rows, j.periods, Chance::Of(form, g));
            for (int k : j.periods) {
                const int target = SlotRules::NumberValue(form.Cut(r.rows[k].draw), form.width);
                j.hits << (target >= 0 && static_cast<std::size_t>(target) < g.kept.size() &&
                           g.kept[static_cast<std::size_t>(target)]);
            }
            const int now = done += static_cast<int>(j.periods.size());
            if (progress)
                progress(now, total);
        }
    };
    const int cores = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    const int threads = std::clamp(cores, 1, static_cast<int>(jobs.size()));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    if (stopped) {
        Result c;
        c.cancelled = true;
        c.requested = r.requested;
        return c;
    }

    for (const Job &j : jobs)
        for (qsizetype p = 0; p < j.periods.size(); ++p) {
            r.rows[j.periods[p]].count = j.count;
            r.rows[j.periods[p]].hit = j.hits[p];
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
    QString s;
    for (const QStringList &row : Table(result))
        s += Csv::Record(row);
    return s;
}

}  // namespace Backtest
