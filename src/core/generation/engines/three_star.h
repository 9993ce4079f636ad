#pragma once
// Three-star conditions (三星做号) as the window's controls hold them, the slot
// numbers, the shape tables and the field helpers the window and its pickers
// use. How a generation is made is the engine's own (three_star_rules.h).
// Pure: QtCore only.

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/slot_rules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <optional>

namespace ThreeStar {

inline constexpr int kSlotCount = 16;
inline constexpr int kCandidates = 1000;
using SlotSet = std::bitset<kSlotCount>;
using Candidates = std::bitset<kCandidates>;  // bit n: the number n passes
using SlotRules::DigitToggles;
using SlotRules::Mark;

// Slot numbers, in evaluation order; each also names the slot's mark picture.
using Slot = SlotRules::StarSlot;
using enum SlotRules::StarSlot;

// Every input of the window as its controls hold it.
struct Conditions
{
    QString baseSet;                           // slot 0, FlatEdit3 (already tidied by the field)
    std::array<DigitToggles, 3> killPosition;  // slot 1, rows 百位 十位 个位 (the number's three places)
    DigitToggles bankerDigits;                 // slot 2 "胆码："
    std::bitset<4> bankerHits;                 // slot 2 "中出：" 0..3
    bool bankerWeighted = false;               // slot 2 "胆码计重"
    QString bankerGroups;                      // slot 3, FlatEdit2
    std::bitset<9> bankerGroupHits;            // slot 3 "0组" .. "8组"
    DigitToggles spans;                        // slot 4
    QString sums;                              // slot 5, FlatEdit4
    QString road012;                           // slot 6, FlatEdit5
    QString bigSmall;                          // slot 7, FlatEdit6
    QString oddEven;                           // slot 8, FlatEdit7
    QString edgeMiddle;                        // slot 9, FlatEdit8
    QString shapes;                            // slot 10, FlatEdit9
    QString sumPeriods = QStringLiteral("0");  // slot 11, FlatEdit10
    QString sumSignatures;                     // TiaoJian3Xing.RiMaHe
    QString diffPeriods = QStringLiteral("0"); // slot 12, FlatEdit11
    QString diffSignatures;                    // TiaoJian3Xing.RiMaCha
    QString recentNumbers;                     // slot 13, FlatEdit13
    std::bitset<4> directFall;                 // slot 14, bit k: "直落k码" (k = 1..3)
    QString pairs;                             // slot 15, FlatEdit15
    QString newJiangHao;                       // NewJiangHao when generation starts

    DigitToggles toleranceTicked = DigitToggles(1);     // "容错：" 0..9; 0 ticked at first
    DigitToggles toleranceShown = DigitToggles().set(); // as the last tolerance-row refresh left them

    // Takes the recent lists of the record (slots 11 and 12).
    void TakeLists(const TiaoJian3Xing &record);
};

// ---- shapes --------------------------------------------------------------------

// The twelve shape names of slot 10, in search order ("杀组三" … "杀3连号").
QStringList ShapeNames();
// XingTaiBiao: for each shape name, the ascending list of its three-digit numbers.
const std::array<QString, 12> &XingTaiBiao();
// Bit i set when the number (0..999) belongs to shape i of ShapeNames().
std::uint16_t ShapesOf(int number);

// ---- fields ----------------------------------------------------------------------

// "加载": the draws' digits at the ticked positions, in draw order, each once;
// nothing when not exactly three positions are ticked.
std::optional<QString> RecentNumbersText(const QStringList &drawNumbers, const SlotRules::Positions &positions);
// "排序": every number whose three-digit text occurs in the text, ascending.
QString SortedNumbers(const QString &text);

}  // namespace ThreeStar
