#pragma once
// Each engine's part of a replay basis (see Generation::ReplayBasis), made from
// its prepared conditions. Only the engines include this.

#include "core/generation/engines/five_digit_lookup.h"
#include "core/generation/kit/engine.h"

#include <memory>

namespace FiveStar {
struct Conditions;
struct Tables;
// The conditions must be the ones the tables were made from.
Generation::ReplayBasis ReplayBasisOf(const Conditions &c, std::shared_ptr<const Tables> tables, FiveDigitLookup *lookup);
}  // namespace FiveStar

namespace FourStar {
struct Conditions;
Generation::ReplayBasis ReplayBasisOf(const Conditions &c);
}  // namespace FourStar

namespace ThreeStar {
struct Conditions;
Generation::ReplayBasis ReplayBasisOf(const Conditions &c);
}  // namespace ThreeStar

namespace TwoStar {
struct Conditions;
Generation::ReplayBasis ReplayBasisOf(const Conditions &c);
}  // namespace TwoStar

namespace GroupSelection {
struct Conditions;
Generation::ReplayBasis ReplayBasisOf(const Conditions &c);
}  // namespace GroupSelection

namespace Generation {
// The tolerance values used for every in-force count, by the window's rule.
template <typename Choose> std::array<SlotRules::DigitToggles, kMaxSlots + 1> UsedByCount(Choose choose)
{
    std::array<SlotRules::DigitToggles, kMaxSlots + 1> used{};
    for (int n = 0; n <= kMaxSlots; ++n)
        used[static_cast<std::size_t>(n)] = choose(n);
    return used;
}
// The basis of a window whose slots are in force by a non-empty pass list (the
// three- and two-star windows): the history slots' lists are made per period.
template <std::size_t Slots, std::size_t N, typename Conditions>
ReplayBasis PassListBasis(const Conditions &c, std::shared_ptr<const std::array<std::bitset<N>, Slots>> sets,
                          std::bitset<Slots> still, int width, int recentSlot, int fallSlot, unsigned long fallToggles,
                          SlotRules::ToleranceRule rule)
{
    ReplayBasis b;
    b.width = width;
    still[static_cast<std::size_t>(recentSlot)] = still[static_cast<std::size_t>(fallSlot)] = false;
    b.inForce = SlotSet(still.to_ulong());
    b.recentSlot = recentSlot;
    b.recentOccurring = true;
    b.recentNeedsPasser = true;
    b.fallSlot = fallSlot;
    // 直落 passes every number agreeing nowhere, so its list is never empty.
    b.fallInForce = (c.directFall.to_ulong() & fallToggles) != 0;
    for (std::size_t k = 1; k < c.directFall.size() && static_cast<int>(k) <= width; ++k)
        b.fallKills[k] = c.directFall[k];
    b.used = UsedByCount([&](int n) {
        return SlotRules::ChooseTolerance(c.toleranceTicked, SlotRules::ShownTolerance(n), rule).used;
    });
    b.failed.assign(N, 0);
    for (std::size_t n = 0; n < N; ++n)
        b.failed[n] = static_cast<std::uint8_t>(SlotRules::FailedSlots(*sets, still, static_cast<int>(n)));
    b.failuresAt = [sets, still](const std::vector<int> &values) {
        std::vector<std::array<std::uint8_t, kMaxSlots>> out(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] >= 0 && static_cast<std::size_t>(values[i]) < N)
                for (std::size_t s = 0; s < Slots; ++s)
                    out[i][s] = still[s] && !(*sets)[s][static_cast<std::size_t>(values[i])];
        return out;
    };
    return b;
}
}  // namespace Generation
