#pragma once
// Splice (大底拼接): a base set of a wider number built from base sets of a
// narrower one, each box fixing the digits at some of the result positions.

#include <QString>
#include <QStringList>
#include <array>

namespace ModPingJie {

struct PingJieMode
{
    const char *caption;  // UTF-8
    int s;                // source width
    int r;                // result width
};

inline constexpr std::array<PingJieMode, 6> kModes{{
    {"二星转三星", 2, 3},
    {"二星转四星", 2, 4},
    {"二星转五星", 2, 5},
    {"三星转四星", 3, 4},
    {"三星转五星", 3, 5},
    {"四星转五星", 4, 5},
}};
inline constexpr int kModeCount = static_cast<int>(kModes.size());

QString ModeCaption(int mode);
// Index of the mode with that caption, -1 when there is none.
int ModeIndex(const QString &caption);

// The labels of the mode's boxes in index order: every choice of S of the R
// result positions, leftmost first, "*" at a free position (e.g. "万*百**").
QStringList BoxLabels(int mode);

struct PingJieResult
{
    bool ok = false;
    QString text;     // the result, ascending, R digits each
    int count = 0;
    int filled = 0;   // J
    QString message;  // why the run stopped, when !ok
};

// Runs the splice of `mode` over the texts of its boxes (index order; missing
// boxes are empty). An item that is not a number of S digits stops the run
// with a message naming the box and the item.
PingJieResult PingJie(int mode, const QStringList &boxTexts);

// "反集" of the result box: the complement over the mode's result width R.
// Refused (with a message) when the text holds an entry that is not R digits.
PingJieResult PingJieFanJi(int mode, const QString &resultText);

}  // namespace ModPingJie
