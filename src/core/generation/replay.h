#pragma once
// A prepared generation replayed over many periods without generating each one:
// the failures that do not change from period to period come once from the
// engine (Generation::ReplayBasis); per period only the history slots are
// applied: 直落 through counts of the numbers matching each pattern of places,
// made once per basis, and the recent numbers one by one. Many schemes of one window share the periods, and a
// variant of a scheme is counted from the numbers whose failures differ.
// Pure: QtCore only; the work runs on worker threads.

#include "core/generation/kit/engine.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Replay {

struct Period {
    QString reference;  // NewJiangHao: the draw before, in the window's form
    QString recent;     // 杀最近开出号 as it stands that period
    int target = -1;    // the draw's value in the window's form; -1: none of its numbers
};

struct Outcome {
    int count = 0;     // 注数
    int straight = 0;  // the kept numbers in straight forms (the group form's weight; else the count)
    bool hit = false;
    Generation::SlotSet drawFailed;  // slots in force the draw failed
    Generation::SlotSet decisive;    // of those, each one without which the draw would have been kept
};
using Outcomes = std::vector<Outcome>;

class Pool;

struct Options {
    int threads = 0;       // 0: one per core; ignored with a pool
    Pool *pool = nullptr;  // threads kept for many runs; none: threads made for this run
    const std::atomic_bool *cancel = nullptr;
    std::function<void(int done, int total)> progress;  // from worker threads
    // Outcome::drawFailed and decisive; off when only counts and hits are wanted.
    bool slotVerdicts = true;
    // Run on the calling thread before it takes its share of a spread, while the
    // other threads start on theirs.
    std::function<void()> first;
};

// Threads kept for the runs of a long piece of work (a whole search), so each
// run does not start its own. One run at a time.
class Pool
{
public:
    explicit Pool(int threads = 0);  // 0: one per core
    ~Pool();
    Pool(const Pool &) = delete;
    Pool &operator=(const Pool &) = delete;

    int Threads() const;  // the calling thread included
    // Runs work(worker) on the caller as worker 0 and on each thread that wakes
    // before the caller's own call returns; returns when every one of them is
    // done. The work must share itself out (as SpreadOver does), not count on
    // every thread taking part.
    void Run(const std::function<void(int worker)> &work);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Runs one(i) for i in [0, total), `chunk` at a time, over the threads of the
// options; progress counts the i done. False when cancelled.
bool Spread(int total, int chunk, const Options &options, const std::function<void(int)> &one);
// The same, telling one() which thread runs it (0 .. threads - 1).
bool SpreadOver(int total, int chunk, const Options &options, const std::function<void(int i, int worker)> &one);
// The threads a run of the options uses at most.
int ThreadsOf(const Options &options);

// What one slot did to the draws over the periods whose draw is one of the
// window's numbers. Shares count numbers in straight forms.
struct SlotSummary {
    int slot = 0;
    int periods = 0;              // periods it was in force
    int misfires = 0;             // periods it failed the draw
    int decisive = 0;             // periods it alone kept the draw out
    double killShare = 0;         // its average share of the numbers failed, over the periods in force
    double expectedMisfires = 0;  // a random kill of the same shares: their sum
};

// Numbers as bit sets over a window's values, 64 to a word.
using Bits = std::vector<std::uint64_t>;

// The sets of numbers single kill values name in their slots, made once for a
// window from its own engine (a scheme holding that value alone), and, by
// number, the values naming it.
struct KillSets {
    int space = 0;
    std::vector<Bits> named;  // by value id
    std::vector<int> slot;    // by value id: the one slot the value puts in force
    std::vector<int> first;   // by number: where its value ids start in `ids`; space + 1 entries
    std::unique_ptr<std::uint16_t[]> ids;  // first[space] entries, written on the threads without clearing them before
    // By value, only the words of `named` holding a number: from wordFirst[v] to
    // wordFirst[v + 1], each word's index and bits. Most values name few stretches
    // of numbers, and reading only those keeps a step off the memory bus.
    std::vector<int> wordFirst;
    std::vector<std::uint32_t> wordAt;
    std::vector<std::uint64_t> wordBits;
};
// `named` and `slot` filled; makes the index by number and the values' word
// lists, on the pool when given.
void IndexKillSets(KillSets &sets, Pool *pool = nullptr);

// A kill move of a search step: one value more in its slot.
struct KillMove {
    int value = -1;              // the value id in KillSets
    bool entersInForce = false;  // the slot held nothing before
};
// A kill move's figures over the periods; counted false when it has to be
// replayed instead (its slot would fail every number, or the tolerance changes).
struct KillTotals {
    bool counted = false;
    int hits = 0;
    qint64 count = 0;
};

// The base with a kill move taken: its numbers fail once more, its slot in
// force. What Evaluator::Kills counted the move from; the base's failuresAt is
// kept, so only counts and hits are read from it.
// `changed`, when given: the numbers whose failures rose, ascending.
std::shared_ptr<const Generation::ReplayBasis> AfterKill(const Generation::ReplayBasis &base, const KillSets &sets,
                                                         const std::vector<Bits> &slotFails, const KillMove &move,
                                                         std::vector<int> *changed = nullptr);

// One window's schemes over the same periods, read once.
class Evaluator
{
public:
    // `base` fixes the window: its width and how its history slots read.
    Evaluator(std::shared_ptr<const Generation::ReplayBasis> base, const std::vector<Period> &periods);
    ~Evaluator();
    Evaluator(const Evaluator &) = delete;
    Evaluator &operator=(const Evaluator &) = delete;

