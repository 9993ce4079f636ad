/*
 * Builds random condition sets from a caller's generator, one template per window family, over
 * shared helpers for chance, digit text, bit sets and banker slots. Each template starts from a
 * default object and fills a slot only when its own percentage draw succeeds, so an untouched slot
 * keeps its default. Every draw moves the one generator on; adding, removing or reordering a draw
 * therefore changes what a given seed produces from that point.
 */
#pragma once
// Random conditions for the engines' tests that hold the fast slot evaluation
// against the rules read literally, and for the windows' tests that hold a
// window against the command line: every slot in force now and then, with texts
// of the width's patterns and a few malformed pieces.

#include "core/generation/kit/slot_rules.h"
#include "core/model/digit_attributes.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace TestSupport {

// The draw is 0 to 99, so 30 holds for 0 to 29; 0 never holds and 100 always does. The generator
// moves on either way.
inline bool Maybe(QRandomGenerator &rng, int percent)
{
    return static_cast<int>(rng.bounded(100)) < percent;
}

// Digits stay text, so leading zeros survive: "07" is a possible two-digit result.
inline QString RandomDigits(QRandomGenerator &rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + static_cast<int>(rng.bounded(10)));
    return s;
}

// Any of the set's values.
template <typename Bits> void RandomBits(QRandomGenerator &rng, Bits &set)
{
    // The bound is exclusive: a 5-bit set gets 0 to 31, the empty set included. The shift needs a
    // set of fewer than 32 bits.
    set = Bits(rng.bounded(1u << set.size()));
}

// The banker slots every window has: digits with hit counts, and groups.
template <typename C> void RandomBankers(QRandomGenerator &rng, C &c, const QString &groups)
{
    if (Maybe(rng, 40)) {
        // 1024 is 2 to the 10th, one bit per digit 0 to 9; a draw of 0 ticks none.
        c.bankerDigits = SlotRules::DigitToggles(rng.bounded(1024));
        RandomBits(rng, c.bankerHits);
        c.bankerWeighted = Maybe(rng, 50);
    }
    if (Maybe(rng, 40)) {
        c.bankerGroups = groups;
        RandomBits(rng, c.bankerGroupHits);
    }
}

struct RandomSchemeShape {
    int baseSetEntries = 40;  // numbers in the base set when it is given
    // Left empty, slot 10 stays unset.
    QStringList shapeNames;   // slot 10's names
};

// A star window's Conditions (three-, four- or five-star) of `Width` digits.
template <int Width, typename C> C RandomStarConditions(QRandomGenerator &rng, const RandomSchemeShape &shape)
{
    C c;
    const auto maybe = [&](int percent) { return Maybe(rng, percent); };
    const auto digits = [&](int n) { return RandomDigits(rng, n); };
    const auto pattern = [&](QChar a, QChar b) {
        QString s;
        for (int i = 0; i < Width; ++i)
            s += maybe(50) ? a : b;
        return s;
    };
    if (maybe(30))
        for (int i = 0; i < shape.baseSetEntries; ++i)
            c.baseSet += (i ? " " : "") + digits(Width);
    // At most one digit is killed in each position.
    for (auto &row : c.killPosition)
        if (maybe(30))
            row.set(rng.bounded(10));
    // The group text is built before the call, so its draws are spent even when the banker groups
    // stay unset. Separators vary to exercise the splitting, as in "123,45|6789".
    RandomBankers(rng, c, digits(3) + (maybe(50) ? "," : "  ") + digits(2) + (maybe(50) ? "|" : " ") + digits(4));
    if (maybe(30))
        c.spans = SlotRules::DigitToggles(rng.bounded(1024));
    // Sums run from 0 to 9 * Width, so 0 to 45 for five digits; the two may be equal.
    if (maybe(30))
        c.sums = QString::number(rng.bounded(9 * Width + 1)) + "," + QString::number(rng.bounded(9 * Width + 1));
    // Width 3 with a drawn 1 gives "000,222,100"; a drawn 0 repeats the first entry.
    if (maybe(30))
        c.road012 = QString(Width, u'0') + "," + QString(Width, u'2') + "," + QString::number(rng.bounded(3)) +
                    QString(Width - 1, u'0');
    if (maybe(30))
        c.bigSmall = maybe(50) ? pattern(u'大', u'小') + "," + pattern(u'大', u'小') : pattern(u'大', u'小');
    if (maybe(30))
        c.oddEven = pattern(u'奇', u'偶');
    if (maybe(30))
        c.edgeMiddle = pattern(u'边', u'中') + "," + pattern(u'边', u'中');
    if (maybe(30) && !shape.shapeNames.isEmpty())
        c.shapes = shape.shapeNames[rng.bounded(static_cast<int>(shape.shapeNames.size()))] + "," +
                   shape.shapeNames[rng.bounded(static_cast<int>(shape.shapeNames.size()))];
    if (maybe(30)) {
        // The period count matches the two signatures joined below.
        c.sumPeriods = "2";
        c.sumSignatures = modXingTai::GetRiMaHe(digits(Width)) + "|" + modXingTai::GetRiMaHe(digits(Width));
    }
    if (maybe(30)) {
        c.diffPeriods = "1";
        c.diffSignatures = modXingTai::GetRiMaCha(digits(Width));
    }
    // The second piece is malformed on purpose: it has 2 * Width - 1 digits, five for Width 3,
    // which is no whole count of numbers.
    if (maybe(30))
        c.recentNumbers = digits(Width) + " " + digits(Width) + digits(Width - 1);
    if (maybe(30)) {
        c.directFall = decltype(c.directFall)(rng.bounded(1u << c.directFall.size()));
        c.newJiangHao = digits(Width);
    }
    if (maybe(35))
        c.pairs = digits(2) + "," + digits(2) + (maybe(50) ? "," + digits(2) : QString());
    // Starting from 1 keeps at least one tolerance ticked; the other two templates may tick none.
    c.toleranceTicked = SlotRules::DigitToggles(1 + rng.bounded(1023));
    return c;
}

