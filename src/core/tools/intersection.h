#pragma once
// Intersection with tolerance (交集容错): for every number of the sets' width, the
// count of sets missing it, kept when that count is one of the tolerance values on.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ModJiaoJi {

inline constexpr int kMaxSets = 8;
inline constexpr int kMaxTolerance = 8;

enum class JiaoJiStatus {
    Ok,
    MixedWidths,  // "只能用相同位数的号码进行交集。"
    TooFewSets,   // "交集容错最少需要2个大底。"
    BadWidth,     // the first number is not 2 to 5 digits
    BadItem,      // an item is not a number of at most W digits
};

struct JiaoJiResult
{
    JiaoJiStatus status = JiaoJiStatus::Ok;
    QString text;     // the result, ascending, W digits each
    int count = 0;
    int width = 0;    // W
    int filled = 0;   // J
    QString title;    // message box title when status != Ok
    QString message;  // message text when status != Ok
};

// Bit v of a tolerance mask stands for the tolerance value v (0..8).
using ToleranceMask = std::uint16_t;
// "012" -> bits 0, 1, 2; false for any other character.
bool ParseTolerance(const QString &digits, ToleranceMask &mask);

// Item count of a box text, as its frame caption shows it.
int ItemCount(const QString &text);

// Runs the intersection of the boxes (box order; at most kMaxSets are read).
JiaoJiResult JiaoJi(const QStringList &boxTexts, ToleranceMask tolerance);

}  // namespace ModJiaoJi
