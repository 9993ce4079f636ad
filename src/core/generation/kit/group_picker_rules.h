#pragma once
// Statistics of the group-selection pickers over the listed draws: the 45 pairs
// and their omissions, the recent distinct signatures, the shape columns of a
// statistic number and the remembered positions. Pure (QtCore only).

#include "core/generation/kit/slot_rules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace GroupPickerRules {

inline constexpr int kPairCount = 45;
using PairRow = std::array<int, kPairCount>;

// Every pair of distinct digits, smaller first, ascending: "01" "02" … "89".
const QStringList &Pairs();
// Per listed draw (newest first) and pair: 0 when the statistic number holds both
// digits, else how many draws in a row, this one and older ones, lack the pair.
QList<PairRow> PairOmissions(const QStringList &numbersNewestFirst);
// The pairs of a comma text, matched whole against the pair headers.
QList<bool> TickedPairs(const QString &commaText);
// The headers of the ticked pairs in column order, joined by ",".
QString PairsText(const QList<bool> &ticked);

// The signatures of the `periods` newest listed draws, each once, newest first,
// joined by "|"; every listed draw when fewer are listed.
QString RecentSignatures(const QStringList &signaturesNewestFirst, int periods);
// The period field as a count: a whole number from 0 to 100, else nothing.
inline constexpr int kMaxPeriods = 100;
std::optional<int> PeriodCount(const QString &text);

// The shape window's columns of a three-digit statistic number: 0 豹子, 1 组三,
// 2 组六; 0 不连, 1 2连, 2 3连. -1 for any other text.
int ZuXuanColumn(const QString &tongJiHao);
int LianHaoColumn(const QString &tongJiHao);

// Remembered positions: position numbers 1 (万) .. 5 (个), ascending.
QString PositionsText(const SlotRules::Positions &on);
// The positions a remembered text names; nothing when it is empty or not such a text.
std::optional<SlotRules::Positions> PositionsFromText(const QString &text);
// 百 十 个, ticked when nothing is remembered.
inline const SlotRules::Positions kDefaultPositions{0b11100};

}  // namespace GroupPickerRules
