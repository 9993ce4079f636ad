#include "core/generation/replay.h"

#include "core/generation/kit/slot_rules.h"
#include "core/model/base_set_text.h"

#include <QThread>
#include <algorithm>
#include <bit>
#include <bitset>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace Replay {

namespace {

using Generation::kMaxSlots;
using Generation::ReplayBasis;
using SlotRules::DigitToggles;
using SlotVerdicts = std::array<std::uint8_t, kMaxSlots>;

// A period as the replay reads it.
struct Input {
    std::vector<int> recent;                     // the numbers 杀最近开出号 names, ascending
    bool recentGiven = false;                    // its field is not empty
    std::array<int, 5> ref{-1, -1, -1, -1, -1};  // NewJiangHao's digits; -1: none there
    int target = -1;
};

// The toggles depend on how many slots are in force, so one failure count can pass in one period
// and not in another. The clamp also covers judgeDraw, which asks for one slot fewer and may
// therefore pass -1.
DigitToggles usedAt(const ReplayBasis &b, int inForce)
{
    return b.used[static_cast<std::size_t>(std::clamp(inForce, 0, kMaxSlots))];
}

// The straight numbers a value stands for: its group form's weight, else one.
int weightOf(const ReplayBasis &b, int v)
{
    return b.straightForms.empty() ? 1 : b.straightForms[static_cast<std::size_t>(v)];
}

// The toggles name exact failure counts, not an upper limit: with only used[0] and used[2] set, a
// number with one failure is dropped while one with two stays. Ten or more failures drop a number
// whatever the toggles say.
bool kept(int failed, int extra, const DigitToggles &used)
{
    const int f = failed + extra;
    return f < 10 && used[static_cast<std::size_t>(f)];
}

// A number's code depends only on its failure count: bit h set when it is kept with
// h failures more from the history slots (h = 0, 1, 2). One entry past the largest
// count, for a count one failure higher.
using CodeByFailures = std::array<std::uint8_t, 257>;
CodeByFailures codesByFailures(const DigitToggles &used)
{
    CodeByFailures out{};
    for (int f = 0; f < ReplayBasis::kNever; ++f)
        for (int h = 0; h < 3; ++h)
            if (kept(f, h, used))
                out[static_cast<std::size_t>(f)] |= static_cast<std::uint8_t>(1u << h);
    return out;
}

// Per number, bit h: kept when the history slots add h failures (h = 0, 1, 2).
struct Codes {
    std::vector<std::uint8_t> code;
    int count0 = 0, straight0 = 0;  // kept with no history failure
    // With 直落: for bits 0 and 1, per pattern of places (a digit, or 10 for any),
    // the numbers matching it that have the bit (see matchCounts).
    std::array<std::vector<std::int32_t>, 2> matching;
};

// Set sizes of up to five places, without a library call per set.
constexpr std::array<std::uint8_t, 32> kSetSize = [] {
    std::array<std::uint8_t, 32> a{};
    for (unsigned s = 0; s < 32; ++s)
        a[s] = static_cast<std::uint8_t>((s & 1) + ((s >> 1) & 1) + ((s >> 2) & 1) + ((s >> 3) & 1) + ((s >> 4) & 1));
    return a;
}();

constexpr std::array<int, 6> kPower11{1, 11, 121, 1331, 14641, 161051};

int powerOf11(int n)
{
    int p = 1;
    for (int i = 0; i < n; ++i)
        p *= 11;
    return p;
}

// How many numbers with the bit match each pattern: a pattern holds a digit or
// "any" (10) per place, most significant first. Made once per basis, it turns a
// period's count under 直落 into a few dozen lookups instead of a pass over
// every number: the numbers agreeing with NewJiangHao at a set of places are
// one pattern's count.
std::vector<std::int32_t> matchCounts(const std::vector<std::uint8_t> &code, int width, int bit)
{
    const int size = powerOf11(width);
    std::vector<std::int32_t> z(static_cast<std::size_t>(size), 0);
    // A number's pattern: its digits at base 11, the lowest place lowest.
    const int heads = static_cast<int>(code.size()) / 10;
    std::vector<int> headIndex(static_cast<std::size_t>(std::max(heads, 1)), 0);
    for (int hi = 0; hi < heads; ++hi) {
        const int head = hi / 10;
        headIndex[static_cast<std::size_t>(hi)] =
            hi == 0 ? 0 : headIndex[static_cast<std::size_t>(head)] * 11 + hi % 10;
        const std::uint8_t *row = code.data() + static_cast<std::ptrdiff_t>(hi) * 10;
        std::int32_t *to = z.data() + static_cast<std::ptrdiff_t>(headIndex[static_cast<std::size_t>(hi)]) * 11;
        for (int d = 0; d < 10; ++d)
            to[d] = (row[d] >> bit) & 1;
    }
    // "Any" at a place is the sum over its ten digits; place by place, so a
    // pattern with several "any" sums patterns already summed at the others.
    for (int stride = 1; stride < size; stride *= 11)
        for (int block = 0; block < size; block += 11 * stride)
            for (int inner = 0; inner < stride; ++inner) {
                std::int32_t *at = z.data() + block + inner;
                std::int32_t sum = 0;
                for (int d = 0; d < 10; ++d)
                    sum += at[d * stride];
                at[10 * stride] = sum;
            }
    return z;
}

Codes makeCodes(const ReplayBasis &b, const DigitToggles &used)
{
    const CodeByFailures codeOf = codesByFailures(used);
    Codes c;
    c.code.resize(b.failed.size());
    const std::uint8_t *failed = b.failed.data();
    std::uint8_t *code = c.code.data();
    int count0 = 0;
    for (std::size_t v = 0; v < b.failed.size(); ++v) {
        code[v] = codeOf[failed[v]];
        count0 += code[v] & 1;
    }
    c.count0 = count0;
    if (b.straightForms.empty())
        c.straight0 = count0;
    else
        for (std::size_t v = 0; v < b.failed.size(); ++v)
            c.straight0 += (code[v] & 1) * weightOf(b, static_cast<int>(v));
    if (b.fallSlot >= 0 && b.fallInForce && b.straightForms.empty())
        for (int bit = 0; bit < 2; ++bit)
            c.matching[static_cast<std::size_t>(bit)] = matchCounts(c.code, b.width, bit);
    return c;
}

// What one period's history does under one basis.
struct History {
    bool recentIn = false, fallIn = false;
    int inForce = 0;
};

}  // namespace

namespace {

// The cores this process may run on (an affinity mask or a container's limit
// counts), not every core of the machine.
int cores()
{
    return std::max(1, QThread::idealThreadCount());
}

}  // namespace

struct Pool::Data {
    std::mutex lock;  // only for sleeping and waking
    std::condition_variable wake;
    std::vector<std::thread> threads;
    std::atomic<const std::function<void(int)> *> work{nullptr};
    std::atomic<unsigned> round{0};
    std::atomic<bool> open{false};  // a thread joining now still takes part
    std::atomic<int> inside{0};     // threads in the round's work, or checking whether to join
    std::atomic<int> sleeping{0};
    bool closing = false;  // under the lock

