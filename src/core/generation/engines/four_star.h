#pragma once
// Four-star conditions (四星做号) as the window's controls hold them, the slot
// numbers, the shape names and the field helpers the window and its pickers use.
// How a generation is made is the engine's own (four_star_rules.h).
// Pure: QtCore only; shapes come from the four-digit tests, not from 四星号.

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/slot_rules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>

namespace FourStar {

inline constexpr int kSlotCount = 16;
inline constexpr int kCandidates = 10000;
using SlotSet = std::bitset<kSlotCount>;
using SlotRules::DigitToggles;
using SlotRules::Mark;

using Slot = SlotRules::StarSlot;
using enum SlotRules::StarSlot;

// Every input of the window as its controls hold it.
struct Conditions
{
    QString baseSet;                           // slot 0, FlatEdit3 (tidied by the field)
    std::array<DigitToggles, 4> killPosition;  // slot 1, rows 千位 百位 十位 个位 (the number's four places)
    DigitToggles bankerDigits;                 // slot 2 "胆码："
    std::bitset<5> bankerHits;                 // slot 2 "中出：" 0..4
    bool bankerWeighted = false;               // slot 2 "胆码计重"
    QString bankerGroups;                      // slot 3, FlatEdit13
    std::bitset<9> bankerGroupHits;            // slot 3 "0组" .. "8组"
    DigitToggles spans;                        // slot 4
    QString sums;                              // slot 5, FlatEdit1
    QString road012;                           // slot 6, FlatEdit2
    QString bigSmall;                          // slot 7, FlatEdit4
    QString oddEven;                           // slot 8, FlatEdit5
    QString edgeMiddle;                        // slot 9, FlatEdit6
    QString shapes;                            // slot 10, FlatEdit7
    QString sumPeriods = QStringLiteral("0");  // slot 11, FlatEdit10
    QString sumSignatures;                     // TiaoJian4Xing.RiMaHe
    QString diffPeriods = QStringLiteral("0"); // slot 12, FlatEdit11
    QString diffSignatures;                    // TiaoJian4Xing.RiMaCha
    QString recentNumbers;                     // slot 13, FlatEdit9
    std::bitset<5> directFall;                 // slot 14, bit k: "k码" (k = 1..4)
    QString pairs;                             // slot 15, FlatEdit15
    QString newJiangHao;                       // NewJiangHao when generation starts

    DigitToggles toleranceTicked = DigitToggles(1);
    DigitToggles toleranceShown = DigitToggles().set();

    void TakeLists(const TiaoJian4Xing &record);
};

// ---- shapes --------------------------------------------------------------------

// The fifteen piece names of slot 10, also the picker's button order.
QStringList ShapeNames();
// Bit i set when the number (0..9999) has shape i of ShapeNames().
std::uint16_t ShapesOf(int number);
// The names' bits of the comma pieces of a field; unknown pieces are skipped.
std::uint16_t ShapeMask(const QString &field);

// ---- fields ----------------------------------------------------------------------

// "加载": the draws' digits at the ticked positions, in draw order, each once
// (whatever the number of positions).
QString RecentNumbersText(const QStringList &drawNumbers, const SlotRules::Positions &positions);
// "排序": every four-digit number whose text occurs in the text, ascending.
QString SortedNumbers(const QString &text);
// "反集" / "反选": every four-digit number whose text does not occur in the text.
QString Complement(const QString &text);

}  // namespace FourStar
