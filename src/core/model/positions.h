#pragma once
// Positions of a five-digit draw: 1 = 万, 2 = 千, 3 = 百, 4 = 十, 5 = 个. A selection
// string lists the positions switched on, ascending ("345" for 百十个); its length
// is the width the statistics work with.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <bitset>

namespace ModWeiShu {

inline constexpr std::array<const char *, 5> kPositionNames{"万", "千", "百", "十", "个"};

QString Selection(const std::array<bool, 5> &on);
QString Selection(const std::bitset<5> &on);  // bit 0 is 万
// Digits 1..5, strictly ascending; the empty text (no position) counts as one.
bool IsSelection(QStringView selection);
// 统计号: the draw's characters at the selection's positions, in position order.
QString TongJiHao(QStringView kaiJiangHao, QStringView selection);
QStringList TongJiHaos(const QStringList &kaiJiangHaos, QStringView selection);
// The names of the positions of a selection, joined: "345" -> "百十个".
QString PositionNames(QStringView selection);

}  // namespace ModWeiShu