// The two-star window's Conditions: every toggle slot now and then.
template <typename C> C RandomTwoStarConditions(QRandomGenerator &rng)
{
    C c;
    const auto maybe = [&](int percent) { return Maybe(rng, percent); };
    const auto two = [&] { return RandomDigits(rng, 2); };
    const auto bits = [&](auto &set) { RandomBits(rng, set); };
    if (maybe(30))
        for (int i = 0; i < 12; ++i)
            c.baseSet += (i ? " " : "") + two();
    for (auto &row : c.killPosition)
        if (maybe(30))
            row.set(rng.bounded(10));
    RandomBankers(rng, c, two() + (maybe(50) ? "," : " ") + QString::number(rng.bounded(10)));
    // The loop over addresses needs all three sets to be of one type.
    for (auto *set : {&c.bigSmall, &c.oddEven, &c.edgeMiddle})
        if (maybe(25))
            bits(*set);
    // Two digits sum to 0 to 18; equal draws leave a single sum set.
    if (maybe(30))
        c.sums.set(rng.bounded(19)).set(rng.bounded(19));
    if (maybe(30))
        bits(c.road012);
    if (maybe(30))
        c.spans = SlotRules::DigitToggles(rng.bounded(1024));
    if (maybe(30))
        c.recentNumbers = two() + " " + two();
    if (maybe(30)) {
        bits(c.directFall);
        c.newJiangHao = two();
    }
    c.toleranceTicked = SlotRules::DigitToggles(rng.bounded(1024));
    return c;
}

// The group window's Conditions, with its pair field and recent lists.
template <typename C> C RandomGroupConditions(QRandomGenerator &rng)
{
    C c;
    const auto maybe = [&](int percent) { return Maybe(rng, percent); };
    const auto digits = [&](int n) { return RandomDigits(rng, n); };
    if (maybe(30))
        for (int i = 0; i < 30; ++i)
            c.baseSet += (i ? " " : "") + digits(3);
    RandomBankers(rng, c, digits(3) + (maybe(50) ? "," : " ") + digits(2));
    if (maybe(30))
        c.spans = SlotRules::DigitToggles(rng.bounded(1024));
    // Draws 1 to 26, leaving out 0 and 27, which only 000 and 999 reach.
    if (maybe(30))
        c.sums.set(1 + rng.bounded(26)).set(1 + rng.bounded(26));
    if (maybe(30))
        c.killDigits.set(rng.bounded(10));
    if (maybe(30))
        RandomBits(rng, c.shapes);
    if (maybe(30))
        c.pairs = digits(2) + "," + digits(2);
    if (maybe(30)) {
        c.sumSignatures = modXingTai::GetRiMaHe(digits(3)) + "|" + modXingTai::GetRiMaHe(digits(3));
        // The field text and the signatures are kept identical, here and for the differences
        // below.
        c.sumField = c.sumSignatures;
        c.sumPeriods = 2;
    }
    if (maybe(30)) {
        c.diffSignatures = modXingTai::GetRiMaCha(digits(3));
        c.diffField = c.diffSignatures;
        c.diffPeriods = 1;
    }
    if (maybe(30))
        c.recentNumbers = digits(3) + " " + digits(3);
    c.toleranceTicked = SlotRules::DigitToggles(rng.bounded(1024));
    return c;
}

}  // namespace TestSupport