    void serve(int worker)
    {
        unsigned seen = 0;
        for (;;) {
            // A search asks for rounds a fraction of a millisecond apart: watching
            // for the next one a while costs less than sleeping and waking, and
            // joins without the lock, so a round does not wait for threads to take it in turn.
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
            for (int spin = 1; round.load() == seen; ++spin) {
                if (spin % 256 == 0) {
                    if (std::chrono::steady_clock::now() > until)
                        break;
                    std::this_thread::yield();
                }
            }
            if (round.load() == seen) {
                std::unique_lock<std::mutex> hold(lock);
                ++sleeping;
                wake.wait(hold, [&] { return closing || round.load() != seen; });
                --sleeping;
                if (closing)
                    return;
            }
            seen = round.load();
            // A thread coming after the caller ran out of work skips the round: a
            // busy machine then does not hold every round for its slowest thread.
            ++inside;
            if (open.load())
                (*work.load())(worker);
            --inside;
        }
    }
};

Pool::Pool(int threads)
    : d(std::make_unique<Data>())
{
    const int n = threads > 0 ? threads : cores();
    for (int t = 1; t < std::max(1, n); ++t)
        d->threads.emplace_back([this, t] { d->serve(t); });
}

Pool::~Pool()
{
    {
        const std::lock_guard<std::mutex> hold(d->lock);
        d->closing = true;
    }
    d->wake.notify_all();
    for (std::thread &t : d->threads)
        t.join();
}

int Pool::Threads() const
{
    return static_cast<int>(d->threads.size()) + 1;
}

void Pool::Run(const std::function<void(int)> &work)
{
    d->work.store(&work);
    d->open.store(true);
    d->round.fetch_add(1);
    if (d->sleeping.load() > 0) {
        const std::lock_guard<std::mutex> hold(d->lock);
        d->wake.notify_all();
    }
    work(0);
    d->open.store(false);
    // Only threads already in the work are waited for; their part is short.
    for (int spin = 1; d->inside.load() != 0; ++spin)
        if (spin % 64 == 0)
            std::this_thread::yield();
}

int ThreadsOf(const Options &options)
{
    if (options.pool)
        return options.pool->Threads();
    return std::max(1, options.threads > 0 ? options.threads : cores());
}

bool SpreadOver(int total, int chunk, const Options &options, const std::function<void(int, int)> &one)
{
    const int each = std::max(1, chunk);
    std::atomic_int next{0}, done{0};
    std::atomic_bool stopped{false};
    const std::function<void(int)> work = [&](int worker) {
        if (worker == 0 && options.first)
            options.first();
        for (int first = next.fetch_add(each); first < total; first = next.fetch_add(each)) {
            if (stopped || (options.cancel && options.cancel->load())) {
                stopped = true;
                return;
            }
            const int last = std::min(total, first + each);
            for (int i = first; i < last; ++i)
                one(i, worker);
            const int now = done += last - first;
            if (options.progress)
                options.progress(now, total);
        }
    };
    const int chunks = (total + each - 1) / each;
    if (options.pool && chunks > 1) {
        options.pool->Run(work);
        return !stopped;
    }
    const int threads = std::clamp(ThreadsOf(options), 1, std::max(1, chunks));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work, t);
    work(0);
    for (std::thread &t : pool)
        t.join();
    return !stopped;
}

bool Spread(int total, int chunk, const Options &options, const std::function<void(int)> &one)
{
    return SpreadOver(total, chunk, options, [&](int i, int) { one(i); });
}

struct Evaluator::Data {
    std::shared_ptr<const ReplayBasis> base;
    int width = 5;
    int space = 100000;
    std::vector<Input> inputs;
    std::vector<int> targets;  // every drawn number, once, ascending
    // The counts of history slots joining those in force that some period of the
    // base reaches; a variant with the same history slots reaches the same.
    std::array<bool, 3> reaches{};

    History history(const ReplayBasis &b, const Input &in) const
    {
        History h;
        h.recentIn =
            b.recentSlot >= 0 && in.recentGiven && (!b.recentNeedsPasser || static_cast<int>(in.recent.size()) < space);
        h.fallIn = b.fallSlot >= 0 && b.fallInForce;
        h.inForce = static_cast<int>(b.inForce.count()) + h.recentIn + h.fallIn;
        return h;
    }

    int agree(const Input &in, int v) const
    {
        // Compares from the lowest digit up, so smaller numbers count as having leading zeros. At
        // width 5, 12345 against the reference 19395 agrees in three places. A reference place of
        // -1 equals no digit.
        int k = 0;
        for (int i = width - 1; i >= 0; --i, v /= 10)
            k += v % 10 == in.ref[static_cast<std::size_t>(i)];
        return k;
    }
    int fallFailures(const ReplayBasis &b, const Input &in, const History &h, int v) const
    {
        return h.fallIn && b.fallKills[static_cast<std::size_t>(agree(in, v))] ? 1 : 0;
    }
    // The failures the history slots add to a number this period.
    int historyFailures(const ReplayBasis &b, const Input &in, const History &h, int v) const
    {
        int k = fallFailures(b, in, h, v);
        if (h.recentIn && std::binary_search(in.recent.begin(), in.recent.end(), v))
            ++k;
        return k;
    }

    // The kept count when 直落 is in force. A number's 直落 verdict depends only
    // on how many places agree with NewJiangHao: the numbers with the bit agreeing
    // at least at a set of places are one pattern's count, and inclusion-exclusion
    // over the sets gives those agreeing at exactly k places.
    int fallCount(const ReplayBasis &b, const Codes &c, const Input &in) const
    {
        return fallCount(b, in,
                         [&](std::size_t bit, int index) { return c.matching[bit][static_cast<std::size_t>(index)]; });
    }
    // The same over any pattern counts of the two bits, matching(bit, pattern): the sum is linear in them.
    template <typename Matching> int fallCount(const ReplayBasis &b, const Input &in, Matching matching) const
    {
        const int w = width;
        std::array<int, 5> places{};
        int m = 0;
        for (int i = 0; i < w; ++i)
            if (in.ref[static_cast<std::size_t>(i)] >= 0)
                places[static_cast<std::size_t>(m++)] = i;
        // at[bit][j]: the sum over every set of j agreeing places of the numbers with the bit.
        std::array<std::array<qint64, 6>, 2> at{};
        int anyIndex = 0;
        for (int p = 0, scale = 1; p < w; ++p, scale *= 11)
            anyIndex += 10 * scale;
        for (unsigned set = 0; set < (1u << m); ++set) {
            int index = anyIndex;
            for (int j = 0; j < m; ++j)
                if ((set >> j) & 1u) {
                    const int i = places[static_cast<std::size_t>(j)];
                    // Place i (from the most significant) sits at scale 11^(w - 1 - i).
                    index += (in.ref[static_cast<std::size_t>(i)] - 10) * kPower11[static_cast<std::size_t>(w - 1 - i)];
                }
            const auto j = static_cast<std::size_t>(kSetSize[set]);
            for (std::size_t bit = 0; bit < 2; ++bit)
                at[bit][j] += matching(bit, index);
        }
        qint64 count = 0;
        for (int k = 0; k <= m; ++k) {
            const std::size_t bit = b.fallKills[static_cast<std::size_t>(k)] ? 1 : 0;
            qint64 exactly = 0, choose = 1;  // C(j, k), j from k
            for (int j = k; j <= m; ++j) {
                exactly += ((j - k) % 2 ? -1 : 1) * choose * at[bit][static_cast<std::size_t>(j)];
                choose = choose * (j + 1) / (j + 1 - k);
            }
            count += exactly;
        }
        return static_cast<int>(count);
    }

