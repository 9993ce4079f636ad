#pragma once
// The seven views of the draw analysis window (开奖号分析), computed from the
// loaded draws (newest first) and a selection string: every cell's text and
// colours, and the two header rows. The window paints what this returns.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>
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

// Cells are kept as small numbers: which of the table's texts each shows and
// in which of its colour pairs, so that tens of thousands of cells holding a few
// short texts ("0".."99", "组六") cost a few bytes each and share those texts.
struct Table
{
    QList<QStringList> header;        // two rows
    QList<bool> mergeAcross;          // per header row
    QList<int> columnWidths;          // pixels
    int columns = 0;
    bool sortable = false;

    int Rows() const { return m_rows; }
    Cell at(int row, int column) const
    {
        const std::size_t i = index(row, column);
        const auto &style = m_styles[m_styleOf[i]];
        return {m_texts[m_textOf[i]], style.first, style.second};
    }
    const QString &TextAt(int row, int column) const { return m_texts[m_textOf[index(row, column)]]; }

    // ---- Building ----
    // Rows of empty cells without colours.
    void SetRows(int rows);
    // A text cells can show; its number.
    int AddText(const QString &text);
    // The number of the text of n ("0", "12"), added once.
    int Number(int n);
    // The number of a colour pair, added once.
    std::uint8_t Style(std::uint32_t foreground, std::uint32_t background);
    void Set(int row, int column, int text, std::uint8_t style = 0)
    {
        const std::size_t i = index(row, column);
        m_textOf[i] = text;
        m_styleOf[i] = style;
    }

private:
    std::size_t index(int row, int column) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    }

    int m_rows = 0;
    QList<QString> m_texts{QString()};
    std::vector<int> m_numbers;  // n -> its text's number, -1 until added
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_styles{{kNoColour, kNoColour}};
    std::vector<int> m_textOf;
    std::vector<std::uint8_t> m_styleOf;
};

// One pass per column over the draws: linear in their number.
Table Build(View view, const QList<Draw> &newestFirst, const QString &selection);

// The 组选 value of a 统计号 by its width: 1 the big/small letter, 2 "对子" or
// empty, 3 to 5 the group form.
QString GroupValue(const QString &tongJiHao);

// Every pattern of the width for a pattern view, in the listed order.
QStringList Patterns(View view, int width);

}  // namespace DrawAnalysis
