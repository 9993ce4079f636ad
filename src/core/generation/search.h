#pragma once
// Condition search: kill values added to a scheme, one at a time, for as long
// as that improves the scheme over a training span of older draws; the found
// scheme is then judged on the newest draws, which the search never read
// except to fill the history slots as the backtest does (walk-forward). Both
// spans stand beside what random play of the same counts would have hit.
// Deterministic for the same input. Pure: QtCore only; the variants of a step
// are evaluated on worker threads.

#include "core/generation/backtest.h"
#include "core/generation/chance.h"
#include "core/generation/kit/engine.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace Search {

inline constexpr int kDefaultTrain = 300;
inline constexpr int kDefaultTest = 200;
// The target hit rate unless one is given: the start scheme's own training hit
// rate less this many percentage points, down to a whole percent. A target above
// the start scheme's own rate lets the search change nothing; one far below it
// trades most hits for fewer 注.
inline constexpr int kAutoMarginPoints = 5;
inline constexpr double kAutoHitRate = -1;

enum class Objective {
    FewestCount,  // the fewest average 注 with a training hit rate of at least minHitRate
    Balance       // the best training balance at ticketCost and prizePerHit
};

struct Options {
    int trainPeriods = kDefaultTrain;  // the older span, searched on
    int testPeriods = kDefaultTest;    // the newest draws, only judged
    Objective objective = Objective::FewestCount;
    double minHitRate = kAutoHitRate;  // 0 .. 1; kAutoHitRate: from the start scheme (AutoHitRate)
    double ticketCost = 2.0;           // 元 per number
    double prizePerHit = 0.0;          // 元 per period that hits
    QStringList slotKeys;              // scheme keys the search may change; empty: Slots(engine)
    int threads = 0;                   // 0: one per core
    int maxSteps = 200;                // kill values added at most
    // Where only numbers without a failure are kept, moves that no later step
    // could take are not tried again; the result is the same either way.
    bool skipSpent = true;
    // Kill moves counted together from the step's base instead of replayed one by
    // one; the result is the same either way.
    bool countKills = true;
    bool keepMoveFigures = false;  // Result::moveFigures
};

// What a scheme did over one span.
struct Span {
    int periods = 0;
    int hits = 0;
    double hitRate = 0;
    double averageCount = 0;
    double cost = 0, prize = 0, balance = 0;
    Chance::Baseline chance;  // random play of the same counts
    double expectedBalance = 0;
};

// A slot the search changed: its scheme key, caption and the texts before and after.
struct Change {
    QString slot;
    QString caption;
    QString before, after;
};

struct Result {
    // Empty when the search ran; else why not (the backtest's refusals, the
    // spans against the stored draws). Nothing else is set then.
    QString refusal;
    bool lookupUnreadable = false;  // the refusal: 五星号 is needed and cannot be read
    bool cancelled = false;
    bool replayedAsWritten = false;  // the scheme records no history fill

    QJsonObject scheme;     // the found scheme, with "window": what the windows load
    Span start;             // the starting scheme over the training span
    double minHitRate = 0;  // the target the fewest-count search kept, given or from the start scheme
    Span train, test;       // the found scheme over each span
    QList<Change> changes;
    int steps = 0;     // kill values added
    int variants = 0;  // variants evaluated
    int counted = 0;   // of those, counted from the kill sets rather than replayed
    // With Options::keepMoveFigures, per step every move's training hits and 注
    // (hits -1: the window refused the variant), in move order.
    QList<QList<QPair<int, qint64>>> moveFigures;
    // Each test period's outcome, oldest first; the test span's chance per period.
    Replay::Outcomes testOutcomes;
    QList<double> testChances;
};

// Progress of a run: the step under way (from 1) and the share of the whole
// search done, 0 .. 1, never going back. How many steps a search takes is not
// known before, so the share nears 1 step by step and reaches it at the end.
// Called from worker threads.
using Progress = std::function<void(int step, double share)>;

// The slots of the engine's window the search can fill by value, as scheme keys
// in slot order: the defaults of Options::slotKeys.
QStringList Slots(const Generation::Engine &engine);
// The caption of a searchable slot ("杀定位", "杀和值" …); empty for another key.
QString SlotCaption(const Generation::Engine &engine, const QString &slot);
// Why the listed slots cannot be searched in the engine's window (naming the
// first unknown key and the keys it takes); empty when they can.
QString SlotsProblem(const Generation::Engine &engine, const QStringList &slotKeys);

// The schemes one step of a search evaluates from `scheme` (a scheme of the
// engine's window): one kill value more in one of the listed slots each, in
// slot order and then value order.
QList<QJsonObject> StepVariants(const Generation::Engine &engine, const QJsonObject &scheme,
                                const QStringList &slotKeys);

// The draws a search needs (newest first): both spans, the draw before the
// oldest, and the recent numbers' reach.
int DrawsNeeded(const Generation::Engine &engine, const Options &options);

// Searches from the engine's scheme over the draws (newest first). The engine
// itself is not changed. When cancelled, the steps taken until then are the
// result (Result::cancelled set); before the first, the start scheme. A five-star search reads 五星号 through `lookup`
// on the calling thread: a caller off the data file's thread passes a table read before.
Result Run(const Generation::Engine &engine, const QList<Backtest::Draw> &drawsNewestFirst, const Options &options,
           FiveDigitLookup *lookup, const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);
// What every search of one window over the same slots shares: the numbers each
// kill value names. Made on the pool; a five-star kit reads 五星号 through `lookup`.
struct KillKit;
std::shared_ptr<const KillKit> MakeKillKit(const Generation::Engine &engine, const Options &options,
                                           FiveDigitLookup *lookup, Replay::Pool &pool);
// The same on threads the caller keeps for many searches, with a kit made
// before (or nullptr: made here).
Result Run(const Generation::Engine &engine, const QList<Backtest::Draw> &drawsNewestFirst, const Options &options,
           FiveDigitLookup *lookup, Replay::Pool &pool, const Progress &progress = {},
           const std::atomic_bool *cancel = nullptr, std::shared_ptr<const KillKit> kit = nullptr);

// A span's figures as the backtest summarised them.
Span SpanOf(const Backtest::Result &summary);

// Whether draws allowing `storedPeriods` periods (each needs the draw before it)
// hold both spans.
bool SpansFit(int trainPeriods, int testPeriods, int storedPeriods);
// The refusal when the stored draws cannot hold both spans.
QString ShortOfDrawsMessage(int train, int test, int stored);
// The target from the start scheme's training hit rate.
double AutoHitRate(double startHitRate);
// How the target came about, for the tab and the command line.
QString TargetText(const Result &result, const Options &options);
// Why the search changed nothing; empty when it changed something.
QString UnchangedMessage(const Result &result, const Options &options);
// What the two spans say together: a training span better than chance beside a
// test span that is not is a fit to the older draws; empty when training is not
// better than chance.
QString Contrast(const Result &result);
// The verdict on a span beside random play ("训练期", "测试期").
QString Sentence(const Span &span, const QString &subject);

}  // namespace Search