    int Periods() const;

    // The base scheme, its periods shared among the threads; nullopt when cancelled.
    std::optional<Outcomes> Base(const Options &options = {}) const;
    // Working memory for Variant, one per thread that calls it.
    class Scratch
    {
    public:
        Scratch();
        ~Scratch();

    private:
        friend class Evaluator;
        struct Data;
        std::unique_ptr<Data> d;
    };

    // A variant of the base (a basis of the same window), on the calling thread.
    // When it uses the same tolerance at every count of slots the periods reach
    // and the same history slots, it is counted from the base's outcomes and the
    // numbers whose failures differ.
    // `changed`, when given: the numbers whose failures differ from the base's,
    // ascending (as AfterKill tells them), instead of looking for them.
    Outcomes Variant(const Generation::ReplayBasis &variant, const Outcomes &base, bool slotVerdicts = true,
                     Scratch *scratch = nullptr, const std::vector<int> *changed = nullptr) const;
    // Whether Variant counts this variant from the base's outcomes.
    bool Incremental(const Generation::ReplayBasis &variant) const;

    // What Kills keeps from one base to the next (a search's steps): which numbers
    // one failure more gains or loses, brought up to date from the numbers whose
    // failures changed instead of made again. One per search, on one thread at a time.
    class KillMemory
    {
    public:
        KillMemory();
        ~KillMemory();
        // The numbers whose failures differ from `from`'s in `to`, as AfterKill
        // tells them: when Kills last read `from` and reads `to` next, it need
        // not look for them.
        void Changed(const std::shared_ptr<const Generation::ReplayBasis> &from,
                     const std::shared_ptr<const Generation::ReplayBasis> &to, const std::vector<int> &numbers);

    private:
        friend class Evaluator;
        struct Data;
        std::unique_ptr<Data> d;
    };

    // Kill moves from the base, counted together: a move's slot then fails the
    // numbers its value names that the slot does not fail yet (slotFails, by
    // slot: the numbers the slot fails in the base; empty: none). The same
    // figures as Variant on each move's own basis, without making it. Empty when
    // the base's periods cannot be counted this way.
    std::vector<KillTotals> Kills(const Outcomes &base, const KillSets &sets, const std::vector<Bits> &slotFails,
                                  const std::vector<KillMove> &moves, const Options &options = {},
                                  KillMemory *memory = nullptr) const;
    // Many variants, spread over the threads; progress counts variants. nullopt when cancelled.
    std::optional<std::vector<Outcomes>>
    Variants(const std::vector<std::shared_ptr<const Generation::ReplayBasis>> &variants, const Outcomes &base,
             const Options &options = {}) const;

    // The base scheme's slots over its outcomes, in slot order: every slot in
    // force in at least one period.
    std::vector<SlotSummary> Slots(const Outcomes &base) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

}  // namespace Replay
