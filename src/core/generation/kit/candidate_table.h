#pragma once
// What the star engines' candidate tables share: each candidate's digits, digit mask,
// sum, span and pattern attributes (as indices into the value lists of its width), and
// signatures interned once into a list.

#include "core/model/digit_attributes.h"

#include <QHash>
#include <QString>
#include <QStringList>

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

}  // namespace CandidateTable
