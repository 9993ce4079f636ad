#pragma once
// The star engines' candidate table, one for every width: each number's digits,
// digit mask, sum, span, pattern attributes (as indices into the value lists of
// its width), shapes and signatures (interned once into a list), and the
// conditions' picked fields and signature lists turned into per-value answers.

#include "core/generation/kit/pickers_rules.h"
#include "core/generation/kit/slot_rules.h"
#include "core/model/digit_attributes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace CandidateTable {

// Index of s in list, appending it the first time it is seen.
inline int Intern(QHash<QString, int> &seen, QStringList &list, const QString &s)
{
    auto it = seen.find(s);
    if (it == seen.end()) {
        it = seen.insert(s, static_cast<int>(list.size()));
        list << s;
    }
    return it.value();
}

// Per value of a list (a width's attribute patterns or signatures), whether a
// number with that value passes: `passes(value)`.
template <typename F> std::vector<std::uint8_t> ByValue(const QStringList &values, F passes)
{
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(values.size()));
    for (const QString &v : values)
        out.push_back(passes(v) ? 1 : 0);
    return out;
}

// What the slots read of one number of `Width` digits.
template <int Width> struct Candidate {
    int d[Width];
    std::uint16_t mask;
    int sum, span;
    int lu, big, odd, edge;           // index into the table's value list of the attribute
    std::uint16_t shapes;             // bit i: the window's shape i
    int sumSignature, diffSignature;  // index into the table's signature lists
};

template <int Width> constexpr int CountOf()
{
    int n = 1;
    for (int i = 0; i < Width; ++i)
        n *= 10;
    return n;
}

// Every number of `Width` digits, worked out once; `shapesOf(text)` gives a
// number's shape bits in the window's order.
template <int Width> struct Table {
    static constexpr int kCount = CountOf<Width>();
    std::vector<Candidate<Width>> at;
    QStringList luValues, bigValues, oddValues, edgeValues;
    QStringList sumSignatures, diffSignatures;  // parenthesis form, each once

    template <typename ShapesOf>
    explicit Table(ShapesOf shapesOf)
        : at(kCount)
    {
        using PickerRules::Attribute;
        luValues = PickerRules::AllValues(Attribute::Lu012, Width);
        bigValues = PickerRules::AllValues(Attribute::DaXiao, Width);
        oddValues = PickerRules::AllValues(Attribute::JiOu, Width);
        edgeValues = PickerRules::AllValues(Attribute::BianZhong, Width);
        QHash<QString, int> sums, diffs;
        for (int n = 0; n < kCount; ++n) {
            const QString h = QStringLiteral("%1").arg(n, Width, 10, QChar(u'0'));
            Candidate<Width> &c = at[static_cast<std::size_t>(n)];
            c.mask = 0;
            for (int i = 0; i < Width; ++i) {
                c.d[i] = h.at(i).unicode() - u'0';
                c.mask |= SlotRules::Bit(c.d[i]);
            }
            c.sum = modXingTai::GetHeZhi(h);
            c.span = modXingTai::GetKuaDu(h);
            c.lu = static_cast<int>(luValues.indexOf(modXingTai::Get012Lu(h)));
            c.big = static_cast<int>(bigValues.indexOf(modXingTai::GetDaXiao(h)));
            c.odd = static_cast<int>(oddValues.indexOf(modXingTai::GetJiOu(h)));
            c.edge = static_cast<int>(edgeValues.indexOf(modXingTai::GetBianZhong(h)));
            c.shapes = shapesOf(h);
            c.sumSignature = Intern(sums, sumSignatures, modXingTai::GetRiMaHe(h));
            c.diffSignature = Intern(diffs, diffSignatures, modXingTai::GetRiMaCha(h));
        }
    }
};

// The picked fields (杀和值 .. 杀边中) and the recent signature lists of a star
// window's conditions as answers per value (1: a number with it passes), made
// once per generation.
template <int Width> struct Answers {
    std::vector<std::uint8_t> bySum, byLu, byBig, byOdd, byEdge, bySumSignature, byDiffSignature;

    template <typename C> Answers(const Table<Width> &t, const C &c)
    {
        const QString sums = SlotRules::Bracketed(c.sums), lus = SlotRules::Bracketed(c.road012);
        bySum.assign(9 * Width + 1, 1);
        for (int s = 0; s <= 9 * Width; ++s)
            bySum[static_cast<std::size_t>(s)] = !SlotRules::HoldsWhole(sums, QString::number(s));
        byLu = ByValue(t.luValues, [&](const QString &v) { return !SlotRules::HoldsWhole(lus, v); });
        byBig = ByValue(t.bigValues, [&](const QString &v) { return !c.bigSmall.contains(v); });
        byOdd = ByValue(t.oddValues, [&](const QString &v) { return !c.oddEven.contains(v); });
        byEdge = ByValue(t.edgeValues, [&](const QString &v) { return !c.edgeMiddle.contains(v); });
        const QSet<QString> sumTokens = SlotRules::SignatureTokens(c.sumSignatures);
        const QSet<QString> diffTokens = SlotRules::SignatureTokens(c.diffSignatures);
        bySumSignature = ByValue(t.sumSignatures, [&](const QString &v) { return !sumTokens.contains(v); });
        byDiffSignature = ByValue(t.diffSignatures, [&](const QString &v) { return !diffTokens.contains(v); });
    }
};

// Places at which the number's digit equals the reference's character (直落).
template <int Width> int Agreeing(const Candidate<Width> &x, const QString &reference)
{
    int k = 0;
    for (int i = 0; i < Width && i < reference.size(); ++i)
        k += reference.at(i) == QChar(u'0' + x.d[i]);
    return k;
}

}  // namespace CandidateTable
