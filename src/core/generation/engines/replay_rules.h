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
}  // namespace Generation
