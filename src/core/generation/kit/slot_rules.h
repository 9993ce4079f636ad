#pragma once
// Rules the generation windows share, written once and parameterised by what
// differs between the windows: tolerance choice, whole-value and substring
// matching, banker digits and groups, pair kills, period fields, draw positions
// and the field helpers. Pure: QtCore only.

#include "core/model/base_set_text.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace SlotRules {

using DigitToggles = std::bitset<10>;

// A slot's mark after a draw: Hit "\images\dui.gif", Miss "\images\err.gif",
// None: not in force, its mark stays as it is.
enum class Mark { None, Hit, Miss };

// The sixteen slots of the five-, four- and three-star windows, in evaluation
// order; each number also names the slot's mark picture.
enum StarSlot {
    JiBenDaDi,     // 0 基本大底
    ShaDingWei,    // 1 杀定位
    DanMa,         // 2 胆码
    DanZu,         // 3 胆组
    ShaKuaDu,      // 4 杀跨度
    ShaHeZhi,      // 5 杀和值
    Sha012Lu,      // 6 杀012路
    ShaDaXiao,     // 7 杀大小
    ShaJiOu,       // 8 杀奇偶
    ShaBianZhong,  // 9 杀边中
    ShaXingTai,    // 10 杀形态
    ShaRiMaHe,     // 11 杀最近二码和
    ShaRiMaCha,    // 12 杀最近二码差
    ShaKaiChuHao,  // 13 杀最近开出号
    ShaZhiLuoMa,   // 14 杀同位直落码 / 杀直落码
    ShaErMaZuHe,   // 15 杀二码组合
    kStarSlotCount
};

// "清除所有条件" / "清空所有条件" of any window's conditions: all back to their
// start values except NewJiangHao, the tolerance toggles and, where the window
// keeps it (the star windows), the pair field.
template <typename C> void ClearConditions(C &c, bool keepPairs)
{
    C cleared;
    if constexpr (requires { c.pairs; })
        if (keepPairs)
            cleared.pairs = c.pairs;
    cleared.newJiangHao = c.newJiangHao;
    cleared.toleranceTicked = c.toleranceTicked;
    if constexpr (requires { c.toleranceShown; })
        cleared.toleranceShown = c.toleranceShown;
    c = cleared;
}
template <typename C> void ClearStarConditions(C &c)
{
    ClearConditions(c, true);
}

// The star windows' "清除所有条件": the conditions, the record's picked texts
// and both recent lists.
template <typename C, typename Record> void ClearStarAll(C &c, Record &record)
{
    ClearStarConditions(c);
    record.ClearPicked();
    record.ClearRiMaHe();
    record.ClearRiMaCha();
}

// The recent signature lists a star window keeps in its record (and five-star's
// ids with them) into its conditions.
template <typename C, typename Record> void TakeRecordLists(C &c, const Record &record)
{
    c.sumSignatures = record.RiMaHe;
    c.diffSignatures = record.RiMaCha;
    if constexpr (requires { c.sumIds; }) {
        c.sumIds = record.RiMaHeID;
        c.diffIds = record.RiMaChaID;
    }
}

// ---- tolerance ("容错：") -------------------------------------------------------

// The toggles the row shows for an in-force count: 0..count (at most 9), all ten for 0.
DigitToggles ShownTolerance(int inForceCount);

enum class ToleranceRule {
    ShownAndTicked,        // shown and ticked; none: toggle 0 is ticked and {0} used
    ShownAndTickedNoTick,  // shown and ticked; none: {0} used, toggle 0 left as it is
    TickedShownOrNot,      // ticked whether shown or not; none: toggle 0 is ticked and {0} used
};

struct Tolerance {
    DigitToggles used;        // the values that count
    DigitToggles ticked;      // the toggles' ticks afterwards
    bool tickedZero = false;  // toggle 0 had to be ticked
};
Tolerance ChooseTolerance(const DigitToggles &ticked, const DigitToggles &shown,
                          ToleranceRule rule = ToleranceRule::ShownAndTicked);

// ---- matching ------------------------------------------------------------------

// Whole-value form of a comma list: "[a][b][c]".
QString Bracketed(const QString &commaList);
// "[" + value + "]" occurs in the bracketed list.
bool HoldsWhole(const QString &bracketedList, const QString &value);

// Flags, indexed by value, of the numbers of `width` digits whose text occurs
// anywhere in the text as a plain substring ("1234" holds 123 and 234 for width 3).
std::vector<std::uint8_t> OccurringNumbers(QStringView text, int width);

// Flags, indexed by value, of the entries of a base set (split as the count
// label splits it) that are numbers of one to `width` digits; a shorter entry
// names the number with leading zeros (12 is 012). Other entries name none.
std::vector<std::uint8_t> ListedNumbers(QStringView text, int width);
// The same two as their values, each once, ascending: for short texts, where a
// table of every number would cost more than the text.
std::vector<int> OccurringValues(QStringView text, int width);
std::vector<int> ListedValues(QStringView text, int width);

