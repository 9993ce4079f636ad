#pragma once
// Scheme backtest: a generation window's scheme replayed at each of the newest
// stored draws, as if it had been run just before that draw, and the draw checked
// with the window's own winning rule. Conditions the window fills from the
// newest draws (NewJiangHao and so 直落; 杀最近开出号 loaded by "加载") are filled
// again for each period from the older draws only. Pure: QtCore only; the
// periods run on worker threads, so a window can call Run off its GUI thread.

#include "core/generation/chance.h"
#include "core/generation/kit/engine.h"
#include "core/generation/replay.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace Backtest {

struct Draw {
    QString period;  // 期号
    QString number;  // 开奖号, five digits
};

inline constexpr int kMinPeriods = 10;  // the window's period box
inline constexpr int kMaxPeriods = 5000;
inline constexpr int kDefaultPeriods = 100;

struct Options {
    int periods = 100;         // the newest N draws
    double ticketCost = 2.0;   // 元 per number
    double prizePerHit = 0.0;  // 元 per period that hits
    int threads = 0;           // 0: one per core
    bool slotRecords = false;  // also each slot's record over the periods (Result::slotRecords)
};

struct Row {
    QString period;
    QString draw;      // as stored
    int count = 0;     // 注数 of that period's base set
    int straight = 0;  // those numbers in straight forms (the group form's weight; else the count)
    bool hit = false;
    double balance = 0;              // running prize minus cost, this period included
    double chance = 0;               // that a random set of `count` numbers holds the draw
    Generation::SlotSet drawFailed;  // slots in force the draw failed
    Generation::SlotSet decisive;    // of those, each one without which the draw would have been kept
};

struct Result {
    // Empty when the run went through; else why it did not (nothing else is set).
    QString refusal;
    SchemeProblem unfit;            // the refusal: the recorded positions do not give the window's width
    bool lookupUnreadable = false;  // the refusal: 五星号 is needed and cannot be read
    bool cancelled = false;
    int requested = 0;               // periods asked for
    bool shortOfDraws = false;       // fewer draws stored than asked: ran over what is stored
    bool replayedAsWritten = false;  // the scheme records no history fill, and a history slot is in force

    QList<Row> rows;  // oldest first
    int hits = 0;
    double hitRate = 0;  // hits / periods
    int longestHit = 0, longestMiss = 0;
    int currentMiss = 0;       // misses at the newest end
    QString currentMissSince;  // the period that run began with; empty when none
    double averageCount = 0;
    int largestCount = 0;
    double totalCost = 0, totalPrize = 0, balance = 0;
    // What random play of the same counts would have done: its expected hits,
    // the tails of its hits beside ours, and its expected balance at the price.
    Chance::Baseline chance;
    double expectedBalance = 0;
    std::vector<Replay::SlotSummary> slotRecords;  // when asked for (Options::slotRecords)

    int Periods() const { return static_cast<int>(rows.size()); }
};

// progress(done, total) is called from worker threads as periods finish.
using Progress = std::function<void(int done, int total)>;

// Replays the engine's scheme over the draws (newest first; at least the period
// before the oldest replayed one). `cancel`, when given, stops the run early.
// The engine itself is not changed.
Result Run(const Generation::Engine &engine, const QList<Draw> &drawsNewestFirst, const Options &options,
           FiveDigitLookup *lookup, const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);

// The periods a replay of the engine's scheme reads: for the newest `periods`
// draws (newest first; the one before the oldest is needed too), oldest first,
// NewJiangHao and the recent numbers as the window would have filled them from
// the older draws, and the draw in the window's form.
std::vector<Replay::Period> ReplayPeriods(const Generation::Engine &engine, const QList<Draw> &drawsNewestFirst,
                                          int periods);

// A scheme ready to replay over the newest draws: its basis and periods, or why
// it cannot be (the backtest's refusals). Shared by the backtest and what else
// replays a scheme.
struct Replayable {
    QString refusal;
    SchemeProblem unfit;
    bool lookupUnreadable = false;
    bool shortOfDraws = false;
    bool replayedAsWritten = false;
    std::shared_ptr<const Generation::ReplayBasis> basis;
    std::vector<Replay::Period> periods;
};
Replayable PrepareReplay(const Generation::Engine &engine, const QList<Draw> &drawsNewestFirst, int periods,
                         FiveDigitLookup *lookup);

// The rows of replayed outcomes (oldest first) and their summary at the options'
// price, beside random play; `drawsNewestFirst`, when given, names each row's
// 期号 and 开奖号 as Run does.
Result Summarise(const Generation::DrawForm &form, const Replay::Outcomes &outcomes, const Options &options,
                 const QList<Draw> &drawsNewestFirst = {});

// Cost, prize and the running balance again for another price, without a new run.
void Reprice(Result &result, double ticketCost, double prizePerHit);

// The message for a short history, shown beside the result.
QString ShortOfDrawsMessage(int requested, int periods);
QString AsWrittenMessage();
// The scheme's conditions in one line, by the window's captions ("杀跨度 0；杀和值
// 0,45"), for what a saved picture says it replayed; every value cut short.
QString ConditionsLine(const Generation::Engine &engine);
// The refusal of a scheme whose recorded positions do not give the window's width.
QString UnfitMessage(const QString &problem);

// The verdict on the run beside random play, with the span as its subject ("回测期").
QString ChanceSentence(const Result &result, const QString &subject = QStringLiteral("回测期"));
// A period's chance as the table writes it: exact, without trailing zeros.
QString ChanceText(double chance);

// The rows under their header (期号 开奖号 注数 中/挂 随机命中概率), as the window shows them.
QList<QStringList> Table(const Result &result);
// Those rows as CSV records, "\r\n"-ended, without a byte-order mark.
QString CsvText(const Result &result);

// Each slot's record (Result::slotRecords) under its header (条件 在用期数 误杀期数
// 独杀期数 平均杀号比例 随机误杀期望 误杀比), the slot named as its window shows it.
// 误杀比 is misfires over what a random kill of the same shares expects: near 1 the
// slot kills like chance; "—" when nothing is expected.
QList<QStringList> SlotTable(const Result &result, const Generation::Engine &engine);
QStringList SlotHeader();

}  // namespace Backtest