    // The draw's slots: which it failed and which alone kept it out.
    void judgeDraw(const ReplayBasis &b, const Input &in, const History &h, const SlotVerdicts *verdicts,
                   Outcome &o) const
    {
        // Needs a drawable target, as it indexes failed with it, and o.hit already set, as a slot
        // can be decisive only for a draw that was dropped.
        const int t = in.target;
        SlotVerdicts f{};
        if (verdicts)
            f = *verdicts;
        const int fall = fallFailures(b, in, h, t);
        const int recent = h.recentIn && std::binary_search(in.recent.begin(), in.recent.end(), t) ? 1 : 0;
        if (h.recentIn)
            f[static_cast<std::size_t>(b.recentSlot)] = static_cast<std::uint8_t>(recent);
        if (h.fallIn)
            f[static_cast<std::size_t>(b.fallSlot)] = static_cast<std::uint8_t>(fall);
        const int total = b.failed[static_cast<std::size_t>(t)] + recent + fall;
        // Taking a slot away lowers the number in force as well as the failures, so the toggles
        // for one slot fewer apply. If those accept only zero failures, a draw failed by one slot
        // makes that slot decisive, while a draw failed by two makes neither so.
        const DigitToggles without = usedAt(b, h.inForce - 1);
        for (std::size_t s = 0; s < kMaxSlots; ++s) {
            if (!f[s])
                continue;
            o.drawFailed[s] = true;
            o.decisive[s] = !o.hit && kept(total - f[s], 0, without);
        }
    }

    bool drawable(const ReplayBasis &b, int t) const
    {
        return t >= 0 && t < space && b.failed[static_cast<std::size_t>(t)] != ReplayBasis::kNever;
    }

    // Every period of a basis, shared among the threads; nullopt when cancelled.
    std::optional<Outcomes> replay(const ReplayBasis &b, const Options &options) const;

    // Each drawn number's slot verdicts under a basis.
    std::map<int, SlotVerdicts> verdictsOf(const ReplayBasis &b) const
    {
        std::map<int, SlotVerdicts> m;
        if (!b.failuresAt || targets.empty())
            return m;
        // The verdicts are matched to the numbers by position, so failuresAt must answer in the
        // order of the numbers it is given.
        const auto f = b.failuresAt(targets);
        for (std::size_t i = 0; i < targets.size(); ++i)
            m.emplace(targets[i], f[i]);
        return m;
    }
};

Evaluator::Evaluator(std::shared_ptr<const ReplayBasis> base, const std::vector<Period> &periods)
    : d(std::make_unique<Data>())
{
    d->base = std::move(base);
    const ReplayBasis &b = *d->base;
    d->width = b.width;
    d->space = ModFunction::PowerOfTen(b.width);
    d->inputs.resize(periods.size());
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const Period &p = periods[i];
        Input &in = d->inputs[i];
        in.recentGiven = !p.recent.isEmpty();
        if (b.recentSlot >= 0 && in.recentGiven)
            in.recent = b.recentOccurring ? SlotRules::OccurringValues(p.recent, b.width)
                                          : SlotRules::ListedValues(p.recent, b.width);
        for (int k = 0; k < b.width && k < p.reference.size(); ++k) {
            const char16_t ch = p.reference.at(k).unicode();
            if (ch >= u'0' && ch <= u'9')
                in.ref[static_cast<std::size_t>(k)] = ch - u'0';
        }
        in.target = p.target >= 0 && p.target < d->space ? p.target : -1;
        if (in.target >= 0)
            d->targets.push_back(in.target);
    }
    std::sort(d->targets.begin(), d->targets.end());
    d->targets.erase(std::unique(d->targets.begin(), d->targets.end()), d->targets.end());
    for (const Input &in : d->inputs) {
        const History h = d->history(b, in);
        d->reaches[static_cast<std::size_t>(h.recentIn + h.fallIn)] = true;
    }
}

Evaluator::~Evaluator() = default;

int Evaluator::Periods() const
{
    return static_cast<int>(d->inputs.size());
}

std::optional<Outcomes> Evaluator::Data::replay(const ReplayBasis &b, const Options &options) const
{
    const Data &D = *this;
    const std::map<int, SlotVerdicts> verdicts = options.slotVerdicts ? D.verdictsOf(b) : std::map<int, SlotVerdicts>();
    // At most two history slots join those in force: three tolerance choices,
    // each made the first time a period needs it.
    std::array<Codes, 3> codes;
    std::array<std::once_flag, 3> made;
    const int still = static_cast<int>(b.inForce.count());
    auto codesFor = [&](int extra) -> const Codes & {
        const auto e = static_cast<std::size_t>(extra);
        std::call_once(made[e], [&] { codes[e] = makeCodes(b, usedAt(b, still + extra)); });
        return codes[e];
    };

    Outcomes out(D.inputs.size());
    const bool done = Spread(static_cast<int>(D.inputs.size()), 8, options, [&](int i) {
        const Input &in = D.inputs[static_cast<std::size_t>(i)];
        Outcome &o = out[static_cast<std::size_t>(i)];
        const History h = D.history(b, in);
        const Codes &c = codesFor(h.recentIn + h.fallIn);
        const std::uint8_t *code = c.code.data();
        auto fallFails = [&](int v) { return D.fallFailures(b, in, h, v); };
        if (!h.fallIn) {
            o.count = c.count0;
            o.straight = c.straight0;
        } else if (b.straightForms.empty()) {
            o.count = D.fallCount(b, c, in);
            o.straight = o.count;
        } else {
            for (int v = 0; v < D.space; ++v) {
                const int k = (code[v] >> fallFails(v)) & 1;
                o.count += k;
                o.straight += k * weightOf(b, v);
            }
        }
        // The recent numbers fail once more than they would otherwise.
        if (h.recentIn)
            for (int v : in.recent) {
                if (b.failed[static_cast<std::size_t>(v)] == ReplayBasis::kNever)
                    continue;
                const int f = fallFails(v);
                const int change = ((code[v] >> (f + 1)) & 1) - ((code[v] >> f) & 1);
                o.count += change;
                o.straight += change * weightOf(b, v);
            }
        if (!D.drawable(b, in.target))
            return;
        o.hit = (code[in.target] >> D.historyFailures(b, in, h, in.target)) & 1;
        if (!options.slotVerdicts)
            return;
        const auto it = verdicts.find(in.target);
        D.judgeDraw(b, in, h, it == verdicts.end() ? nullptr : &it->second, o);
    });
    if (!done)
        return std::nullopt;
    return out;
}

std::optional<Outcomes> Evaluator::Base(const Options &options) const
{
    return d->replay(*d->base, options);
}

// Per level of history failures (0 .. 2 slots joining those in force): the
// pattern counts of what a variant changes, for the two code bits, and the
// entries touched, to clear them after.
struct Evaluator::Scratch::Data {
    std::array<std::vector<std::array<std::int32_t, 2>>, 3> delta;
    std::array<std::vector<int>, 3> touched;
    std::array<bool, 3> wiped{};  // touched too often to list: cleared whole
};

Evaluator::Scratch::Scratch()
    : d(std::make_unique<Data>())
{}
Evaluator::Scratch::~Scratch() = default;

