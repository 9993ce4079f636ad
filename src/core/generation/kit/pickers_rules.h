#pragma once
// Rules of the condition pickers, kept apart from their dialogs: value lists,
// gaps and counts over a draw list, kill counts, and the texts a pick is stored
// as. Pure (QtCore only), shared by the five-, four- and three-star pickers.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace PickerRules {

enum class Attribute { DaXiao, JiOu, BianZhong, Lu012, HeZhi };

// The attribute's column caption: "大小", "奇偶", "边中", "012路", "和值".
QString AttributeName(Attribute a);
// Value of a 统计号 (digit text of `width` characters).
QString ValueOf(Attribute a, const QString &tongJiHao);
// Every value of the attribute for numbers of `width` digits, in list order:
// two-letter patterns lexicographic (大 before 小, 奇 before 偶, 边 before 中),
// 012路 ascending from "0…0", sums "0" … "9·width".
QStringList AllValues(Attribute a, int width);

// Per listed draw (newest first), the number of older listed draws passed before
// the next older one with the same value; the number of older draws when none has it.
QList<int> Gaps(const QStringList &valuesNewestFirst);

struct ValueStat
{
    QString value;
    int count = 0;       // 出现次数
    int currentGap = 0;  // 当前遗漏: draws before the first with the value
};
QList<ValueStat> ValueStats(const QStringList &values, const QStringList &valuesNewestFirst);

// How many numbers of `width` digits a value kills.
qint64 SumCover(int sum, int width);
qint64 Lu012Cover(const QString &pattern);
qint64 PatternCover(int width);  // 大小 / 奇偶 / 边中: 5^width

// The five-star pattern pickers' count of the "已选" text: items × 3125 for the
// two-letter attributes, the covers of the 243 patterns occurring in it for 012路.
qint64 FiveStarPatternKillCount(Attribute a, const QString &chosenText);
// Sum of the covers of the chosen sums.
qint64 SumKillCount(const QList<int> &sums, int width);
// How many numbers of `width` digits (leading zeros) have one of the chosen
// values, counted number by number.
qint64 EnumeratedKillCount(Attribute a, int width, const QStringList &chosen);
// "可杀 " + N + " 注", N with thousands separators.
QString KillCountText(qint64 n);

// Whole-value membership: "[" + value + "]" in "[" + text with "," as "][" + "]".
bool InCommaList(const QString &commaText, const QString &value);
// The comma items of a field text; an empty text has none.
QStringList CommaItems(const QString &commaText);
// The text a pick is stored as: the items joined by "," with no spaces.
QString JoinPick(const QStringList &items);
// The "已选" text rebuilt from rows: the patterns of the chosen rows in row order, each once.
QString ChosenText(const QStringList &rowPatterns, const QList<bool> &chosen);

// ---- two-digit signatures ----------------------------------------------------

// "[3][4][5]" -> "(3,4,5)".
QString ParenthesisForm(const QString &bracketForm);
// The digit values a parenthesis or bracket signature names ("(3,4,5)" -> 3, 4, 5).
QList<int> SignatureValues(const QString &signature);

struct SignaturePick
{
    std::int16_t count = 0;  // draws the lists were built from
    QString signatures;      // joined by "|", newest first
    QString ids;             // joined by ","
};
// The five-star pick of the newest `wanted` listed draws. A count above the listed
// draws takes every listed draw, and the count says how many that was.
SignaturePick PickSignatures(const QStringList &signaturesNewestFirst, const QList<int> &idsNewestFirst, int wanted);

// ---- five-star shapes ---------------------------------------------------------

// Button order, also the order of the written text.
inline constexpr std::array<const char *, 15> kShape5Buttons{
    "上山", "下山", "不连", "2连", "3连", "4连", "5连", "2+3连",
    "豹子", "组5", "组10", "组20", "组30", "组60", "组120"};
inline constexpr int kShape5FlagButtons = 8;  // the first eight are 五星号 flag columns

// Whether a draw with these 五星号 flags (bit i: modXingTai::Shape5(i)) and stored
// 组选 has the shape of button `button`.
bool HasShape5(int button, std::uint8_t shapes, const QString &zuXuan);
// The buttons pressed for a record field: exact comma items.
QList<bool> PressedShapes5(const QString &field);
// The captions of the pressed buttons in button order, joined by ",".
QString ShapesText5(const QList<bool> &pressed);

}  // namespace PickerRules
