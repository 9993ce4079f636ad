/*
 * Draws random sets of distinct fixed-width numbers and measures how long each has gone unmatched
 * in past draws. ParseRequest turns the two typed texts into checked counts, and GetRandomDaDi
 * builds one set per call from GetRnd. DrawColumns converts the draws once into a number per
 * position combination, so Omissions can test set after set without parsing the draws again.
 * Captions and columns take their order from the same sorted helper, which lets an omission be
 * matched to its caption by index.
 */
#include "core/tools/random_sets.h"

#include "core/model/base_set_text.h"
#include "core/model/positions.h"

#include <algorithm>

namespace ModRnd {

QString KindCaption(Kind kind)
{
    return kind == Kind::ErXing ? QStringLiteral("二星") : QStringLiteral("三星");
}

int Width(Kind kind)
{
    return kind == Kind::ErXing ? 2 : 3;
}

int MaxCount(Kind kind)
{
    return kind == Kind::ErXing ? 99 : 999;
}

int GetRnd(int lower, int upper, QRandomGenerator &rng)
{
    const double r = rng.generateDouble();
    // With lower 0 and upper 99, r = 0.5 gives 50 and r = 0.999 gives 99.9, cut to 99; r stays
    // below 1, so 100 is not reached.
    return static_cast<int>(static_cast<double>(upper - lower + 1) * r + lower);
}

QString GetRandomDaDi(int width, int m, QRandomGenerator &rng)
{
    const int total = ModFunction::PowerOfTen(width);
    // An m above total would leave the loop below hunting for a free number forever.
    m = std::clamp(m, 0, total);
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(total), 0);
    // Rejection: a number drawn again is drawn anew. Even M = 10^W ends after
    // about 10^W * ln(10^W) draws.
    for (int got = 0; got < m;) {
        const int v = GetRnd(0, total - 1, rng);
        if (!taken[static_cast<std::size_t>(v)]) {
            taken[static_cast<std::size_t>(v)] = 1;
            ++got;
        }
    }
    return ModFunction::JoinFlagged(taken, width);
}

Request ParseRequest(Kind kind, const QString &countText, const QString &setsText)
{
    Request r;
    const int total = ModFunction::PowerOfTen(Width(kind));
    bool ok = false;
    r.m = countText.trimmed().toInt(&ok);
    // The ceiling is 10^W, so 100 passes for width 2 although MaxCount is 99.
    if (!ok || r.m < 1 || r.m > total) {
        r.message = QStringLiteral("注数必须是1到") + QString::number(total) + QStringLiteral("之间的整数。");
        return r;
    }
    r.k = setsText.trimmed().toInt(&ok);
    if (!ok || r.k < kMinSets || r.k > kMaxSets) {
        r.message = QStringLiteral("大底数量必须是") + QString::number(kMinSets) + QStringLiteral("到")
            + QString::number(kMaxSets) + QStringLiteral("之间的整数。");
        return r;
    }
    r.ok = true;
    return r;
}

namespace {

// Selection strings of every W-combination of 1..5, lexicographic.
QStringList combinationSelections(int width)
{
    QStringList out;
    for (int mask = 0; mask < 32; ++mask) {
        std::array<bool, 5> on{};
        int n = 0;
        for (int i = 0; i < 5; ++i)
            if (mask & (1 << i)) {
                on[static_cast<std::size_t>(i)] = true;
                ++n;
            }
        if (n == width)
            out << ModWeiShu::Selection(on);
    }
    // Ascending masks are not lexicographic: positions 2 and 3 give mask 6, ahead of mask 9 for
    // positions 1 and 4.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

QStringList CombinationCaptions(int width)
{
    QStringList out;
    for (const QString &s : combinationSelections(width))
        out << ModWeiShu::PositionNames(s);
    return out;
}

DrawColumns::DrawColumns(const QStringList &kaiJiangHaos, int width)
    : m_width(width), m_draws(static_cast<int>(kaiJiangHaos.size()))
{
    for (const QString &sel : combinationSelections(width)) {
        std::vector<int> values;
        values.reserve(static_cast<std::size_t>(m_draws));
        for (const QString &h : kaiJiangHaos)
            values.push_back(h.size() == 5 ? ModFunction::DigitsValue(ModWeiShu::TongJiHao(h, sel)) : -1);
        m_values.push_back(std::move(values));
    }
}

int DrawColumns::Omission(const std::vector<std::uint8_t> &flags, int combination) const
{
    const std::vector<int> &values = m_values.at(static_cast<std::size_t>(combination));
    for (int i = 0; i < m_draws; ++i) {
        const int v = values[static_cast<std::size_t>(i)];
        // A malformed draw (-1) counts as a miss and lengthens the omission.
        if (v >= 0 && static_cast<std::size_t>(v) < flags.size() && flags[static_cast<std::size_t>(v)])
            return i;
    }
    return m_draws;
}

QList<int> Omissions(QStringView setText, const DrawColumns &columns)
{
    // One flag table serves every combination, since all columns have the same width.
    const std::vector<std::uint8_t> flags = ModFunction::EntryFlags(setText, columns.width());
    QList<int> out;
    for (int c = 0; c < columns.combinations(); ++c)
        out << columns.Omission(flags, c);
    return out;
}

}  // namespace ModRnd