bool Evaluator::Incremental(const ReplayBasis &v) const
{
    const ReplayBasis &b = *d->base;
    if (v.width != b.width || v.recentSlot != b.recentSlot || v.recentOccurring != b.recentOccurring ||
        v.recentNeedsPasser != b.recentNeedsPasser || v.fallSlot != b.fallSlot || v.fallInForce != b.fallInForce ||
        v.fallKills != b.fallKills || v.straightForms != b.straightForms || v.failed.size() != b.failed.size())
        return false;
    // The counts are decided by the tolerance at each count the periods reach:
    // the slots in force plus the history slots joining them.
    const int still = static_cast<int>(b.inForce.count()), now = static_cast<int>(v.inForce.count());
    for (int extra = 0; extra <= 2; ++extra)
        if (d->reaches[static_cast<std::size_t>(extra)] && usedAt(v, now + extra) != usedAt(b, still + extra))
            return false;
    return true;
}

Outcomes Evaluator::Variant(const ReplayBasis &v, const Outcomes &base, bool slotVerdicts, Scratch *scratch,
                            const std::vector<int> *known) const
{
    const Data &D = *d;
    const ReplayBasis &b = *D.base;
    if (!Incremental(v) || base.size() != D.inputs.size()) {
        Options single;
        single.threads = 1;
        single.slotVerdicts = slotVerdicts;
        return *D.replay(v, single);
    }
    std::vector<int> changed;
    if (known)
        changed = *known;
    else {
        // Eight numbers at a time: a variant changes few.
        const std::uint8_t *fv = v.failed.data(), *fb = b.failed.data();
        int n = 0;
        for (; n + 8 <= D.space; n += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, fv + n, 8);
            std::memcpy(&y, fb + n, 8);
            if (x == y)
                continue;
            for (int k = n; k < n + 8; ++k)
                if (fv[k] != fb[k])
                    changed.push_back(k);
        }
        for (; n < D.space; ++n)
            if (fv[n] != fb[n])
                changed.push_back(n);
    }
    const int still = static_cast<int>(v.inForce.count());
    // A number's code at each level of history slots joining those in force.
    std::array<CodeByFailures, 3> codeOf;
    for (int e = 0; e < 3; ++e)
        codeOf[static_cast<std::size_t>(e)] = codesByFailures(usedAt(v, still + e));
    auto codeV = [&](int e, int n) {
        return codeOf[static_cast<std::size_t>(e)][v.failed[static_cast<std::size_t>(n)]];
    };
    auto codeB = [&](int e, int n) {
        return codeOf[static_cast<std::size_t>(e)][b.failed[static_cast<std::size_t>(n)]];
    };

    const bool counted = b.straightForms.empty();
    const bool fallIn = b.fallSlot >= 0 && b.fallInForce;
    Scratch own;
    Scratch::Data &S = *(scratch ? scratch : &own)->d;
    std::array<bool, 3> made{};
    std::array<int, 3> plain{};  // without 直落: the change in the kept count, the same every period
    // Made the first time a period needs the level.
    auto level = [&](int e) {
        const auto ue = static_cast<std::size_t>(e);
        if (made[ue])
            return;
        made[ue] = true;
        if (!fallIn) {
            for (int n : changed)
                plain[ue] += (codeV(e, n) & 1) - (codeB(e, n) & 1);
            return;
        }
        const auto size = static_cast<std::size_t>(powerOf11(D.width));
        std::vector<std::array<std::int32_t, 2>> &delta = S.delta[ue];
        if (delta.size() != size)
            delta.assign(size, {0, 0});
        std::vector<int> &touched = S.touched[ue];
        const int patterns = 1 << D.width;
        // Listing the entries costs more than clearing the table whole past this.
        S.wiped[ue] = static_cast<std::size_t>(patterns) * changed.size() > size / 4;
        // Every pattern a number matches: each place its digit or "any".
        std::array<int, 32> at{};
        for (int n : changed) {
            const int cv = codeV(e, n), cb = codeB(e, n);
            const int d0 = (cv & 1) - (cb & 1), d1 = ((cv >> 1) & 1) - ((cb >> 1) & 1);
            if (!d0 && !d1)
                continue;
            at[0] = 0;
            int count = 1;
            for (int p = 0, rest = n; p < D.width; ++p, rest /= 10) {
                const int digit = rest % 10, scale = kPower11[static_cast<std::size_t>(p)];
                const int up = (10 - digit) * scale;
                for (int j = 0; j < count; ++j) {
                    at[static_cast<std::size_t>(j)] += digit * scale;
                    at[static_cast<std::size_t>(count + j)] = at[static_cast<std::size_t>(j)] + up;
                }
                count *= 2;
            }
            for (int j = 0; j < patterns; ++j) {
                std::array<std::int32_t, 2> &cell = delta[static_cast<std::size_t>(at[static_cast<std::size_t>(j)])];
                cell[0] += d0;
                cell[1] += d1;
            }
            if (!S.wiped[ue])
                touched.insert(touched.end(), at.begin(), at.begin() + patterns);
        }
    };

    const std::map<int, SlotVerdicts> verdicts = slotVerdicts ? D.verdictsOf(v) : std::map<int, SlotVerdicts>();
    Outcomes out(D.inputs.size());
    for (std::size_t i = 0; i < D.inputs.size(); ++i) {
        const Input &in = D.inputs[i];
        Outcome &o = out[i];
        const History h = D.history(v, in);
        const int e = h.recentIn + h.fallIn;
        const DigitToggles used = usedAt(v, h.inForce);
        o.count = base[i].count;
        o.straight = base[i].straight;
        if (counted) {
            level(e);
            const auto ue = static_cast<std::size_t>(e);
            const int change = fallIn ? D.fallCount(v, in,
                                                    [&](std::size_t bit, int index) {
                                                        return S.delta[ue][static_cast<std::size_t>(index)][bit];
                                                    })
                                      : plain[ue];
            // The recent numbers among the changed fail once more, as in a whole replay.
            int recent = 0;
            if (h.recentIn) {
                auto one = [&](int n) {
                    const int f = D.fallFailures(v, in, h, n);
                    auto shift = [&](int code) { return ((code >> (f + 1)) & 1) - ((code >> f) & 1); };
                    const bool vIn = v.failed[static_cast<std::size_t>(n)] != ReplayBasis::kNever;
                    const bool bIn = b.failed[static_cast<std::size_t>(n)] != ReplayBasis::kNever;
                    recent += (vIn ? shift(codeV(e, n)) : 0) - (bIn ? shift(codeB(e, n)) : 0);
                };
                if (in.recent.size() < changed.size()) {
                    for (int n : in.recent)
                        if (std::binary_search(changed.begin(), changed.end(), n))
                            one(n);
                } else {
                    for (int n : changed)
                        if (std::binary_search(in.recent.begin(), in.recent.end(), n))
                            one(n);
                }
            }
            o.count += change + recent;
            o.straight = o.count;
        } else {
            for (int n : changed) {
                const int extra = D.historyFailures(v, in, h, n);
                const int change = kept(v.failed[static_cast<std::size_t>(n)], extra, used) -
                                   kept(b.failed[static_cast<std::size_t>(n)], extra, used);
                o.count += change;
                o.straight += change * weightOf(v, n);
            }
        }
        if (!D.drawable(v, in.target))
            continue;
        o.hit = kept(v.failed[static_cast<std::size_t>(in.target)], D.historyFailures(v, in, h, in.target), used);
        if (!slotVerdicts)
            continue;
        const auto it = verdicts.find(in.target);
        D.judgeDraw(v, in, h, it == verdicts.end() ? nullptr : &it->second, o);
    }
    for (std::size_t e = 0; e < 3; ++e) {
        if (S.wiped[e])
            std::fill(S.delta[e].begin(), S.delta[e].end(), std::array<std::int32_t, 2>{0, 0});
        else
            for (int at : S.touched[e])
                S.delta[e][static_cast<std::size_t>(at)] = {0, 0};
        S.touched[e].clear();
        S.wiped[e] = false;
    }
    return out;
}

