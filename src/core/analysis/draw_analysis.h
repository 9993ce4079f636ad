#pragma once
// The seven views of the draw analysis window (开奖号分析), computed from the
// loaded draws (newest first) and a selection string: every cell's text and
// colours, and the two header rows. The window paints what this returns.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace DrawAnalysis {

enum class View { JiBen, FenBu, ErMa, Lu012, DaXiao, JiOu, BianZhong };
inline constexpr int kViews = 7;
inline constexpr std::array<const char *, kViews> kViewCaptions{
    "基本号统计", "号码分布图", "二码组合遗漏", "012路遗漏", "大小遗漏", "奇偶遗漏", "边中遗漏"};
// Index of a caption, -1 when it names no view.
int ViewIndex(const QString &caption);
// The four pattern views sort on a header click; the others do not.
bool IsPatternView(View view);
// The hint under a pattern view; empty for the others.
QString HintText(View view);

// The newest draws a view reads.
inline constexpr int kLoadedDraws = 1000;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;
inline constexpr std::uint32_t kQiHaoText = 0x008000;        // green
inline constexpr std::uint32_t kKaiJiangHaoText = 0xFF4500;  // orange-red
inline constexpr std::uint32_t kTongJiHaoText = 0x0000FF;    // blue
inline constexpr std::uint32_t kValueText = 0xE6B464;        // tan (230, 180, 100)
inline constexpr std::uint32_t kGreyText = 0xC8C8C8;         // gaps and omissions (200, 200, 200)
inline constexpr std::uint32_t kLavender = 0xFAFAFF;         // (250, 250, 255)
inline constexpr std::uint32_t kPaleGreen = 0xFAFFFA;        // (250, 255, 250)
inline constexpr std::uint32_t kHitText = 0xFFFF00;          // yellow on red
inline constexpr std::uint32_t kHitBack = 0xFF0000;
inline constexpr std::uint32_t kAltHitText = 0xFFFFFF;       // white on green (千, 十 blocks)
inline constexpr std::uint32_t kAltHitBack = 0x008000;

struct Cell
{
    QString text;
    std::uint32_t foreground = kNoColour;
    std::uint32_t background = kNoColour;
};

struct Draw
{
    QString qiHao;
    QString kaiJiangHao;
};

struct Table
{
    QList<QStringList> header;        // two rows
    QList<bool> mergeAcross;          // per header row
    QList<int> columnWidths;          // pixels
    int columns = 0;
    std::vector<std::vector<Cell>> rows;
    bool sortable = false;

    int Rows() const { return static_cast<int>(rows.size()); }
    const Cell &at(int row, int column) const
    {
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
};

// One pass per column over the draws: linear in their number.
Table Build(View view, const QList<Draw> &newestFirst, const QString &selection);

// The 组选 value of a 统计号 by its width: 1 the big/small letter, 2 "对子" or
// empty, 3 to 5 the group form.
QString GroupValue(const QString &tongJiHao);

// Every pattern of the width for a pattern view, in the listed order.
QStringList Patterns(View view, int width);

}  // namespace DrawAnalysis
