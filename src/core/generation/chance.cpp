#include "core/generation/chance.h"

#include "core/model/base_set_text.h"

#include <algorithm>
#include <limits>

namespace Chance {

double Of(const Generation::DrawForm &form, int straight)
{
    const double space = static_cast<double>(ModFunction::PowerOfTen(form.width));
    return std::clamp(straight / space, 0.0, 1.0);
}

QList<double> Distribution(const QList<double> &chances)
{
    QList<double> pmf(chances.size() + 1, 0.0);
    double *f = pmf.data();
    f[0] = 1;
    // pmf is zero outside [low, high]: far tails underflow and are left out.
    qsizetype low = 0, high = 0;
    constexpr double tiny = std::numeric_limits<double>::min();
    for (double p : chances) {
        p = std::clamp(p, 0.0, 1.0);
        const double q = 1 - p;
        ++high;
        for (qsizetype k = high; k > low; --k) {
            // Two non-negative terms: no cancellation, only rounding.
            const double v = f[k] * q + f[k - 1] * p;
            // Flushed before it turns subnormal: far too small to count, and slow.
            f[k] = v < tiny ? 0.0 : v;
        }
        f[low] *= q;
        if (f[low] < tiny)
            f[low] = 0;
        while (high > low && f[high] == 0)
            --high;
        while (low < high && f[low] == 0)
            ++low;
    }
    return pmf;
}

Baseline Compare(const QList<double> &chances, int hits)
{
    Baseline b;
    b.periods = static_cast<int>(chances.size());
    b.hits = hits;
    for (double p : chances)
        b.expected += std::clamp(p, 0.0, 1.0);
    b.ratio = b.expected > 0 ? hits / b.expected : 0;
    const QList<double> pmf = Distribution(chances);
    const qsizetype n = pmf.size() - 1;
    const qsizetype k = std::clamp<qsizetype>(hits, 0, n);
    // Each tail is summed on its own, smallest terms first: 1 − the other tail
    // would lose a tiny tail to rounding.
    double upper = 0, lower = 0;
    for (qsizetype i = n; i >= k; --i)
        upper += pmf[i];
    for (qsizetype i = 0; i <= k; ++i)
        lower += pmf[i];
    b.upper = hits > n ? 0.0 : std::min(1.0, upper);
    b.lower = hits < 0 ? 0.0 : std::min(1.0, lower);
    return b;
}

Verdict Judge(const Baseline &b)
{
    if (b.upper < kClear)
        return Verdict::Better;
    if (b.lower < kClear)
        return Verdict::Worse;
    return Verdict::Same;
}

QString PText(double p)
{
    if (p < 0.0001)
        return QStringLiteral("p < 0.0001");
    return QStringLiteral("p = ") + QString::number(p, 'g', 2);
}

QString ExpectedText(double expected)
{
    if (expected >= 10)
        return QString::number(expected, 'f', 1);
    if (expected >= 1)
        return QString::number(expected, 'f', 2);
    if (expected >= 0.001 || expected == 0)
        return QString::number(expected, 'f', 3);
    return QStringLiteral("不到 0.001");
}

QString Sentence(const QString &subject, const Baseline &b)
{
    if (b.periods <= 0)
        return {};
    const QString head =
        QStringLiteral("%1命中 %2 期，同注数随机选号期望 %3 期").arg(subject).arg(b.hits).arg(ExpectedText(b.expected));
    switch (Judge(b)) {
    case Verdict::Better:
        return head + QStringLiteral("（%1）：明显好于随机选号。").arg(PText(b.upper));
    case Verdict::Worse:
        // The other tail: that chance alone would have hit this seldom.
        return head + QStringLiteral("（中得这么少的 %1）：明显不如随机选号。").arg(PText(b.lower));
    case Verdict::Same:
        break;
    }
    return head + QStringLiteral("（%1）：与随机选号无显著差别。").arg(PText(b.upper));
}

}  // namespace Chance
