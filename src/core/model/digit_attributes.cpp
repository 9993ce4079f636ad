/*
 * Derives the attributes of a number from its digit text: sums, spans, per-digit classes, group
 * forms, runs and shapes. Most functions first unpack the text into a small digit array, then rely
 * on a few shared helpers: equal pairs decide the group form, a digit mask read as a ring gives
 * the runs, and the signs of the steps between neighbours give rises and falls. The bit-set
 * functions at the end combine these tests, and their bit order must match the enums and name
 * tables in the header.
 */
#include "core/model/digit_attributes.h"

#include <algorithm>
#include <bit>

namespace {

// Only the first n entries of d hold digits; the rest stay zero and must be left out of any
// minimum or comparison.
struct Digits {
    int n = 0;
    std::array<int, 5> d{};
};

Digits digitsOf(const QString &haoMa)
{
    Digits r;
    // Longer text is cut to five characters so the array is never overrun.
    r.n = static_cast<int>(std::min<qsizetype>(haoMa.size(), 5));
    for (int i = 0; i < r.n; ++i)
        r.d[i] = haoMa.at(i).unicode() - u'0';
    return r;
}

// The number of equal position pairs tells the repeat pattern: 11223 gives 2, 11123 gives 3, 11122
// gives 3 + 1 = 4 and 11112 gives 6.
int equalPairs(const Digits &x)
{
    int p = 0;
    for (int i = 0; i < x.n; ++i)
        for (int j = i + 1; j < x.n; ++j)
            p += x.d[i] == x.d[j];
    return p;
}

template <typename F>
QString perDigit(const QString &haoMa, F f)
{
    const Digits x = digitsOf(haoMa);
    QString s;
    s.reserve(x.n);
    for (int i = 0; i < x.n; ++i)
        s.append(f(x.d[i]));
    return s;
}

// Distinct values of f over all position pairs, sorted numerically, as "(a,b,c)".
template <typename F>
QString signature(const QString &haoMa, F f)
{
    const Digits x = digitsOf(haoMa);
    if (x.n < 2)
        return {};
    // Bit v stands for value v, which removes duplicates and sorts in one go. The largest sum is 9
    // + 9 = 18, hence 19 values below. For 112 the sums 2, 3, 3 give "(2,3)".
    std::uint32_t seen = 0;
    for (int i = 0; i < x.n; ++i)
        for (int j = i + 1; j < x.n; ++j)
            seen |= 1u << f(x.d[i], x.d[j]);
    QString s = QStringLiteral("(");
    for (int v = 0; v < 19; ++v) {
        if (seen & (1u << v)) {
            if (s.size() > 1)
                s.append(u',');
            s.append(QString::number(v));
        }
    }
    s.append(u')');
    return s;
}

// Lengths of the runs of set bits on the 10-value ring, longest first is not
// needed: returns the run lengths in ring order starting after a gap.
std::array<int, 10> ringRuns(std::uint16_t mask, int &count)
{
    std::array<int, 10> runs{};
    count = 0;
    if (mask == 0)
        return runs;
    // A full ring has no gap to start from or to close the run, so the loop below would report no
    // runs.
    if (mask == 0x3FF) {
        runs[0] = 10;
        count = 1;
        return runs;
    }
    int start = 0;
    while (mask & (1u << start))
        ++start;  // a value not in the set
    int len = 0;
    // The last step, k = 10, returns to the gap at start and so closes a run still open. Digits 0,
    // 1, 5, 9 start at gap 2 and give runs 1 (the 5) and 3 (9, 0, 1).
    for (int k = 1; k <= 10; ++k) {
        const int v = (start + k) % 10;
        if (mask & (1u << v)) {
            ++len;
        } else if (len > 0) {
            runs[count++] = len;
            len = 0;
        }
    }
    return runs;
}

// Steps between neighbouring digits: +1 rise, -1 fall, 0 flat.
int stepsWithoutFlats(const Digits &x, std::array<int, 4> &out)
{
    // Flat steps are dropped, so 1123 counts as rising. Five digits make at most four steps, which
    // is what out holds.
    int k = 0;
    for (int i = 0; i + 1 < x.n; ++i) {
        if (x.d[i + 1] > x.d[i])
            out[k++] = 1;
        else if (x.d[i + 1] < x.d[i])
            out[k++] = -1;
    }
    return k;
}

// Rises only (dir=1) or falls only (dir=-1), at least one step.
bool monotone(const QString &haoMa, int dir)
{
    std::array<int, 4> s{};
    const int k = stepsWithoutFlats(digitsOf(haoMa), s);
    // Without k > 0 a number of equal digits, which has no steps left, would pass in both
    // directions.
    return k > 0 && std::all_of(s.begin(), s.begin() + k, [dir](int v) { return v == dir; });
}

// One or more steps of `first` followed by one or more of the opposite direction.
bool peakOrValley(const QString &haoMa, int first)
{
    std::array<int, 4> s{};
    const int k = stepsWithoutFlats(digitsOf(haoMa), s);
    int i = 0;
    while (i < k && s[i] == first)
        ++i;
    // Either the first step goes the wrong way or there is no turn at all.
    if (i == 0 || i == k)
        return false;
    while (i < k && s[i] == -first)
        ++i;
    // Steps left over mean a second turn: 1321 is a peak, 1312 is not.
    return i == k;
}

bool isWidth(const QString &haoMa, int w)
{
    return haoMa.size() == w;
}

}  // namespace

