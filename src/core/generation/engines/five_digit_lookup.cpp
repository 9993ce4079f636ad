/*
 * Fills the in-memory copy of 五星号 row by row: one call writes a number's columns at the index of
 * its value and records the ids of its two combinations.
 */
#include "core/generation/engines/five_digit_lookup.h"

#include "core/model/base_set_text.h"

void FiveDigitTable::AddRow(const QString &haoMa, std::uint8_t shapeFlags, const QString &storedZuXuan,
                            const QString &sumCombination, std::int32_t sumIdValue,
                            const QString &diffCombination, std::int32_t diffIdValue)
{
    const int v = haoMa.size() == 5 ? ModFunction::DigitsValue(haoMa) : -1;
    if (v < 0)
        return;
    const auto i = static_cast<std::size_t>(v);
    // A repeated number overwrites its columns but is counted once in rows.
    if (!present[i])
        ++rows;
    present[i] = 1;
    shapes[i] = shapeFlags;
    // Stays in place when the stored form matches none of the seven names.
    zuXuan[i] = kOtherZuXuan;
    for (std::size_t z = 0; z < kZuXuan5Stored.size(); ++z)
        if (storedZuXuan == QStringView(kZuXuan5Stored[z]))
            zuXuan[i] = static_cast<std::int8_t>(z);
    sumId[i] = sumIdValue;
    diffId[i] = diffIdValue;
    // The first row of a combination in number order names its id, as a "top 1" read would.
    if (!sumIdOf.contains(sumCombination))
        sumIdOf.insert(sumCombination, sumIdValue);
    if (!diffIdOf.contains(diffCombination))
        diffIdOf.insert(diffCombination, diffIdValue);
}
