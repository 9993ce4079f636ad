#pragma once
// Five-star conditions (五星做号) as the window's controls hold them, the slot
// numbers and the field helpers the window uses. How a generation is made from
// them is the engine's own (five_star_rules.h); the window asks its
// Generation::Engine. Pure: QtCore only.

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/slot_rules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>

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

// ---- tolerance row (RefreshRongCuo) ------------------------------------------

// The row's toggles for an in-force count, and the tolerance used: shown and
// ticked; when that is empty, toggle 0 is ticked and {0} used.
using SlotRules::ShownTolerance;
using SlotRules::Tolerance;
using SlotRules::ChooseTolerance;

// ---- winning check -----------------------------------------------------------

using SlotRules::Mark;

// ---- field rules -------------------------------------------------------------

using SlotRules::PeriodValue;

using SlotRules::IsPairFieldValid;
using SlotRules::PairFieldMessage;
using SlotRules::kBankerGroupButtons;
using SlotRules::AddBankerGroup;

// "加载": every distinct five-digit draw number, ascending, as a base set.
QString RecentNumbersText(const QStringList &drawNumbers);

}  // namespace FiveStar
