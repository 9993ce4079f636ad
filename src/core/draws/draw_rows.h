#pragma once
// The stored draws as the pickers show them: the rows the data file answers
// with, as plain values, so that a window can hand them over.

#include <QString>
#include <cstdint>

namespace DrawRows {

enum class Order { ByQiShu, ByQiHao };     // 日期 desc, then 期数 / 期号 desc
enum class Signature { Sum, Difference };  // 二码和 / 二码差

// A draw with its 五星号 signature and the signature's id.
struct SignatureRow {
    QString kaiJiangHao, qiHao, combination;
    int id = 0;
};

// A draw with its 五星号 shapes.
struct ShapeRow {
    QString kaiJiangHao, qiHao;
    std::uint8_t shapes = 0;  // bit i: modXingTai::Shape5(i)
    QString zuXuan;
};

// A row of 四星号.
struct FourDigitRow {
    QString haoMa;
    std::uint16_t shapes = 0;  // bit i: Mod4Xing::Shape4(i)
    QString zuXuan;
};

}  // namespace DrawRows
