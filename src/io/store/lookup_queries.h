#pragma once
// The lookup tables 四星号 and 五星号 as the data file holds them.

#include "core/draws/draw_rows.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class DataFile;

class LookupQueries
{
public:
    explicit LookupQueries(DataFile &file) : m_file(file) {}

    using FourDigitRow = DrawRows::FourDigitRow;
    QList<FourDigitRow> AllFourDigitRows();

    struct FiveDigitRow
    {
        QString haoMa;
        std::uint8_t shapes = 0;  // bit i: modXingTai::Shape5(i)
        QString zuXuan;
        QString sumCombination;
        int sumId = 0;
        QString diffCombination;
        int diffId = 0;
    };
    // Every row of 五星号 in number order, handed to `row` one at a time (the
    // table is large); false when the table cannot be read.
    bool ForEachFiveDigitRow(const std::function<void(const FiveDigitRow &)> &row);

private:
    DataFile &m_file;
};
