#pragma once
// Group-selection conditions (组选做号) as the window's controls hold them: eleven
// condition slots over the 210 group numbers (three digits, non-decreasing, not
// all equal). Also the window's complement menus, the conversion to straight
// numbers and the recent-number field. How a generation is made is the engine's
// own (group_selection_rules.h). Pure: QtCore only.

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/slot_rules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <optional>
#include <vector>

namespace GroupSelection {

inline constexpr int kSlotCount = 11;
inline constexpr int kGroupNumbers = 210;
using SlotSet = std::bitset<kSlotCount>;
using Candidates = std::bitset<1000>;  // indexed by value; only group numbers are ever set
using SlotRules::DigitToggles;
using SlotRules::Mark;

enum Slot {
    JiBenDaDi,      // 0 基本大底
    DanMa,          // 1 胆码
    DanZu,          // 2 胆组
    ShaKuaDu,       // 3 杀跨度
    ShaHeZhi,       // 4 杀和值
    ShaHao,         // 5 杀号
    ShaXingTaiHao,  // 6 杀形态号
    ShaErMaZuHe,    // 7 杀二码组合
    ShaRiMaHe,      // 8 杀近期二码和
    ShaRiMaCha,     // 9 杀近期二码差
    ShaKaiChuHao,   // 10 杀最近开出号
};

// The five toggles of 杀形态号, in button order.
const QStringList &ShapeCaptions();  // "杀组三" "杀组六" "杀不连号" "杀2连号" "杀3连号"

// The group numbers in ascending order (001 002 … 899).
const std::vector<int> &GroupNumbers();
// Digits sorted ascending (321 gives 123); other texts as they are.
QString GroupForm(const QString &haoMa);

struct Conditions {
    QString baseSet;            // slot 0, FlatEdit1, as typed
    DigitToggles bankerDigits;  // slot 1
    std::bitset<4> bankerHits;  // slot 1 "中出：" 0..3
    bool bankerWeighted = false;
    QString bankerGroups;                 // slot 2, FlatEdit2
    std::bitset<9> bankerGroupHits;       // slot 2 "0组" .. "8组"
    DigitToggles spans;                   // slot 3
    std::bitset<27> sums;                 // slot 4, bits 1..26
    DigitToggles killDigits;              // slot 5 杀号
    std::bitset<5> shapes;                // slot 6, by ShapeCaptions()
    QString pairs;                        // slot 7, FlatEdit3
    QString sumField;                     // slot 8, FlatEdit4: puts the slot in force
    QString sumSignatures;                // TiaoJianZhuXuan.RiMaHe: what it matches
    QString diffField;                    // slot 9, FlatEdit5
    QString diffSignatures;               // TiaoJianZhuXuan.RiMaCha
    QString recentNumbers;                // slot 10, FlatEdit7
    int sumPeriods = 0, diffPeriods = 0;  // the lists' period counts as a scheme holds them
    QString newJiangHao;                  // group form
    DigitToggles toleranceTicked = DigitToggles(1);

    // The lists of slots 8 and 9 and their period counts from the record.
    void TakeRecord(const TiaoJianZhuXuan &record);
};

// The complement menus: every group number of the kind whose text does not
// occur in the text, ascending.
enum class Kind { Mixed, ZuSan, ZuLiu };  // "混选反集" "组三反集" "组六反集"
QString Complement(const QString &text, Kind kind);
// "转换为单式号码": each entry's arrangements, each once, in the window's order.
QString ToStraight(const QString &text);

// "加载": the draws' digits at three positions in group form, each once.
std::optional<QString> RecentNumbersText(const QStringList &drawNumbers, const SlotRules::Positions &positions);
QString SortedNumbers(const QString &text);
// The message of "加载" without three positions.
QString LoadMessage();

}  // namespace GroupSelection
