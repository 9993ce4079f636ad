#pragma once
// Random conditions for the star engines' tests that hold the fast slot
// evaluation against the rules read literally: every slot in force now and then,
// with texts of the width's patterns and a few malformed pieces.

#include "core/generation/kit/slot_rules.h"
#include "core/model/digit_attributes.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace TestSupport {

struct RandomSchemeShape {
    int baseSetEntries = 40;  // numbers in the base set when it is given
    QStringList shapeNames;   // slot 10's names
};

// A star window's Conditions (three-, four- or five-star) of `Width` digits.
template <int Width, typename C> C RandomStarConditions(QRandomGenerator &rng, const RandomSchemeShape &shape)
{
    C c;
    const auto maybe = [&](int percent) { return static_cast<int>(rng.bounded(100)) < percent; };
    const auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + static_cast<int>(rng.bounded(10)));
        return s;
    };
    const auto pattern = [&](QChar a, QChar b) {
        QString s;
        for (int i = 0; i < Width; ++i)
            s += maybe(50) ? a : b;
        return s;
    };
    if (maybe(30))
        for (int i = 0; i < shape.baseSetEntries; ++i)
            c.baseSet += (i ? " " : "") + digits(Width);
    for (auto &row : c.killPosition)
        if (maybe(30))
            row.set(rng.bounded(10));
    if (maybe(40)) {
        c.bankerDigits = SlotRules::DigitToggles(rng.bounded(1024));
        c.bankerHits = decltype(c.bankerHits)(rng.bounded(1u << c.bankerHits.size()));
        c.bankerWeighted = maybe(50);
    }
    if (maybe(40)) {
        c.bankerGroups = digits(3) + (maybe(50) ? "," : "  ") + digits(2) + (maybe(50) ? "|" : " ") + digits(4);
        c.bankerGroupHits = std::bitset<9>(rng.bounded(512));
    }
    if (maybe(30))
        c.spans = SlotRules::DigitToggles(rng.bounded(1024));
    if (maybe(30))
        c.sums = QString::number(rng.bounded(9 * Width + 1)) + "," + QString::number(rng.bounded(9 * Width + 1));
    if (maybe(30))
        c.road012 = QString(Width, u'0') + "," + QString(Width, u'2') + "," + QString::number(rng.bounded(3)) +
                    QString(Width - 1, u'0');
    if (maybe(30))
        c.bigSmall = maybe(50) ? pattern(u'大', u'小') + "," + pattern(u'大', u'小') : QStringLiteral("大小");
    if (maybe(30))
        c.oddEven = pattern(u'奇', u'偶');
    if (maybe(30))
        c.edgeMiddle = pattern(u'边', u'中') + "," + pattern(u'边', u'中');
    if (maybe(30) && !shape.shapeNames.isEmpty())
        c.shapes = shape.shapeNames[rng.bounded(static_cast<int>(shape.shapeNames.size()))] + "," +
                   shape.shapeNames[rng.bounded(static_cast<int>(shape.shapeNames.size()))];
    if (maybe(30)) {
        c.sumPeriods = "2";
        c.sumSignatures = modXingTai::GetRiMaHe(digits(Width)) + "|" + modXingTai::GetRiMaHe(digits(Width));
    }
    if (maybe(30)) {
        c.diffPeriods = "1";
        c.diffSignatures = modXingTai::GetRiMaCha(digits(Width));
    }
    if (maybe(30))
        c.recentNumbers = digits(Width) + " " + digits(Width) + digits(Width - 1);
    if (maybe(30)) {
        c.directFall = decltype(c.directFall)(rng.bounded(1u << c.directFall.size()));
        c.newJiangHao = digits(Width);
    }
    if (maybe(35))
        c.pairs = digits(2) + "," + digits(2) + (maybe(50) ? "," + digits(2) : QString());
    c.toleranceTicked = SlotRules::DigitToggles(1 + rng.bounded(1023));
    return c;
}

}  // namespace TestSupport
