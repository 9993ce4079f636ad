#pragma once
// Rules of the winning check that every generation window shares: finding the
// newest draw in a window's output, the result texts, and the renewal of the
// recent two-digit signature lists.

#include "core/generation/kit/condition_records.h"

#include <QString>
#include <QTime>
#include <cstdint>

namespace WinningCheck {

inline constexpr char16_t kHit[] = u"恭喜您，已中奖";
inline constexpr char16_t kMiss[] = u"未中奖";
inline constexpr std::uint32_t kHitRgb = 0xFF0000;   // RGB(255, 0, 0)
inline constexpr std::uint32_t kMissRgb = 0x6E3200;  // RGB(110, 50, 0)
inline constexpr char16_t kTimeCaption[] = u"兑奖时间：";

struct Outcome
{
    bool hit = false;
    qsizetype start = -1;  // the entry to select in the output
    qsizetype length = 0;
    QString text;          // kHit or kMiss
    std::uint32_t rgb = kMissRgb;
};

// Looks for the draw in the output text. A draw that is not a number of the
// window's width (for instance none read yet) never hits: an empty search text
// would otherwise be "found" at the start of every output.
Outcome CheckOutput(const QString &output, const QString &newJiangHao, int width);

// "兑奖时间：" + HH:mm:ss
QString TimeText(const QTime &time);

// Drops the oldest (last) signature of a "|"-joined list and puts the new one in
// front; an empty list becomes the new signature alone.
QString RenewSignatureList(const QString &list, const QString &signature);
// The same for a ","-joined id list.
QString RenewIdList(const QString &list, int id);

// Both recent lists of a three- or four-star record move on by the new draw (its
// signatures in front, the oldest dropped). False, and nothing changed, when the
// draw is not a number of `width` digits.
bool RenewRecentLists(TiaoJian3Xing &record, const QString &newJiangHao, int width);

}  // namespace WinningCheck
