#pragma once
// Three-star generation (三星做号): every number 000..999 runs through sixteen
// condition slots. Each slot turns its inputs into its pass list (the numbers
// that pass it); a slot whose list is empty is not in force. A number is kept
// when its count of failed slots in force is one of the tolerance values used.
// Also the window's other rules: the tolerance row, the marks of the winning
// check, the renewal of the recent two-digit lists, the shape tables and the
// recent-number field. Pure: QtCore only.

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/slot_rules.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <optional>

class SchemeReader;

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

// "清除所有条件": every condition of slots 0 to 14 back to empty or unticked,
// with the record's picked texts and both recent lists. The pair field, the
// tolerance toggles and NewJiangHao stay as they are.
void ClearAll(Conditions &c, TiaoJian3Xing &record);

// The pass list of every slot; slot 14 compares with `fallReference`. A slot's
// inputs that put it out of force give an empty list.
std::array<Candidates, kSlotCount> PassSets(const Conditions &c, const QString &fallReference);
// A pass list as text: ascending three-digit numbers separated by single spaces.
QString PassList(const Candidates &set);
// Slots in force: a non-empty pass list (slot 0: a non-empty base-set field).
SlotSet InForce(const Conditions &c, const std::array<Candidates, kSlotCount> &sets);
SlotSet InForce(const Conditions &c);

// ---- generation ("开始做号") -------------------------------------------------

struct Result
{
    QString numbers;   // the output field's text, ascending
    int count = 0;
    SlotSet inForce;
    SlotRules::Tolerance tolerance;
};
Result Generate(const Conditions &c);

// ---- winning check -----------------------------------------------------------

// MarkTiaoJian: the pass lists with slot 14 against the draw before the newest;
// for every slot in force, whether the newest draw (three digits) is in its list.
// Every slot gets None when the draw is not a three-digit number.
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao,
                                          const QString &firstJiangHao);
// Both recent lists move on by the new draw (its signatures in front, the oldest
// dropped). False, and nothing changed, when the draw is not a three-digit number.
bool RenewRecentLists(TiaoJian3Xing &record, const QString &newJiangHao);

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

// ---- condition schemes ------------------------------------------------------------

// Reads the keys of window "3" (the base set tidied as its field tidies it);
// a problem is left in the reader's Error().
Conditions FromScheme(SchemeReader &scheme);
// The conditions as a scheme object (without "window").
QJsonObject ToScheme(const Conditions &c);

}  // namespace ThreeStar
