#pragma once
// Rows of the read-only lookup tables 四星号 and 五星号, made from the number rules.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace LookupTables {

struct FourDigitRow
{
    QString haoMa;
    std::uint16_t shapes = 0;  // bit i: Mod4Xing::Shape4(i)
    QString zuXuan;            // stored form, no spaces
};

struct FiveDigitRow
{
    QString haoMa;
    std::uint8_t shapes = 0;  // bit i: modXingTai::Shape5(i)
    QString zuXuan;           // stored form, no spaces
    QString sumCombination;   // bracket form
    int sumId = 0;
    QString diffCombination;
    int diffId = 0;
};

// Ids are numbered from 1 in the order their combination first occurs, 00000 upward.
std::vector<FourDigitRow> BuildFourDigitRows();
std::vector<FiveDigitRow> BuildFiveDigitRows();
// The same rows one at a time, without holding them all.
void ForEachFiveDigitRow(const std::function<void(const FiveDigitRow &)> &f);

}  // namespace LookupTables
