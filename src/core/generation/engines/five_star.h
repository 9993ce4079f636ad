#pragma once
// Five-star generation (五星做号): every number 00000..99999 runs through up to
// sixteen condition slots; a number is kept when its count of failed slots in
// force is one of the tolerance values used. Also the window's other rules that
// are not window code: the tolerance row, the condition marks of the winning
// check, the renewal of the recent two-digit lists and the field helpers.
// Pure: QtCore only; the lookup table 五星号 comes through FiveDigitLookup.

#include "core/generation/engines/five_digit_lookup.h"
#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/slot_rules.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <vector>

class SchemeReader;

namespace FiveStar {

inline constexpr int kSlotCount = 16;
using SlotSet = std::bitset<kSlotCount>;
using SlotRules::DigitToggles;

// Slot numbers, in evaluation order; each also names the slot's mark picture.
using Slot = SlotRules::StarSlot;
using enum SlotRules::StarSlot;

// Every input of the window as its controls hold it.
struct Conditions
{
    QString baseSet;                          // slot 0, RichTextBox3 (already tidied by the field)
    std::array<DigitToggles, 5> killPosition; // slot 1, rows 万 千 百 十 个
    DigitToggles bankerDigits;                // slot 2 "胆码："
    std::bitset<6> bankerHits;                // slot 2 "中出：" 0..5
    bool bankerWeighted = false;              // slot 2 "胆码计重"
    QString bankerGroups;                     // slot 3, FlatEdit13
    std::bitset<9> bankerGroupHits;           // slot 3 "0组" .. "8组"
    DigitToggles spans;                       // slot 4
    QString sums;                             // slot 5, FlatEdit1
    QString road012;                          // slot 6, FlatEdit2
    QString bigSmall;                         // slot 7, FlatEdit4
    QString oddEven;                          // slot 8, FlatEdit5
    QString edgeMiddle;                       // slot 9, FlatEdit6
    QString shapes;                           // slot 10, FlatEdit7
    QString sumPeriods = QStringLiteral("0"); // slot 11, FlatEdit10
    QString sumSignatures;                    // TiaoJian5Xing.RiMaHe
    QString sumIds;                           // TiaoJian5Xing.RiMaHeID
    QString diffPeriods = QStringLiteral("0");// slot 12, FlatEdit11
    QString diffSignatures;                   // TiaoJian5Xing.RiMaCha
    QString diffIds;                          // TiaoJian5Xing.RiMaChaID
    QString recentNumbers;                    // slot 13, RichTextBox2
    std::bitset<5> directFall;                // slot 14, bit k: "k码" (k = 1..4)
    QString pairs;                            // slot 15, FlatEdit15
    QString newJiangHao;                      // NewJiangHao when generation starts

    DigitToggles toleranceTicked = DigitToggles(1);     // "容错：" 0..9; 0 ticked at first
    DigitToggles toleranceShown = DigitToggles().set(); // as the last tolerance-row refresh left them

    // Takes the picked lists of the record (slots 11 and 12).
    void TakeLists(const TiaoJian5Xing &record);
};

// "清除所有条件": every condition of slots 0 to 14 back to empty or unticked,
// with the record's picked texts and both recent lists. The pair field, the
// tolerance toggles and NewJiangHao stay as they are.
void ClearAll(Conditions &c, TiaoJian5Xing &record);

// ---- tolerance row (RefreshRongCuo) ------------------------------------------

// Slots in force by the in-force rules alone (no lookup is read).
SlotSet InForce(const Conditions &c);
// The row's toggles for an in-force count, and the tolerance used: shown and
// ticked; when that is empty, toggle 0 is ticked and {0} used.
using SlotRules::ShownTolerance;
using SlotRules::Tolerance;
using SlotRules::ChooseTolerance;

// ---- generation ("开始做号") -------------------------------------------------

struct Result
{
    QString numbers;        // the output field's text, ascending
    int count = 0;
    SlotSet inForce;        // the slots that took part
    SlotSet unavailable;    // in force by their rules but left out: 五星号 could not be read
    Tolerance tolerance;
    std::vector<std::uint8_t> kept;  // by value, when asked for instead of the text
};

// progress, when given, is called with 1..100 as the share of candidates done.
Result Generate(const Conditions &c, FiveDigitLookup *lookup, const std::function<void(int)> &progress = {});

// The per-value tables of every slot, made from the conditions that do not change
// from one generation to the next (all but NewJiangHao, the recent numbers and
// the tolerance), so that generations of the same scheme share them.
struct Tables;
std::shared_ptr<const Tables> MakeTables(const Conditions &c, FiveDigitLookup *lookup);
// Whether the tables were made from these conditions.
bool TablesFit(const Tables &tables, const Conditions &c);
enum class Output { Text, KeptFlags };
Result Generate(const Conditions &c, const Tables &tables, const std::function<void(int)> &progress = {},
                Output output = Output::Text);

// ---- winning check -----------------------------------------------------------

using SlotRules::Mark;

// MarkTiaoJian: for every slot in force, whether the newest draw passes it. A slot
// not in force, every slot when the draw is not a five-digit number, and slot 10
// when 五星号 cannot be read get None (their marks stay as they are).
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao,
                                          const QString &firstJiangHao, FiveDigitLookup *lookup);

struct Renewal
{
    bool sumUpdating = false;   // "杀最近二码和" shows "正在更新..." (its period field is above 0)
    bool sumRenewed = false;    // RiMaHe and RiMaHeID took the new draw
    bool diffUpdating = false;
    bool diffRenewed = false;
};
// Renews the record's recent lists with the new draw: each list whose period
// field is above 0, together with its id list. A list whose new id cannot be
// found (五星号 unreadable) is left as it was, so the two lists stay in step.
Renewal RenewRecentLists(TiaoJian5Xing &record, const QString &newJiangHao, const QString &sumPeriods,
                         const QString &diffPeriods, FiveDigitLookup *lookup);

// ---- field rules -------------------------------------------------------------

using SlotRules::PeriodValue;

// The ids of the listed signatures ("(..)|(..)", parenthesis form) in list
// order, joined by ","; a signature that 五星号 does not know is skipped.
// Empty when the table cannot be read.
QString SignatureIds(const QString &signatures, bool difference, FiveDigitLookup *lookup);

using SlotRules::IsPairFieldValid;
using SlotRules::PairFieldMessage;
using SlotRules::kBankerGroupButtons;
using SlotRules::AddBankerGroup;

// "加载": every distinct five-digit draw number, ascending, as a base set.
QString RecentNumbersText(const QStringList &drawNumbers);

// ---- condition schemes ----------------------------------------------------------

// Reads the keys of window "5" (the base set tidied as its field tidies it);
// a problem is left in the reader's Error(). The recent lists' ids are not in a
// scheme: SignatureIds makes them from the lists.
Conditions FromScheme(SchemeReader &scheme);
// The conditions as a scheme object (without "window"); the period fields as
// their numeric values.
QJsonObject ToScheme(const Conditions &c);

}  // namespace FiveStar
