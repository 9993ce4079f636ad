#pragma once
// Random base sets (随机大底): sets of M distinct numbers of width 2 or 3 drawn at
// random, and each set's current omission at every combination of positions of
// the draws: how many of the newest draws in a row it has missed there.

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace ModRnd {

enum class Kind { ErXing = 0, SanXing = 1 };
inline constexpr int kKinds = 2;
QString KindCaption(Kind kind);  // "二星", "三星"
int Width(Kind kind);            // 2, 3

// Limits of the two spinners; the boxes themselves accept any typing.
inline constexpr int kMinCount = 10;
inline constexpr int kMinSets = 1;
inline constexpr int kMaxSets = 999;
inline constexpr int kInitialCount = 50;
inline constexpr int kInitialSets = 50;
int MaxCount(Kind kind);  // 99, 999

// An integer drawn uniformly from lower to upper inclusive:
// the integer part of (upper - lower + 1) * r + lower, r uniform in [0, 1).
int GetRnd(int lower, int upper, QRandomGenerator &rng);
// M distinct numbers of the width, ascending, W digits each, joined by blanks.
// M must lie within 1..10^W (see ParseRequest).
QString GetRandomDaDi(int width, int m, QRandomGenerator &rng);
inline QString Get2XingDaDi(int m, QRandomGenerator &rng) { return GetRandomDaDi(2, m, rng); }
inline QString Get3XingDaDi(int m, QRandomGenerator &rng) { return GetRandomDaDi(3, m, rng); }

// The "注数：" and "大底数量：" texts checked before anything is made.
struct Request
{
    bool ok = false;
    int m = 0;
    int k = 0;
    QString message;  // when not ok
};
Request ParseRequest(Kind kind, const QString &countText, const QString &setsText);

// Every choice of W positions out of 万千百十个, in lexicographic order, named by
// their positions ("万千", "万百", ... "十个"); ten for W = 2 and W = 3.
QStringList CombinationCaptions(int width);

// The draws (newest first) read at every combination of the width: the number
// each draw's digits there form, -1 for a draw that is not five digits.
class DrawColumns
{
public:
    DrawColumns(const QStringList &kaiJiangHaosNewestFirst, int width);
    int width() const { return m_width; }
    int draws() const { return m_draws; }
    int combinations() const { return static_cast<int>(m_values.size()); }
    // Draws passed, newest first, before the first one whose number at the
    // combination is flagged; the draw count when none is.
    int Omission(const std::vector<std::uint8_t> &flags, int combination) const;

private:
    int m_width;
    int m_draws;
    std::vector<std::vector<int>> m_values;  // [combination][draw]
};

// The set's omission at every combination, in caption order.
QList<int> Omissions(QStringView setText, const DrawColumns &columns);

}  // namespace ModRnd
