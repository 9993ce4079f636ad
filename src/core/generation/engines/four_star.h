#pragma once
// Four-star generation (四星做号): every number 0000..9999 runs through up to
// sixteen condition slots; each number's failures are counted afresh (the pair
// slot adds one failure per pair it holds) and the number is kept when the count
// is one of the tolerance values used. Also the window's other rules: marks of
// the winning check, the list renewal, shape names and the field helpers.
// Pure: QtCore only; shapes come from the four-digit tests, not from 四星号.

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/slot_rules.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>

class SchemeReader;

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

// "清空所有条件": slots 0 to 14 back to empty or unticked, with the record's
// picked texts and both recent lists; the pair field, the tolerance toggles and
// NewJiangHao stay.
void ClearAll(Conditions &c, TiaoJian4Xing &record);

// Slots in force by their inputs.
SlotSet InForce(const Conditions &c);

// Failures of one number (0..9999) per slot in force; slot 14 compares with
// `fallReference`. Slot 15 may hold more than one.
std::array<int, kSlotCount> SlotFailures(const Conditions &c, int number, const QString &fallReference);

struct Result
{
    QString numbers;
    int count = 0;
    SlotSet inForce;
    SlotRules::Tolerance tolerance;
};
Result Generate(const Conditions &c);

// MarkTiaoJian: every slot in force Hit or Miss for the newest draw (four
// digits); slot 14 compares NewJiangHao with FirstJiangHao. All None when the
// draw is not a four-digit number.
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao,
                                          const QString &firstJiangHao);
// Both recent lists move on by the new draw; false (nothing changed) when the
// draw is not a four-digit number.
bool RenewRecentLists(TiaoJian4Xing &record, const QString &newJiangHao);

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

// ---- condition schemes ------------------------------------------------------------

Conditions FromScheme(SchemeReader &scheme);
QJsonObject ToScheme(const Conditions &c);

}  // namespace FourStar
