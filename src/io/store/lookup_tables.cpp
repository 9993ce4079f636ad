/*
 * Computes the lookup rows from the digits alone, counting through the numbers of each width and
 * asking the number rules for shapes, 组选 and pair combinations. No database is involved.
 */
#include "io/store/lookup_tables.h"

#include "core/model/digit_attributes.h"

#include <QHash>

namespace LookupTables {

namespace {

// Keeps leading zeros: 42 at width 5 becomes "00042".
QString numberText(int v, int width)
{
    return QString::number(v).rightJustified(width, u'0');
}

}  // namespace

std::vector<FourDigitRow> BuildFourDigitRows()
{
    std::vector<FourDigitRow> rows;
    rows.reserve(10000);
    for (int v = 0; v < 10000; ++v) {
        const QString h = numberText(v, 4);
        rows.push_back({h, Mod4Xing::Shapes4(h), modXingTai::StoredZuXuan(modXingTai::GetZuXuan4(h))});
    }
    return rows;
}

void ForEachFiveDigitRow(const std::function<void(const FiveDigitRow &)> &f)
{
    // Sums and differences are numbered apart. A combination seen before returns its earlier id; a
    // new one gets the hash size plus 1, so the first is 1 and the next new one 2. The counting
    // order therefore fixes the ids.
    QHash<QString, int> sumIds, diffIds;
    auto idOf = [](QHash<QString, int> &ids, const QString &combination) {
        auto it = ids.constFind(combination);
        if (it != ids.constEnd())
            return it.value();
        const int id = static_cast<int>(ids.size()) + 1;
        ids.insert(combination, id);
        return id;
    };
    // Reused for each call, so `f` must copy a row it keeps, as BuildFiveDigitRows does.
    FiveDigitRow r;
    for (int v = 0; v < 100000; ++v) {
        const QString h = numberText(v, 5);
        r.haoMa = h;
        r.shapes = modXingTai::Shapes5(h);
        r.zuXuan = modXingTai::StoredZuXuan(modXingTai::GetZuXuan5(h));
        r.sumCombination = modXingTai::ToBracketForm(modXingTai::GetRiMaHe(h));
        r.sumId = idOf(sumIds, r.sumCombination);
        r.diffCombination = modXingTai::ToBracketForm(modXingTai::GetRiMaCha(h));
        r.diffId = idOf(diffIds, r.diffCombination);
        f(r);
    }
}

std::vector<FiveDigitRow> BuildFiveDigitRows()
{
    std::vector<FiveDigitRow> rows;
    rows.reserve(100000);
    ForEachFiveDigitRow([&rows](const FiveDigitRow &r) { rows.push_back(r); });
    return rows;
}

}  // namespace LookupTables
