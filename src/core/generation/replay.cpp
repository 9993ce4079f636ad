#include "core/generation/replay.h"

#include "core/generation/kit/slot_rules.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <thread>

namespace Replay {

namespace {

using Generation::ReplayBasis;

int power10(int w)
{
    int p = 1;
    while (w-- > 0)
        p *= 10;
    return p;
}

// Per number, bit h: kept when the history slots add h failures (h = 0, 1, 2).
struct Codes {
    std::vector<std::uint8_t> code;
    int count0 = 0, straight0 = 0;  // kept with no history failure
};

Codes makeCodes(const ReplayBasis &b, const SlotRules::DigitToggles &used)
{
    Codes c;
    c.code.assign(b.failed.size(), 0);
    for (std::size_t v = 0; v < b.failed.size(); ++v) {
        const int f = b.failed[v];
        if (f == ReplayBasis::kNever)
            continue;
        std::uint8_t k = 0;
        for (int h = 0; h < 3; ++h)
            if (f + h < 10 && used[static_cast<std::size_t>(f + h)])
                k |= static_cast<std::uint8_t>(1u << h);
        c.code[v] = k;
        if (k & 1u) {
            ++c.count0;
            c.straight0 += b.straightForms.empty() ? 1 : b.straightForms[v];
        }
    }
    return c;
}

class Replayer
{
public:
    Replayer(const ReplayBasis &b, const std::vector<Period> &periods)
        : m_b(b)
        , m_space(power10(b.width))
        , m_static(static_cast<int>(b.inForce.count()))
    {
        // The slots' verdicts on each drawn number, asked once for all of them.
        std::vector<int> targets;
        for (const Period &p : periods)
            if (p.target >= 0 && p.target < m_space)
                targets.push_back(p.target);
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        if (b.failuresAt && !targets.empty()) {
            const auto f = b.failuresAt(targets);
            for (std::size_t i = 0; i < targets.size(); ++i)
                m_failuresAt.emplace(targets[i], f[i]);
        }
    }

    Outcome run(const Period &p) const
    {
        Outcome o;
        const int w = m_b.width;
        // 杀最近开出号: the numbers it kills this period.
        std::vector<int> recent, killed;
        bool recentIn = false;
        if (m_b.recentSlot >= 0 && !p.recent.isEmpty()) {
            recent = m_b.recentOccurring ? SlotRules::OccurringValues(p.recent, w) : SlotRules::ListedValues(p.recent, w);
            for (int v : recent)
                if (m_b.failed[static_cast<std::size_t>(v)] != ReplayBasis::kNever)
                    killed.push_back(v);
            recentIn = !m_b.recentNeedsPasser || static_cast<int>(recent.size()) < m_space;
        }
        const bool fallIn = m_b.fallSlot >= 0 && m_b.fallInForce;
        const int inForce = m_static + recentIn + fallIn;
        const Codes &codes = codesFor(recentIn + fallIn);
        const std::uint8_t *code = codes.code.data();

        int ref[5] = {-1, -1, -1, -1, -1};
        for (int i = 0; i < w && i < p.reference.size(); ++i) {
            const char16_t ch = p.reference.at(i).unicode();
            if (ch >= u'0' && ch <= u'9')
                ref[i] = ch - u'0';
        }
        auto agree = [&](int v) {
            int k = 0;
            for (int i = w - 1; i >= 0; --i, v /= 10)
                k += v % 10 == ref[i];
            return k;
        };
        auto fallFails = [&](int v) { return fallIn && m_b.fallKills[static_cast<std::size_t>(agree(v))] ? 1 : 0; };
        auto weight = [&](int v) { return m_b.straightForms.empty() ? 1 : m_b.straightForms[static_cast<std::size_t>(v)]; };

        if (!fallIn) {
            o.count = codes.count0;
            o.straight = codes.straight0;
        } else if (m_b.straightForms.empty()) {
            o.count = fallCount(code, ref);
            o.straight = o.count;
        } else {
            for (int v = 0; v < m_space; ++v) {
                const int k = (code[v] >> fallFails(v)) & 1;
                o.count += k;
                o.straight += k * weight(v);
            }
        }
        // The recent numbers fail once more than they would otherwise.
        if (recentIn)
            for (int v : killed) {
                const int h = fallFails(v);
                const int change = ((code[v] >> (h + 1)) & 1) - ((code[v] >> h) & 1);
                o.count += change;
                o.straight += change * weight(v);
            }

        const int t = p.target;
        if (t < 0 || t >= m_space || m_b.failed[static_cast<std::size_t>(t)] == ReplayBasis::kNever)
            return o;
        const int recentFails = recentIn && std::binary_search(recent.begin(), recent.end(), t) ? 1 : 0;
        const int fall = fallFails(t);
        o.hit = (code[t] >> (recentFails + fall)) & 1;

        std::array<std::uint8_t, Generation::kMaxSlots> f{};
        if (const auto it = m_failuresAt.find(t); it != m_failuresAt.end())
            f = it->second;
        if (recentIn)
            f[static_cast<std::size_t>(m_b.recentSlot)] = static_cast<std::uint8_t>(recentFails);
        if (fallIn)
            f[static_cast<std::size_t>(m_b.fallSlot)] = static_cast<std::uint8_t>(fall);
        const int total = m_b.failed[static_cast<std::size_t>(t)] + recentFails + fall;
        const SlotRules::DigitToggles without = used(inForce - 1);
        for (std::size_t s = 0; s < Generation::kMaxSlots; ++s) {
            if (!f[s])
                continue;
            o.drawFailed[s] = true;
            const int rest = total - f[s];
            o.decisive[s] = !o.hit && rest < 10 && without[static_cast<std::size_t>(rest)];
        }
        return o;
    }

private:
    // At most two history slots join those in force: three tolerance choices,
    // each made the first time a period needs it.
    const Codes &codesFor(int extra) const
    {
        const auto e = static_cast<std::size_t>(extra);
        std::call_once(m_made[e], [&] { m_codes[e] = makeCodes(m_b, used(m_static + extra)); });
        return m_codes[e];
    }