std::optional<std::vector<Outcomes>>
Evaluator::Variants(const std::vector<std::shared_ptr<const ReplayBasis>> &variants, const Outcomes &base,
                    const Options &options) const
{
    std::vector<Outcomes> out(variants.size());
    const bool done = Spread(static_cast<int>(variants.size()), 8, options, [&](int i) {
        out[static_cast<std::size_t>(i)] = Variant(*variants[static_cast<std::size_t>(i)], base);
    });
    if (!done)
        return std::nullopt;
    return out;
}

std::vector<SlotSummary> Evaluator::Slots(const Outcomes &base) const
{
    const Data &D = *d;
    const ReplayBasis &b = *D.base;
    // Each slot's share of the numbers that do not read the history: the same every period.
    std::vector<int> candidates;
    double whole = 0;
    for (int v = 0; v < D.space; ++v)
        if (b.failed[static_cast<std::size_t>(v)] != ReplayBasis::kNever) {
            candidates.push_back(v);
            whole += weightOf(b, v);
        }
    std::array<double, kMaxSlots> staticShare{};
    if (b.failuresAt && whole > 0) {
        // Shares are weighted like the straight totals, so a group form standing for six straight
        // numbers counts six times in both the slot's sum and the whole.
        const auto each = b.failuresAt(candidates);
        for (std::size_t i = 0; i < candidates.size(); ++i)
            for (std::size_t s = 0; s < kMaxSlots; ++s)
                if (each[i][s])
                    staticShare[s] += weightOf(b, candidates[i]);
        for (double &share : staticShare)
            share /= whole;
    }

    std::array<SlotSummary, kMaxSlots> rows{};
    for (std::size_t s = 0; s < kMaxSlots; ++s)
        rows[s].slot = static_cast<int>(s);
    auto count = [&](std::size_t s, double share, const Outcome &o) {
        SlotSummary &r = rows[s];
        ++r.periods;
        // Both fields gather the same shares, but only killShare is later divided by the periods.
        // A share of 0.2 over 50 periods ends as a killShare of 0.2 and 10 expected misfires, to
        // be set against the misfires counted.
        r.killShare += share;
        r.expectedMisfires += share;
        r.misfires += o.drawFailed[s];
        r.decisive += o.decisive[s];
    };
    for (std::size_t i = 0; i < D.inputs.size() && i < base.size(); ++i) {
        const Input &in = D.inputs[i];
        if (!D.drawable(b, in.target))
            continue;
        const History h = D.history(b, in);
        for (std::size_t s = 0; s < kMaxSlots; ++s)
            if (b.inForce[s])
                count(s, staticShare[s], base[i]);
        if (h.recentIn) {
            double killed = 0;
            // This share is worked out anew for each period because the list changes. Listed
            // numbers marked kNever are left out, as they are not part of the whole either.
            for (int v : in.recent)
                if (b.failed[static_cast<std::size_t>(v)] != ReplayBasis::kNever)
                    killed += weightOf(b, v);
            count(static_cast<std::size_t>(b.recentSlot), whole > 0 ? killed / whole : 0, base[i]);
        }
        if (h.fallIn) {
            // Every number of the width is one of the window's here: the numbers
            // agreeing in k of the m places NewJiangHao has a digit for are
            // C(m, k) 9^(m - k) 10^(width - m).
            int m = 0;
            for (int k = 0; k < D.width; ++k)
                m += in.ref[static_cast<std::size_t>(k)] >= 0;
            double killed = 0, choose = 1;
            // choose steps from C(m, k) to C(m, k + 1). At width 5 with three reference digits, k
            // = 1 covers 3 * 81 * 100 = 24,300 numbers, a share of 0.243 if fallKills[1] is set.
            for (int k = 0; k <= m; ++k) {
                if (b.fallKills[static_cast<std::size_t>(k)])
                    killed += choose * std::pow(9.0, m - k) * std::pow(10.0, D.width - m);
                choose = choose * (m - k) / (k + 1);
            }
            count(static_cast<std::size_t>(b.fallSlot), killed / D.space, base[i]);
        }
    }
    // Slots that were in force in no judged period are left out, which also keeps the division
    // from meeting zero. The rest stay in slot order.
    std::vector<SlotSummary> out;
    for (SlotSummary &r : rows)
        if (r.periods > 0) {
            r.killShare /= r.periods;
            out.push_back(r);
        }
    return out;
}

}  // namespace Replay