// Every "(…)" of a signature list that a signature could match as a substring:
// from the last "(" before each ")" up to it.
QSet<QString> SignatureTokens(const QString &list);

// ---- digits ----------------------------------------------------------------------

inline std::uint16_t Bit(int digit)
{
    return static_cast<std::uint16_t>(1u << digit);
}

// Banker hit count: without weighting, how many ticked digits occur in the
// number; with it, how many of the number's places hold a ticked digit.
int BankerHits(const int *digits, int width, std::uint16_t bankerMask, bool weighted);

enum class GroupSplit {
    SingleSpaces,  // split at single spaces as typed; an empty piece never matches
    Separators,    // ",", "　", "|", "，", "$" and "*" read as spaces, runs collapsed first
};
// The digit masks of the banker groups; a group with no digit never matches.
std::vector<std::uint16_t> GroupMasks(const QString &text, GroupSplit split);
// How many groups hold at least one digit of the mask.
int GroupsHit(std::uint16_t digitMask, const std::vector<std::uint16_t> &groups);

// 跨度 of a non-empty digit mask.
int SpanOfMask(std::uint16_t digitMask);

// The pairs of a "12,56,89" field: each piece's first two characters as a digit
// mask; a piece shorter than two characters or holding a non-digit there names
// no pair (a character that is not a digit never occurs in a number).
std::vector<std::uint16_t> PairMasks(const QString &text);
// No pair has both its digits in the number (a pair "11" needs one 1).
bool PairFree(std::uint16_t digitMask, const std::vector<std::uint16_t> &pairs);

// ---- fields ----------------------------------------------------------------------

// Numeric value of a period field: its leading whole number, 0 when it has none.
int PeriodValue(const QString &text);
// The value of a number of exactly `width` digits; -1 for any other text.
int NumberValue(const QString &text, int width);
// Text of ASCII digits only (and not empty).
bool IsWhollyNumeric(const QString &text);

// The two-digit-pair field check: false when a piece (spaces removed, "，" read
// as ",") is not exactly two digits. An empty field passes.
bool IsPairFieldValid(const QString &text);
QString PairFieldMessage();

// Banker-group quick buttons ("大" .. "12路"), in button order.
struct BankerGroupButton {
    const char16_t *caption;
    const char16_t *group;
};
inline constexpr std::array<BankerGroupButton, 8> kBankerGroupButtons{{{u"大", u"56789"},
                                                                       {u"小", u"01234"},
                                                                       {u"奇", u"13579"},
                                                                       {u"偶", u"02468"},
                                                                       {u"边", u"01789"},
                                                                       {u"中", u"23456"},
                                                                       {u"0路", u"0369"},
                                                                       {u"12路", u"124578"}}};
// Appends the group after a space unless the text holds it already; trimmed.
QString AddBankerGroup(const QString &text, const QString &group);

// A list field as the player means it: blanks, "，" and "、" between values
// read as ",", runs of them as one, none at either end ("0 1，2、 3" is "0,1,2,3").
QString CommaList(const QString &typed);

// Blanks trimmed from both ends (only " ", as the windows trim).
QString TrimSpaces(const QString &s);

// ---- draw positions ----------------------------------------------------------------

using Positions = std::bitset<5>;  // 万 千 百 十 个, bit 0 is 万
// 统计号: the draw's digits at the ticked positions, in position order; empty
// when the draw is not a five-digit number.
QString TongJiHao(const QString &draw, const Positions &positions);

}  // namespace SlotRules