    SlotRules::DigitToggles used(int inForce) const
    {
        return m_b.used[static_cast<std::size_t>(std::clamp(inForce, 0, Generation::kMaxSlots))];
    }

    // The kept count when 直落 is in force: one pass over the numbers. The two
    // lowest digits' agreement is tabled once per period, so the inner loop is a
    // plain byte loop over a row of a hundred numbers.
    int fallCount(const std::uint8_t *code, const int *ref) const
    {
        const int w = m_b.width;
        const int lowRef0 = ref[w - 2], lowRef1 = ref[w - 1];
        std::uint8_t agreeLow[100];
        for (int v = 0; v < 100; ++v)
            agreeLow[v] = static_cast<std::uint8_t>((v / 10 == lowRef0) + (v % 10 == lowRef1));
        // Per agreement of the higher digits: the bit of the code that decides.
        std::uint8_t select[4][100];
        for (int a = 0; a <= w - 2; ++a)
            for (int v = 0; v < 100; ++v)
                select[a][v] = static_cast<std::uint8_t>(
                    1u << (m_b.fallKills[static_cast<std::size_t>(a + agreeLow[v])] ? 1 : 0));
        const int rows = m_space / 100;
        int count = 0;
        for (int hi = 0; hi < rows; ++hi) {
            int a = 0, rest = hi;
            for (int i = w - 3; i >= 0; --i, rest /= 10)
                a += rest % 10 == ref[i];
            const std::uint8_t *row = code + static_cast<std::ptrdiff_t>(hi) * 100;
            const std::uint8_t *sel = select[a];
            unsigned kept = 0;
            for (int v = 0; v < 100; ++v)
                kept += (row[v] & sel[v]) != 0;
            count += static_cast<int>(kept);
        }
        return count;
    }

    const ReplayBasis &m_b;
    const int m_space;
    const int m_static;
    mutable std::array<Codes, 3> m_codes;
    mutable std::array<std::once_flag, 3> m_made;
    std::map<int, std::array<std::uint8_t, Generation::kMaxSlots>> m_failuresAt;
};

}  // namespace

std::optional<std::vector<Outcome>> Run(const ReplayBasis &basis, const std::vector<Period> &periods,
                                        const Options &options)
{
    const Replayer replayer(basis, periods);
    std::vector<Outcome> out(periods.size());
    const int total = static_cast<int>(periods.size());
    constexpr int kChunk = 16;
    std::atomic_int next{0}, done{0};
    std::atomic_bool stopped{false};
    auto work = [&] {
        for (int first = next.fetch_add(kChunk); first < total; first = next.fetch_add(kChunk)) {
            if (options.cancel && options.cancel->load()) {
                stopped = true;
                return;
            }
            const int last = std::min(total, first + kChunk);
            for (int i = first; i < last; ++i)
                out[static_cast<std::size_t>(i)] = replayer.run(periods[static_cast<std::size_t>(i)]);
            const int now = done += last - first;
            if (options.progress)
                options.progress(now, total);
        }
    };
    const int cores = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    const int threads = std::clamp(cores, 1, std::max(1, (total + kChunk - 1) / kChunk));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    if (stopped)
        return std::nullopt;
    return out;
}

}  // namespace Replay