namespace Replay {

namespace {

// Bits set in a word, without a library call per word.
inline int bitsIn(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// Calls f(n) for every number of `width` places whose count of places agreeing
// with `ref` is in `want`; a branch that cannot reach such a count is not walked.
template <typename F>
void eachAgreeing(const std::array<int, 5> &ref, int width, const std::bitset<6> &want, int place, int value,
                  int agreeing, F &f)
{
    if (place == width) {
        if (want[static_cast<std::size_t>(agreeing)])
            f(value);
        return;
    }
    int known = 0;
    for (int i = place; i < width; ++i)
        known += ref[static_cast<std::size_t>(i)] >= 0;
    bool reachable = false;
    for (int a = agreeing; a <= agreeing + known; ++a)
        reachable = reachable || want[static_cast<std::size_t>(a)];
    if (!reachable)
        return;
    const int r = ref[static_cast<std::size_t>(place)];
    for (int digit = 0; digit < 10; ++digit)
        eachAgreeing(ref, width, want, place + 1, value * 10 + digit, agreeing + (digit == r), f);
}

// How many numbers agree with `ref` at a count of places in `want`.
qint64 agreeingSize(const std::array<int, 5> &ref, int width, const std::bitset<6> &want)
{
    int m = 0;
    for (int i = 0; i < width; ++i)
        m += ref[static_cast<std::size_t>(i)] >= 0;
    qint64 size = 0, choose = 1;
    for (int a = 0; a <= m; ++a) {
        if (want[static_cast<std::size_t>(a)]) {
            qint64 n = choose;
            for (int k = 0; k < m - a; ++k)
                n *= 9;
            for (int k = 0; k < width - m; ++k)
                n *= 10;
            size += n;
        }
        choose = choose * (m - a) / (a + 1);
    }
    return size;
}

}  // namespace

void IndexKillSets(KillSets &sets, Pool *pool)
{
    const auto space = static_cast<std::size_t>(sets.space);
    const std::size_t words = (space + 63) / 64;
    sets.first.assign(space + 1, 0);
    // Each stretch of numbers on its own, the values in order: the same index on any threads.
    constexpr std::size_t kStretch = 16;  // words: runs of each value read in order, enough stretches for every thread
    Options spread;
    spread.pool = pool;
    spread.threads = 1;
    auto overStretches = [&](auto f) {
        Spread(static_cast<int>((words + kStretch - 1) / kStretch), 1, spread, [&](int stretch) {
            const std::size_t from = static_cast<std::size_t>(stretch) * kStretch;
            const std::size_t to = std::min(words, from + kStretch);
            for (std::size_t v = 0; v < sets.named.size(); ++v) {
                const Bits &bits = sets.named[v];
                for (std::size_t w = from; w < to && w < bits.size(); ++w)
                    for (std::uint64_t x = bits[w]; x; x &= x - 1) {
                        const std::size_t n = w * 64 + static_cast<std::size_t>(std::countr_zero(x));
                        if (n < space)
                            f(v, n);
                    }
            }
        });
    };
    overStretches([&](std::size_t, std::size_t n) { ++sets.first[n + 1]; });
    for (std::size_t n = 0; n < space; ++n)
        sets.first[n + 1] += sets.first[n];
    sets.ids.reset(new std::uint16_t[static_cast<std::size_t>(sets.first[space])]);
    std::vector<int> at(sets.first.begin(), sets.first.end() - 1);
    overStretches([&](std::size_t v, std::size_t n) {
        sets.ids[static_cast<std::size_t>(at[n]++)] = static_cast<std::uint16_t>(v);
    });
    const int values = static_cast<int>(sets.named.size());
    sets.wordFirst.assign(sets.named.size() + 1, 0);
    Spread(values, 16, spread, [&](int v) {
        const Bits &bits = sets.named[static_cast<std::size_t>(v)];
        sets.wordFirst[static_cast<std::size_t>(v) + 1] =
            static_cast<int>(std::count_if(bits.begin(), bits.end(), [](std::uint64_t x) { return x != 0; }));
    });
    for (std::size_t v = 0; v < sets.named.size(); ++v)
        sets.wordFirst[v + 1] += sets.wordFirst[v];
    sets.wordAt.resize(static_cast<std::size_t>(sets.wordFirst.back()));
    sets.wordBits.resize(sets.wordAt.size());
    Spread(values, 16, spread, [&](int v) {
        const Bits &bits = sets.named[static_cast<std::size_t>(v)];
        auto k = static_cast<std::size_t>(sets.wordFirst[static_cast<std::size_t>(v)]);
        for (std::size_t w = 0; w < bits.size(); ++w)
            if (bits[w]) {
                sets.wordAt[k] = static_cast<std::uint32_t>(w);
                sets.wordBits[k++] = bits[w];
            }
    });
}

std::shared_ptr<const ReplayBasis> AfterKill(const ReplayBasis &base, const KillSets &sets,
                                             const std::vector<Bits> &slotFails, const KillMove &move,
                                             std::vector<int> *changed)
{
    if (changed)
        changed->clear();
    auto next = std::make_shared<ReplayBasis>(base);
    const auto v = static_cast<std::size_t>(move.value);
    const auto slot = static_cast<std::size_t>(sets.slot[v]);
    const Bits *fails = slotFails[slot].empty() ? nullptr : &slotFails[slot];
    // Only the numbers the value names anew, over the words holding them.
    const std::size_t size = next->failed.size();
    for (auto k = static_cast<std::size_t>(sets.wordFirst[v]); k < static_cast<std::size_t>(sets.wordFirst[v + 1]);
         ++k) {
        const std::size_t w = sets.wordAt[k];
        if (w * 64 >= size)
            break;
        for (std::uint64_t fresh = sets.wordBits[k] & ~(fails ? (*fails)[w] : 0); fresh; fresh &= fresh - 1) {
            const std::size_t n = w * 64 + static_cast<std::size_t>(std::countr_zero(fresh));
            if (n >= size)
                break;
            std::uint8_t &f = next->failed[n];
            if (f == ReplayBasis::kNever)
                continue;
            ++f;
            if (changed)
                changed->push_back(static_cast<int>(n));
        }
    }
    next->inForce[slot] = true;
    return next;
}

// By level and history failures 0 or 1 some period uses: what one failure more
// does to a number of each failure count (+1, 0, -1), and over the numbers, those
// it gains and those it loses; `never`: the numbers that are not the window's and
// the bits past the last number. `failed`: the failures they were made from.
struct Evaluator::KillMemory::Data {
    struct Active {
        std::size_t e = 0, x = 0;
        std::array<std::int8_t, 256> shift{};
        Bits gains, losses;
    };
    std::vector<Active> active;
    Bits never;
    std::vector<std::uint8_t> failed;
    std::vector<std::uint32_t> changed;  // words to make again
    // The base the tables were last made from, and one told to follow from it
    // with the words in `told` changed. Held weakly: a base gone compares as
    // none, so no other at its address passes for it.
    std::weak_ptr<const ReplayBasis> readFrom, toldTo;
    std::vector<std::uint32_t> told;
    qint64 window = 0;        // the numbers `never` leaves
    std::vector<int> gained;  // by changed word: the numbers it joins to the window
    // By worker: the periods' tallies by move, kept for their room.
    std::vector<std::vector<qint64>> changeBy;
    std::vector<std::vector<int>> hitsBy;

