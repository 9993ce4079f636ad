#pragma once
// Two-star conditions (二星做号) as the window's controls hold them: twelve
// condition slots over the numbers 00..99. 和值, 012路, 跨度, 大小, 奇偶 and 边中
// are rows of toggles matched by exact value. Also the field helpers the window
// uses. How a generation is made is the engine's own (two_star_rules.h).
// Pure: QtCore only.

#include "core/generation/kit/slot_rules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <optional>

namespace TwoStar {

inline constexpr int kSlotCount = 12;
inline constexpr int kCandidates = 100;
using SlotSet = std::bitset<kSlotCount>;
using Candidates = std::bitset<kCandidates>;
using SlotRules::DigitToggles;
using SlotRules::Mark;

// Slot numbers, in evaluation order; each also names the slot's mark picture.
enum Slot {
    JiBenDaDi,     // 0 基本大底
    ShaDingWei,    // 1 杀定位
    DanMa,         // 2 胆码
    DanZu,         // 3 胆组
    ShaHeZhi,      // 4 杀和值
    Sha012Lu,      // 5 杀012路
    ShaKuaDu,      // 6 杀跨度
    ShaDaXiao,     // 7 杀大小
    ShaJiOu,       // 8 杀奇偶
    ShaBianZhong,  // 9 杀边中
    ShaKaiChuHao,  // 10 杀最近开出号
    ShaZhiLuoMa,   // 11 杀直落码
};

// The toggle captions of slots 4, 5, 7, 8 and 9, in button order.
const QStringList &HeZhiCaptions();     // "0" .. "18"
const QStringList &Lu012Captions();     // "00" .. "22"
const QStringList &DaXiaoCaptions();    // "大大" "大小" "小大" "小小"
const QStringList &JiOuCaptions();      // "奇奇" "奇偶" "偶奇" "偶偶"
const QStringList &BianZhongCaptions(); // "边边" "边中" "中边" "中中"

struct Conditions
{
    QString baseSet;                           // slot 0, FlatEdit1 (already tidied by the field)
    std::array<DigitToggles, 2> killPosition;  // slot 1, rows 十位 个位
    DigitToggles bankerDigits;                 // slot 2
    std::bitset<3> bankerHits;                 // slot 2 "中出：" 0..2
    bool bankerWeighted = false;
    QString bankerGroups;                      // slot 3, FlatEdit3
    std::bitset<9> bankerGroupHits;            // slot 3 "0胆" .. "8胆"
    std::bitset<19> sums;                      // slot 4, 0..18
    std::bitset<9> road012;                    // slot 5, bit i: Lu012Captions()[i]
    DigitToggles spans;                        // slot 6
    std::bitset<4> bigSmall, oddEven, edgeMiddle;  // slots 7..9, by their captions
    QString recentNumbers;                     // slot 10, FlatEdit5
    std::bitset<3> directFall;                 // slot 11, bit k: "直落k码" (k = 1, 2)
    QString newJiangHao;

    DigitToggles toleranceTicked = DigitToggles(1);
    DigitToggles toleranceShown = DigitToggles().set();
};

// The base-set field recounts only when empty or made of two-digit entries.
bool BaseSetRefreshes(const QString &text);
// "加载" needs two positions and a period value other than 0.
bool CanLoad(const SlotRules::Positions &positions, const QString &periods);
std::optional<QString> RecentNumbersText(const QStringList &drawNumbers, const SlotRules::Positions &positions);
QString SortedNumbers(const QString &text);

}  // namespace TwoStar
