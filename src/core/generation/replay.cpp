#include "core/generation/replay.h"

#include "core/generation/kit/slot_rules.h"
#include "core/model/base_set_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

DigitToggles usedAt(const ReplayBasis &b, int inForce)
{
    return b.used[static_cast<std::size_t>(std::clamp(inForce, 0, kMaxSlots))];
}

// The straight numbers a value stands for: its group form's weight, else one.
int weightOf(const ReplayBasis &b, int v)
{
    return b.straightForms.empty() ? 1 : b.straightForms[static_cast<std::size_t>(v)];
}

bool kept(int failed, int extra, const DigitToggles &used)
{
    const int f = failed + extra;
    return f < 10 && used[static_cast<std::size_t>(f)];
}

// Per number, bit h: kept when the history slots add h failures (h = 0, 1, 2).
struct Codes {
    std::vector<std::uint8_t> code;
    int count0 = 0, straight0 = 0;  // kept with no history failure
    // With 直落: for bits 0 and 1, per pattern of places (a digit, or 10 for any),
    // the numbers matching it that have the bit (see matchCounts).
    std::array<std::vector<std::int32_t>, 2> matching;
};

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
    // A number's code depends only on its failure count.
    std::array<std::uint8_t, 256> codeOf{};
    for (int f = 0; f < ReplayBasis::kNever; ++f)
        for (int h = 0; h < 3; ++h)
            if (kept(f, h, used))
                codeOf[static_cast<std::size_t>(f)] |= static_cast<std::uint8_t>(1u << h);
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

bool Spread(int total, int chunk, const Options &options, const std::function<void(int)> &one)
{
    const int each = std::max(1, chunk);
    std::atomic_int next{0}, done{0};
    std::atomic_bool stopped{false};
    auto work = [&] {
        for (int first = next.fetch_add(each); first < total; first = next.fetch_add(each)) {
            if (stopped || (options.cancel && options.cancel->load())) {
                stopped = true;
                return;
            }
            const int last = std::min(total, first + each);
            for (int i = first; i < last; ++i)
                one(i);
            const int now = done += last - first;
            if (options.progress)
                options.progress(now, total);
        }
    };
    const int cores = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    const int threads = std::clamp(cores, 1, std::max(1, (total + each - 1) / each));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    return !stopped;
}

struct Evaluator::Data {
    std::shared_ptr<const ReplayBasis> base;
    int width = 5;
    int space = 100000;
    std::vector<Input> inputs;
    std::vector<int> targets;  // every drawn number, once, ascending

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
                    index += (in.ref[static_cast<std::size_t>(i)] - 10) * powerOf11(w - 1 - i);
                }
            const auto j = static_cast<std::size_t>(std::popcount(set));
            for (std::size_t bit = 0; bit < 2; ++bit)
                at[bit][j] += c.matching[bit][static_cast<std::size_t>(index)];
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

Outcomes Evaluator::Variant(const ReplayBasis &v, const Outcomes &base, bool slotVerdicts) const
{
    const Data &D = *d;
    const ReplayBasis &b = *D.base;
    const bool alike = v.width == b.width && v.inForce.count() == b.inForce.count() && v.used == b.used &&
                       v.recentSlot == b.recentSlot && v.recentOccurring == b.recentOccurring &&
                       v.recentNeedsPasser == b.recentNeedsPasser && v.fallSlot == b.fallSlot &&
                       v.fallInForce == b.fallInForce && v.fallKills == b.fallKills &&
                       v.straightForms == b.straightForms && base.size() == D.inputs.size();
    std::vector<int> changed;
    if (alike)
        for (int n = 0; n < D.space; ++n)
            if (v.failed[static_cast<std::size_t>(n)] != b.failed[static_cast<std::size_t>(n)])
                changed.push_back(n);
    // From the changed numbers while that is less work than replaying whole: a
    // number judged alone costs about 64 steps of a pass over the numbers; a whole
    // replay makes the codes and, with 直落, the pattern counts (two sweeps of
    // 11^width per place), then a few dozen lookups a period.
    constexpr double kAlone = 64;
    const bool fallIn = b.fallSlot >= 0 && b.fallInForce;
    const double full = fallIn ? 2.0 * D.width * powerOf11(D.width) + 64.0 * static_cast<double>(D.inputs.size())
                               : static_cast<double>(D.space);
    if (!alike || kAlone * static_cast<double>(changed.size()) * static_cast<double>(D.inputs.size()) > full) {
        Options single;
        single.threads = 1;
        single.slotVerdicts = slotVerdicts;
        return *D.replay(v, single);
    }

    const std::map<int, SlotVerdicts> verdicts = slotVerdicts ? D.verdictsOf(v) : std::map<int, SlotVerdicts>();
    Outcomes out(D.inputs.size());
    for (std::size_t i = 0; i < D.inputs.size(); ++i) {
        const Input &in = D.inputs[i];
        Outcome &o = out[i];
        const History h = D.history(v, in);
        const DigitToggles used = usedAt(v, h.inForce);
        o.count = base[i].count;
        o.straight = base[i].straight;
        for (int n : changed) {
            const int extra = D.historyFailures(v, in, h, n);
            const int change = kept(v.failed[static_cast<std::size_t>(n)], extra, used) -
                               kept(b.failed[static_cast<std::size_t>(n)], extra, used);
            o.count += change;
            o.straight += change * weightOf(v, n);
        }
        if (!D.drawable(v, in.target))
            continue;
        o.hit = kept(v.failed[static_cast<std::size_t>(in.target)], D.historyFailures(v, in, h, in.target), used);
        if (!slotVerdicts)
            continue;
        const auto it = verdicts.find(in.target);
        D.judgeDraw(v, in, h, it == verdicts.end() ? nullptr : &it->second, o);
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
            for (int k = 0; k <= m; ++k) {
                if (b.fallKills[static_cast<std::size_t>(k)])
                    killed += choose * std::pow(9.0, m - k) * std::pow(10.0, D.width - m);
                choose = choose * (m - k) / (k + 1);
            }
            count(static_cast<std::size_t>(b.fallSlot), killed / D.space, base[i]);
        }
    }
    std::vector<SlotSummary> out;
    for (SlotSummary &r : rows)
        if (r.periods > 0) {
            r.killShare /= r.periods;
            out.push_back(r);
        }
    return out;
}

}  // namespace Replay