    // One word's bits from the failures of its numbers.
    void word(std::size_t w, const std::uint8_t *f, std::size_t space)
    {
        std::uint64_t out = 0;
        std::array<std::uint64_t, 6> up{}, down{};
        for (std::size_t k = 0; k < 64; ++k) {
            const std::size_t n = w * 64 + k;
            if (n >= space || f[n] == ReplayBasis::kNever) {
                out |= 1ull << k;
                continue;
            }
            for (std::size_t a = 0; a < active.size(); ++a) {
                const int s = active[a].shift[f[n]];
                up[a] |= static_cast<std::uint64_t>(s > 0) << k;
                down[a] |= static_cast<std::uint64_t>(s < 0) << k;
            }
        }
        never[w] = out;
        for (std::size_t a = 0; a < active.size(); ++a) {
            active[a].gains[w] = up[a];
            active[a].losses[w] = down[a];
        }
    }
    // The words in `changed` made again from `now`, and the window counted with them.
    void renew(const std::uint8_t *now, std::size_t space, const Options &options)
    {
        gained.assign(changed.size(), 0);
        SpreadOver(static_cast<int>(changed.size()), 32, options, [&](int k, int) {
            const std::size_t w = changed[static_cast<std::size_t>(k)], from = w * 64;
            std::memcpy(failed.data() + from, now + from, std::min<std::size_t>(64, space - from));
            const int was = bitsIn(never[w]);
            word(w, now, space);
            gained[static_cast<std::size_t>(k)] = was - bitsIn(never[w]);
        });
        for (int g : gained)
            window += g;
        changed.clear();
    }
};

Evaluator::KillMemory::KillMemory()
    : d(std::make_unique<Data>())
{}
Evaluator::KillMemory::~KillMemory() = default;

void Evaluator::KillMemory::Changed(const std::shared_ptr<const ReplayBasis> &from,
                                    const std::shared_ptr<const ReplayBasis> &to, const std::vector<int> &numbers)
{
    Data &M = *d;
    M.toldTo.reset();
    M.told.clear();
    if (!from || !to || M.readFrom.lock() != from)
        return;
    for (int n : numbers) {
        const auto w = static_cast<std::uint32_t>(n) / 64;
        if (M.told.empty() || M.told.back() != w)
            M.told.push_back(w);
    }
    M.toldTo = to;
}

std::vector<KillTotals> Evaluator::Kills(const Outcomes &base, const KillSets &sets, const std::vector<Bits> &slotFails,
                                         const std::vector<KillMove> &moves, const Options &options,
                                         KillMemory *memory) const
{
    const Data &D = *d;
    const ReplayBasis &b = *D.base;
    const int space = D.space;
    if (sets.space != space || base.size() != D.inputs.size() || static_cast<int>(b.failed.size()) != space)
        return {};
    const std::size_t words = static_cast<std::size_t>(space + 63) / 64;
    const int still = static_cast<int>(b.inForce.count());

    // The periods by their level: how many history slots join those in force.
    std::vector<History> history(D.inputs.size());
    std::array<int, 3> periodsAt{}, complementAt{};
    std::vector<char> complement(D.inputs.size(), 0);
    qint64 walked = 0;
    for (std::size_t i = 0; i < D.inputs.size(); ++i) {
        const History h = D.history(b, D.inputs[i]);
        history[i] = h;
        const auto e = static_cast<std::size_t>(h.recentIn + h.fallIn);
        ++periodsAt[e];
        if (!h.fallIn)
            continue;
        // 直落 fails the numbers agreeing at some counts of places: walked, or the rest when fewer.
        const qint64 falling = agreeingSize(D.inputs[i].ref, D.width, b.fallKills);
        complement[i] = falling > space / 2;
        complementAt[e] += complement[i];
        walked += complement[i] ? space - falling : falling;
    }
    // Each number walked visits the values naming it; replaying each move instead
    // costs a pass over the numbers and a few dozen steps a period. Past that, it does.
    const double perNumber = static_cast<double>(sets.first.empty() ? 0 : sets.first.back()) / std::max(1, space);
    if (static_cast<double>(walked) * perNumber >
        static_cast<double>(moves.size()) * (space + 64.0 * static_cast<double>(D.inputs.size())))
        return {};

    // A number's code at each level of history slots joining those in force.
    std::array<CodeByFailures, 3> codeOf;
    for (int e = 0; e < 3; ++e)
        codeOf[static_cast<std::size_t>(e)] = codesByFailures(usedAt(b, still + e));
    // What one failure more does to a number at a level with x history failures: +1, 0 or -1.
    auto shift = [&](std::size_t e, int n, int x) {
        const std::uint8_t f = b.failed[static_cast<std::size_t>(n)];
        const int before = codeOf[e][f], after = codeOf[e][static_cast<std::size_t>(f) + 1];
        return ((after >> x) & 1) - ((before >> x) & 1);
    };

    // The per-number tables: kept from the last base where the levels read the
    // same, and then made again only for the words whose failures changed.
    Options spread = options;
    spread.progress = nullptr;
    spread.cancel = nullptr;
    KillMemory own;
    KillMemory::Data &M = *(memory ? memory : &own)->d;
    {
        std::vector<KillMemory::Data::Active> wanted;
        for (std::size_t e = 0; e < 3; ++e)
            for (std::size_t x = 0; x < 2; ++x) {
                if (!periodsAt[e] || (x == 1 && !complementAt[e]))
                    continue;
                KillMemory::Data::Active a;
                a.e = e;
                a.x = x;
                for (std::size_t f = 0; f < ReplayBasis::kNever; ++f)
                    a.shift[f] = static_cast<std::int8_t>(((codeOf[e][f + 1] >> x) & 1) - ((codeOf[e][f] >> x) & 1));
                wanted.push_back(std::move(a));
            }
        const bool same = M.failed.size() == b.failed.size() && M.active.size() == wanted.size() &&
                          std::equal(wanted.begin(), wanted.end(), M.active.begin(), [](const auto &x, const auto &y) {
                              return x.e == y.e && x.x == y.x && x.shift == y.shift;
                          });
        const std::uint8_t *now = b.failed.data();
        const auto size = static_cast<std::size_t>(space);
        if (same) {
            if (M.toldTo.lock() == D.base) {
                M.changed.swap(M.told);
            } else {
                // Eight numbers at a time: a move changes few words.
                for (std::size_t w = 0; w < words; ++w) {
                    const std::size_t from = w * 64, length = std::min<std::size_t>(64, size - from);
                    std::uint64_t differ = 0;
                    std::size_t k = 0;
                    for (; k + 8 <= length; k += 8) {
                        std::uint64_t x, y;
                        std::memcpy(&x, M.failed.data() + from + k, 8);
                        std::memcpy(&y, now + from + k, 8);
                        differ |= x ^ y;
                    }
                    for (; k < length; ++k)
                        differ |= M.failed[from + k] ^ now[from + k];
                    if (differ)
                        M.changed.push_back(static_cast<std::uint32_t>(w));
                }
            }
            // A move naming numbers all over changes many words: made again on the threads.
            Options few = spread;
            if (M.changed.size() < 64) {
                few.pool = nullptr;
                few.threads = 1;
            }
            M.renew(now, size, few);
        } else {
            M.active = std::move(wanted);
            for (auto &a : M.active) {
                a.gains.assign(words, 0);
                a.losses.assign(words, 0);
            }
            M.never.assign(words, 0);
            M.failed = b.failed;
            SpreadOver(static_cast<int>(words), 64, spread,
                       [&](int w, int) { M.word(static_cast<std::size_t>(w), now, size); });
            M.window = 0;
            for (std::uint64_t x : M.never)
                M.window += 64 - bitsIn(x);
        }
        M.readFrom = D.base;
        M.toldTo.reset();
        M.told.clear();
    }
    const std::vector<KillMemory::Data::Active> &active = M.active;
    const Bits &never = M.never;
    constexpr std::size_t kMostActive = 6;

    // The moves that may be counted, told before the round: the rest are replayed.
    std::vector<KillTotals> out(moves.size());
    std::vector<int> moveOf(sets.named.size(), -1);
    std::vector<const Bits *> failsOf(moves.size(), nullptr);
    std::vector<int> valueOf(moves.size(), -1);  // the moves that may be counted
    for (std::size_t m = 0; m < moves.size(); ++m) {
        const int v = moves[m].value;
        if (v < 0 || v >= static_cast<int>(sets.named.size()))
            continue;
        const int slot = sets.slot[static_cast<std::size_t>(v)];
        if (slot < 0 || slot >= static_cast<int>(slotFails.size()))
            continue;
        // A slot joining those in force must not change the tolerance any period uses.
        bool same = true;
        if (moves[m].entersInForce)
            for (int e = 0; e < 3; ++e)
                if (periodsAt[static_cast<std::size_t>(e)] && usedAt(b, still + 1 + e) != usedAt(b, still + e))
                    same = false;
        if (!same)
            continue;
        valueOf[m] = v;
        failsOf[m] =
            slotFails[static_cast<std::size_t>(slot)].empty() ? nullptr : &slotFails[static_cast<std::size_t>(slot)];
        moveOf[static_cast<std::size_t>(v)] = static_cast<int>(m);
    }

    auto failedBy = [](const Bits *fails, int n) {
        return fails && (((*fails)[static_cast<std::size_t>(n) / 64] >> (n % 64)) & 1);
    };
    // Each move naming n anew, with by(m).
    auto forMoves = [&](int n, auto by) {
        for (int k = sets.first[static_cast<std::size_t>(n)]; k < sets.first[static_cast<std::size_t>(n) + 1]; ++k) {
            const int m = moveOf[sets.ids[static_cast<std::size_t>(k)]];
            if (m >= 0 && !failedBy(failsOf[static_cast<std::size_t>(m)], n))
                by(static_cast<std::size_t>(m));
        }
    };

    // The numbers of the window, and those each slot already fails among them: a
    // move whose slot then fails them all is left to a replay.
    const qint64 window = M.window;
    std::vector<qint64> failing(slotFails.size(), 0);
    std::vector<std::size_t> failingSlots;  // counted on the threads with the moves
    {
        std::vector<char> listed(slotFails.size(), 0);
        for (std::size_t m = 0; m < moves.size(); ++m) {
            if (valueOf[m] < 0 || !failsOf[m])
                continue;
            const auto slot = static_cast<std::size_t>(sets.slot[static_cast<std::size_t>(valueOf[m])]);
            if (!listed[slot]++)
                failingSlots.push_back(slot);
        }
    }

    // One round per step: the moves in chunks, each read over the words its value
    // names, and the periods' history, each adding into its worker's tallies.
    // Integer sums: the same figures on any threads.
    std::vector<std::array<qint64, kMostActive>> counts(moves.size());
    std::vector<qint64> fresh(moves.size(), 0);
    // Without 直落 or the recent numbers a period is one look-up.
    const bool light =
        std::none_of(history.begin(), history.end(), [](const History &h) { return h.fallIn || h.recentIn; });
    // A light period is a look-up or two: many to a task.
    const std::size_t periodsEach = light ? 64 : 4;
    constexpr std::size_t kMovesEach = 16;
    const std::size_t periodTasks = (D.inputs.size() + periodsEach - 1) / periodsEach;
    const std::size_t moveTasks = (moves.size() + kMovesEach - 1) / kMovesEach;
    const auto threads = static_cast<std::size_t>(ThreadsOf(options));
    std::vector<std::vector<qint64>> &changeBy = M.changeBy;
    std::vector<std::vector<int>> &hitsBy = M.hitsBy;
    changeBy.resize(threads);
    hitsBy.resize(threads);
    // Cleared by the workers that take a period, when they take their first: few do.
    std::vector<char> tallying(threads, 0);

    auto countMove = [&](std::size_t m) {
        const int v = valueOf[m];
        if (v < 0)
            return;
        const Bits *fails = failsOf[m];
        const auto first = static_cast<std::size_t>(sets.wordFirst[static_cast<std::size_t>(v)]);
        const auto last = static_cast<std::size_t>(sets.wordFirst[static_cast<std::size_t>(v) + 1]);
        std::array<qint64, kMostActive> sum{};
        qint64 anew = 0;
        for (std::size_t k = first; k < last; ++k) {
            const std::size_t w = sets.wordAt[k];
            const std::uint64_t c = sets.wordBits[k] & ~(fails ? (*fails)[w] : 0) & ~never[w];
            if (!c)
                continue;
            anew += bitsIn(c);
            for (std::size_t a = 0; a < active.size(); ++a)
                sum[a] += bitsIn(c & active[a].gains[w]) - bitsIn(c & active[a].losses[w]);
        }
        counts[m] = sum;
        fresh[m] = anew;
    };
    auto countPeriod = [&](std::size_t i, std::vector<qint64> &change, std::vector<int> &hitChange) {
        const Input &in = D.inputs[i];
        const History &h = history[i];
        const auto e = static_cast<std::size_t>(h.recentIn + h.fallIn);
        if (h.fallIn) {
            // The numbers 直落 fails shift as with one history failure; walked
            // from the rest, the whole was already counted that way.
            const int sign = complement[i] ? -1 : 1;
            std::bitset<6> want = b.fallKills;
            if (complement[i])
                want = ~want;
            auto one = [&](int n) {
                if (b.failed[static_cast<std::size_t>(n)] == ReplayBasis::kNever)
                    return;
                const int s = shift(e, n, 1) - shift(e, n, 0);
                if (s)
                    forMoves(n, [&](std::size_t m) { change[m] += sign * s; });
            };
            eachAgreeing(in.ref, D.width, want, 0, 0, 0, one);
        }
        // The recent numbers fail once more.
        if (h.recentIn)
            for (int n : in.recent) {
                if (n < 0 || n >= space || b.failed[static_cast<std::size_t>(n)] == ReplayBasis::kNever)
                    continue;
                const int x = D.fallFailures(b, in, h, n);
                const int s = shift(e, n, x + 1) - shift(e, n, x);
                if (s)
                    forMoves(n, [&](std::size_t m) { change[m] += s; });
            }
        const int t = in.target;
        if (D.drawable(b, t)) {
            const bool now =
                kept(b.failed[static_cast<std::size_t>(t)] + 1, D.historyFailures(b, in, h, t), usedAt(b, h.inForce));
            const int s = static_cast<int>(now) - static_cast<int>(base[i].hit);
            if (s)
                forMoves(t, [&](std::size_t m) { hitChange[m] += s; });
        }
    };
    // The periods first: under 直落 they are the longer tasks.
    SpreadOver(static_cast<int>(periodTasks + failingSlots.size() + moveTasks), 1, spread, [&](int task, int worker) {
        const auto k = static_cast<std::size_t>(task);
        if (k >= periodTasks && k < periodTasks + failingSlots.size()) {
            const std::size_t slot = failingSlots[k - periodTasks];
            const Bits &fails = slotFails[slot];
            qint64 n = 0;
            for (std::size_t w = 0; w < words; ++w)
                n += bitsIn(fails[w] & ~never[w]);
            failing[slot] = n;
            return;
        }
        if (k >= periodTasks) {
            const std::size_t from = (k - periodTasks - failingSlots.size()) * kMovesEach;
            for (std::size_t m = from; m < std::min(moves.size(), from + kMovesEach); ++m)
                countMove(m);
            return;
        }
        const auto w = static_cast<std::size_t>(worker);
        if (!tallying[w]) {
            tallying[w] = 1;
            changeBy[w].assign(moves.size(), 0);
            hitsBy[w].assign(moves.size(), 0);
        }
        for (std::size_t i = k * periodsEach; i < std::min(D.inputs.size(), (k + 1) * periodsEach); ++i)
            countPeriod(i, changeBy[w], hitsBy[w]);
    });

    std::vector<qint64> change(moves.size(), 0);
    std::vector<int> hitChange(moves.size(), 0);
    for (std::size_t m = 0; m < moves.size(); ++m) {
        if (valueOf[m] < 0)
            continue;
        // A move failing nothing anew, or its slot every number, is left to a replay.
        const auto slot = static_cast<std::size_t>(sets.slot[static_cast<std::size_t>(valueOf[m])]);
        if (fresh[m] == 0 || failing[slot] + fresh[m] == window)
            continue;
        out[m].counted = true;
        std::array<std::array<qint64, 2>, 3> sum{};
        for (std::size_t a = 0; a < active.size(); ++a)
            sum[active[a].e][active[a].x] = counts[m][a];
        for (std::size_t e = 0; e < 3; ++e) {
            change[m] += periodsAt[e] * sum[e][0];
            change[m] += complementAt[e] * (sum[e][1] - sum[e][0]);
        }
        for (std::size_t t = 0; t < threads; ++t)
            if (tallying[t]) {
                change[m] += changeBy[t][m];
                hitChange[m] += hitsBy[t][m];
            }
    }

    qint64 count = 0;
    int hits = 0;
    for (const Outcome &o : base) {
        count += o.count;
        hits += o.hit;
    }
    for (std::size_t m = 0; m < moves.size(); ++m)
        if (out[m].counted) {
            out[m].count = count + change[m];
            out[m].hits = hits + hitChange[m];
        }
    return out;
}

}  // namespace Replay