namespace SlotRules {

// ---- counting failures ------------------------------------------------------------

// In force by a non-empty pass list; the base set (slot 0), whose pass list is
// the field's text itself, by a field that is not empty.
template <std::size_t Slots, std::size_t N>
std::bitset<Slots> InForceByPassLists(const std::array<std::bitset<N>, Slots> &sets, bool baseSetGiven)
{
    std::bitset<Slots> in;
    for (std::size_t s = 0; s < Slots; ++s)
        in[s] = sets[s].any();
    in[0] = baseSetGiven;
    return in;
}

// The sixteen star slots in force by their inputs (the five- and four-star
// windows). `groupsNeedHits`: 胆组 needs a ticked hit value besides its field.
template <typename C> std::bitset<kStarSlotCount> StarInForceByInputs(const C &c, bool groupsNeedHits)
{
    std::bitset<kStarSlotCount> s;
    s[JiBenDaDi] = !c.baseSet.isEmpty();
    for (const DigitToggles &row : c.killPosition)
        s[ShaDingWei] = s[ShaDingWei] || row.any();
    s[DanMa] = c.bankerDigits.any() && c.bankerHits.any();
    s[DanZu] = !c.bankerGroups.isEmpty() && (!groupsNeedHits || c.bankerGroupHits.any());
    s[ShaKuaDu] = c.spans.any();
    s[ShaHeZhi] = !c.sums.isEmpty();
    s[Sha012Lu] = !c.road012.isEmpty();
    s[ShaDaXiao] = !c.bigSmall.isEmpty();
    s[ShaJiOu] = !c.oddEven.isEmpty();
    s[ShaBianZhong] = !c.edgeMiddle.isEmpty();
    s[ShaXingTai] = !c.shapes.isEmpty();
    s[ShaRiMaHe] = PeriodValue(c.sumPeriods) > 0;
    s[ShaRiMaCha] = PeriodValue(c.diffPeriods) > 0;
    s[ShaKaiChuHao] = !c.recentNumbers.isEmpty();
    s[ShaZhiLuoMa] = (c.directFall.to_ulong() & ~1ul) != 0;  // bit 0 is no toggle
    s[ShaErMaZuHe] = !c.pairs.isEmpty();
    return s;
}

// The count of slots in force that do not list candidate n.
template <std::size_t Slots, std::size_t N>
int FailedSlots(const std::array<std::bitset<N>, Slots> &sets, const std::bitset<Slots> &inForce, int n)
{
    int failed = 0;
    for (std::size_t s = 0; s < Slots; ++s)
        failed += inForce[s] && !sets[s][static_cast<std::size_t>(n)];
    return failed;
}

// The candidates (bits of N) whose count of failed slots in force is a used
// tolerance value: each slot in force that lists a candidate counts once for it.
template <std::size_t Slots, std::size_t N>
std::bitset<N> KeptByTolerance(const std::array<std::bitset<N>, Slots> &sets, const std::bitset<Slots> &inForce,
                               const std::vector<int> &candidates, const DigitToggles &used)
{
    std::bitset<N> kept;
    for (int n : candidates) {
        const int failed = FailedSlots(sets, inForce, n);
        if (failed < 10 && used[static_cast<std::size_t>(failed)])
            kept.set(static_cast<std::size_t>(n));
    }
    return kept;
}

// The same over every candidate 0 .. N - 1.
template <std::size_t Slots, std::size_t N>
std::bitset<N> KeptByTolerance(const std::array<std::bitset<N>, Slots> &sets, const std::bitset<Slots> &inForce,
                               const DigitToggles &used)
{
    std::bitset<N> kept;
    for (std::size_t n = 0; n < N; ++n) {
        const int failed = FailedSlots(sets, inForce, static_cast<int>(n));
        if (failed < 10 && used[static_cast<std::size_t>(failed)])
            kept.set(n);
    }
    return kept;
}

// The marks of a draw (its value, or -1 when it is not a number of the window)
// read from the pass lists: Hit or Miss for every slot in force.
template <std::size_t Slots, std::size_t N>
std::array<Mark, Slots> MarksFromPassSets(const std::array<std::bitset<N>, Slots> &sets,
                                          const std::bitset<Slots> &inForce, int draw)
{
    std::array<Mark, Slots> marks;
    marks.fill(Mark::None);
    if (draw < 0)
        return marks;
    for (std::size_t s = 0; s < Slots; ++s)
        if (inForce[s])
            marks[s] = sets[s][static_cast<std::size_t>(draw)] ? Mark::Hit : Mark::Miss;
    return marks;
}

// The kept candidates written as a base set of `width` digits.
template <std::size_t N> QString JoinKept(const std::bitset<N> &kept, int width)
{
    std::vector<std::uint8_t> flags(N, 0);
    for (std::size_t n = 0; n < N; ++n)
        flags[n] = kept[n];
    return ModFunction::JoinFlagged(flags, width);
}

// "开始做号" of a window whose slots are in force by a non-empty pass list: the
// numbers of `width` digits kept by the tolerance, as the output field holds them.
template <typename Result, std::size_t Slots, std::size_t N>
Result GenerateByPassSets(const std::array<std::bitset<N>, Slots> &sets, bool baseSetGiven, const Tolerance &tolerance,
                          int width)
{
    Result r;
    r.inForce = InForceByPassLists(sets, baseSetGiven);
    r.tolerance = tolerance;
    const std::bitset<N> kept = KeptByTolerance(sets, r.inForce, r.tolerance.used);
    r.count = static_cast<int>(kept.count());
    r.numbers = JoinKept(kept, width);
    return r;
}

// "加载": the draws' digits at the ticked positions (in position order, or
// sorted ascending for the group form), in draw order, each once; nothing when
// not exactly `width` positions are ticked.
std::optional<QString> RecentNumbersText(const QStringList &drawNumbers, const Positions &positions, int width,
                                         bool groupForm = false);
// "排序": every number of the width whose text occurs in the text, ascending.
QString SortedNumbers(const QString &text, int width);

}  // namespace SlotRules