namespace modXingTai {

bool IsHaoMa(const QString &haoMa)
{
    if (haoMa.isEmpty() || haoMa.size() > 5)
        return false;
    return std::all_of(haoMa.begin(), haoMa.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int GetHeZhi(const QString &haoMa)
{
    const Digits x = digitsOf(haoMa);
    int s = 0;
    for (int i = 0; i < x.n; ++i)
        s += x.d[i];
    return s;
}

int GetKuaDu(const QString &haoMa)
{
    const Digits x = digitsOf(haoMa);
    if (x.n == 0)
        return 0;
    // Limited to the n digits in use; the unused zeros would pull the minimum down to 0.
    const auto [lo, hi] = std::minmax_element(x.d.begin(), x.d.begin() + x.n);
    return *hi - *lo;
}

QString Get012Lu(const QString &haoMa)
{
    return perDigit(haoMa, [](int d) { return QChar(u'0' + d % 3); });
}

QString GetDaXiao(const QString &haoMa)
{
    return perDigit(haoMa, [](int d) { return d >= 5 ? QChar(u'大') : QChar(u'小'); });
}

QString GetJiOu(const QString &haoMa)
{
    return perDigit(haoMa, [](int d) { return d % 2 ? QChar(u'奇') : QChar(u'偶'); });
}

QString GetBianZhong(const QString &haoMa)
{
    return perDigit(haoMa, [](int d) { return (d <= 1 || d >= 7) ? QChar(u'边') : QChar(u'中'); });
}

QString GetZuXuan3(const QString &haoMa)
{
    if (!isWidth(haoMa, 3))
        return {};
    // Three digits can only have 0, 1 or 3 equal pairs, so the default is exactly one pair.
    switch (equalPairs(digitsOf(haoMa))) {
    case 0: return QStringLiteral("组六");
    case 3: return QStringLiteral("豹子");
    default: return QStringLiteral("组三");
    }
}

QString GetZuXuan4(const QString &haoMa)
{
    if (!isWidth(haoMa, 4))
        return {};
    // Two pairs means 1122, three means 1112; four equal digits make six.
    switch (equalPairs(digitsOf(haoMa))) {
    case 0: return QStringLiteral("组24");
    case 1: return QStringLiteral("组12");
    case 2: return QStringLiteral("组 6");
    case 3: return QStringLiteral("组 4");
    default: return QStringLiteral("豹子");
    }
}

QString GetZuXuan5(const QString &haoMa)
{
    if (!isWidth(haoMa, 5))
        return {};
    // Five equal digits make ten pairs and fall to the default.
    switch (equalPairs(digitsOf(haoMa))) {
    case 0: return QStringLiteral("组120");
    case 1: return QStringLiteral("组 60");
    case 2: return QStringLiteral("组 30");
    case 3: return QStringLiteral("组 20");
    case 4: return QStringLiteral("组 10");
    case 6: return QStringLiteral("组  5");
    default: return QStringLiteral("豹子");
    }
}

QString GetZuXuan2(const QString &haoMa)
{
    if (!isWidth(haoMa, 2) || haoMa.at(0) != haoMa.at(1))
        return {};
    return QStringLiteral("对子");
}

QString StoredZuXuan(const QString &displayForm)
{
    QString s = displayForm;
    s.remove(u' ');
    return s;
}

QString SortHaoMa3(const QString &haoMa)
{
    if (!isWidth(haoMa, 3))
        return haoMa;
    QString s = haoMa;
    std::sort(s.begin(), s.end());
    return s;
}

QString GetRiMaHe(const QString &haoMa)
{
    return signature(haoMa, [](int a, int b) { return a + b; });
}

QString GetRiMaCha(const QString &haoMa)
{
    return signature(haoMa, [](int a, int b) { return a > b ? a - b : b - a; });
}

QString ToBracketForm(const QString &parenthesisForm)
{
    QString s = parenthesisForm;
    s.replace(u',', QStringLiteral("]["));
    s.replace(u'(', u'[');
    s.replace(u')', u']');
    return s;
}

std::uint16_t DigitMask(const QString &haoMa)
{
    const Digits x = digitsOf(haoMa);
    std::uint16_t m = 0;
    // Repeated digits set the same bit, so runs are measured over distinct values.
    for (int i = 0; i < x.n; ++i)
        m |= static_cast<std::uint16_t>(1u << x.d[i]);
    return m;
}

int HuanLianChang(const QString &haoMa)
{
    int count = 0;
    const auto runs = ringRuns(DigitMask(haoMa), count);
    // The ring joins 9 to 0, so 890 has length 3. Empty text has no run and gives 0.
    return count ? *std::max_element(runs.begin(), runs.begin() + count) : 0;
}

std::uint8_t Shapes5(const QString &haoMa)
{
    if (!isWidth(haoMa, 5))
        return 0;
    std::uint8_t f = 0;
    auto set = [&f](Shape5 s) { f |= static_cast<std::uint8_t>(1u << static_cast<int>(s)); };
    const Digits x = digitsOf(haoMa);
    bool up = true, down = true, allEqual = true;
    for (int i = 0; i + 1 < 5; ++i) {
        // Equal neighbours are allowed both ways, so 11223 rises; allEqual keeps 11111 out of both
        // shapes.
        up = up && x.d[i] <= x.d[i + 1];
        down = down && x.d[i] >= x.d[i + 1];
        allEqual = allEqual && x.d[i] == x.d[i + 1];
    }
    if (up && !allEqual)
        set(Shape5::ShangShan);
    if (down && !allEqual)
        set(Shape5::XiaShan);
    int count = 0;
    const auto runs = ringRuns(DigitMask(haoMa), count);
    // Five digits set at least one bit and at most five, so there is a run to take the maximum of
    // and its length is 1 to 5. The next line uses that as an offset from BuLian: length 3 lands
    // on SanLian.
    const int longest = *std::max_element(runs.begin(), runs.begin() + count);
    set(static_cast<Shape5>(static_cast<int>(Shape5::BuLian) + longest - 1));
    // 12456 has runs 2 and 3. It keeps its SanLian bit as well, so these shapes can overlap.
    if (count == 2 && std::min(runs[0], runs[1]) == 2 && std::max(runs[0], runs[1]) == 3)
        set(Shape5::ErSanLian);
    return f;
}

std::uint16_t Families3(const QString &haoMa)
{
    if (!isWidth(haoMa, 3))
        return 0;
    const Digits x = digitsOf(haoMa);
    const int a = x.d[0], b = x.d[1], c = x.d[2];
    const int p = equalPairs(x);
    const int run = HuanLianChang(haoMa);
    // The order must follow kFamily3Names, since the index becomes the bit. Families overlap: 112
    // has one pair, climbs without falling, has its pair on the left and a run of 2, so bits 0, 3,
    // 7 and 10 are set.
    const bool tests[12] = {
        p == 1, p == 0, p == 3,
        a <= b && b <= c && p != 3, a >= b && b >= c && p != 3,
        b > a && b > c, b < a && b < c,
        a == b && b != c, b == c && a != b, a == c && a != b,
        run == 2, run == 3};
    std::uint16_t f = 0;
    for (int i = 0; i < 12; ++i)
        if (tests[i])
            f |= static_cast<std::uint16_t>(1u << i);
    return f;
}

}  // namespace modXingTai

namespace Mod4Xing {

bool IsShangShan(const QString &haoMa) { return isWidth(haoMa, 4) && monotone(haoMa, 1); }
bool IsXiaShan(const QString &haoMa) { return isWidth(haoMa, 4) && monotone(haoMa, -1); }
bool IsTuXing(const QString &haoMa) { return isWidth(haoMa, 4) && peakOrValley(haoMa, 1); }
bool IsAoXing(const QString &haoMa) { return isWidth(haoMa, 4) && peakOrValley(haoMa, -1); }

bool IsNXing(const QString &haoMa)
{
    if (!isWidth(haoMa, 4))
        return false;
    const Digits x = digitsOf(haoMa);
    // All three comparisons are strict, so a flat step rules the shape out, unlike the rise, fall
    // and peak tests, which skip flats.
    return x.d[0] < x.d[1] && x.d[1] > x.d[2] && x.d[2] < x.d[3];
}

bool IsFanNXing(const QString &haoMa)
{
    if (!isWidth(haoMa, 4))
        return false;
    const Digits x = digitsOf(haoMa);
    return x.d[0] > x.d[1] && x.d[1] < x.d[2] && x.d[2] > x.d[3];
}

// A run of 1 means no two distinct digits are ring neighbours, so 1111 passes as well as 2468.
bool IsBuLian(const QString &haoMa) { return isWidth(haoMa, 4) && modXingTai::HuanLianChang(haoMa) == 1; }
bool Is2Lian(const QString &haoMa) { return isWidth(haoMa, 4) && modXingTai::HuanLianChang(haoMa) == 2; }
bool Is3Lian(const QString &haoMa) { return isWidth(haoMa, 4) && modXingTai::HuanLianChang(haoMa) == 3; }
bool Is4Lian(const QString &haoMa) { return isWidth(haoMa, 4) && modXingTai::HuanLianChang(haoMa) == 4; }

std::uint16_t Shapes4(const QString &haoMa)
{
    if (!isWidth(haoMa, 4))
        return 0;
    // Keep this in Shape4 order, as the index becomes the bit. For digit text exactly one of the
    // last four tests holds, while the first six may all fail, as for 1111.
    const bool tests[10] = {IsShangShan(haoMa), IsXiaShan(haoMa), IsTuXing(haoMa), IsAoXing(haoMa),
                            IsNXing(haoMa), IsFanNXing(haoMa), IsBuLian(haoMa), Is2Lian(haoMa),
                            Is3Lian(haoMa), Is4Lian(haoMa)};
    std::uint16_t f = 0;
    for (int i = 0; i < 10; ++i)
        if (tests[i])
            f |= static_cast<std::uint16_t>(1u << i);
    return f;
}

}  // namespace Mod4Xing

namespace ModZX {

QString GetLianHaoShu(const QString &haoMa)
{
    // A longest run of L values holds L - 1 neighbouring pairs: 135 gives 0, 122 gives 1, 890
    // gives 2. The maximum with 0 covers empty text, where L is 0.
    return QString::number(std::max(0, modXingTai::HuanLianChang(haoMa) - 1));
}

}  // namespace ModZX
