#pragma once
// Statistics columns of the main draw grid: 统计号, 组选 and 遗漏 of each draw for
// the positions the user has switched on.

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace DrawStatistics {

inline constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;

struct Row
{
    QString kaiJiangHao;                  // five digits, 万 first
    QString tongJiHao;                    // out
    QString zuXuan;                       // in and out: kept when fewer than one position is on
    std::uint32_t zuXuanColour = kNoColour;  // 0xRRGGBB; kept when at most two positions are on
    bool zuXuanBold = false;
    int yiLou = 0;                        // out
};

// Digits of the number at the positions that are on, in position order.
QString TongJiHao(const QString &kaiJiangHao, const std::array<bool, 5> &positions);

// Text colour and weight of a group form shown for three to five positions.
struct FormStyle
{
    std::uint32_t colour = kNoColour;
    bool bold = false;
};
FormStyle StyleOfForm(const QString &form);

// Fills every row (newest first) in place.
void TongJiJiangHao(QList<Row> &rows, const std::array<bool, 5> &positions);

}  // namespace DrawStatistics
