#pragma once
// What the star engines' candidate tables share: each candidate's digits, digit mask,
// sum, span and pattern attributes (as indices into the value lists of its width), and
// signatures interned once into a list.

#include "core/model/digit_attributes.h"

#include <QHash>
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

// Fills the shared fields of a candidate from its text h of `Width` digits.
template <int Width, typename Candidate, typename BitOf>
void FillCommon(Candidate &c, const QString &h, BitOf bit, const QStringList &luValues, const QStringList &bigValues,
                const QStringList &oddValues, const QStringList &edgeValues)
{
    c.mask = 0;
    for (int i = 0; i < Width; ++i) {
        c.d[i] = h.at(i).unicode() - u'0';
        c.mask |= bit(c.d[i]);
    }
    c.sum = modXingTai::GetHeZhi(h);
    c.span = modXingTai::GetKuaDu(h);
    c.lu = static_cast<int>(luValues.indexOf(modXingTai::Get012Lu(h)));
    c.big = static_cast<int>(bigValues.indexOf(modXingTai::GetDaXiao(h)));
    c.odd = static_cast<int>(oddValues.indexOf(modXingTai::GetJiOu(h)));
    c.edge = static_cast<int>(edgeValues.indexOf(modXingTai::GetBianZhong(h)));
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

}  // namespace CandidateTable
