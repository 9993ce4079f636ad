/*
 * Computes what the group pickers show for the listed draws, and turns ticks and typed fields into
 * text and back. PairOmissions, TickedPairs and PairsText address a pair by its place in Pairs(),
 * so that order must stay the same in all of them. Whole-item matching and joining go through
 * PickerRules, and the shape of a number comes from modXingTai. Only the pair list outlives a
 * call.
 */
#include "core/generation/kit/group_picker_rules.h"

#include "core/generation/kit/pickers_rules.h"
#include "core/model/digit_attributes.h"

#include <QSet>
#include <algorithm>

namespace GroupPickerRules {

const QStringList &Pairs()
{
    static const QStringList pairs = [] {
        QStringList out;
        for (int a = 0; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b)
                out << QString::number(a) + QString::number(b);
        return out;
    }();
    return pairs;
}

QList<PairRow> PairOmissions(const QStringList &numbers)
{
    const int n = static_cast<int>(numbers.size());
    QList<PairRow> out(n);
    PairRow run{};  // draws in a row lacking the pair, counted from the oldest upwards
    // Goes from oldest to newest because each count extends that of the next older draw. For 123,
    // 145, 012 (newest first) the pair 12 gets 0, 1, 0.
    for (int i = n - 1; i >= 0; --i) {
        std::array<bool, 10> has{};
        for (QChar c : numbers[i])
            if (c >= u'0' && c <= u'9')
                has[static_cast<std::size_t>(c.unicode() - u'0')] = true;
        // p follows the loop order of Pairs(): 01 is column 0, 09 is 8, 12 is 9, up to 44 for 89.
        int p = 0;
        for (int a = 0; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b, ++p) {
                auto &r = run[static_cast<std::size_t>(p)];
                r = has[static_cast<std::size_t>(a)] && has[static_cast<std::size_t>(b)] ? 0 : r + 1;
                out[i][static_cast<std::size_t>(p)] = r;
            }
    }
    return out;
}

QList<bool> TickedPairs(const QString &commaText)
{
    QList<bool> out;
    for (const QString &pair : Pairs())
        out << PickerRules::InCommaList(commaText, pair);
    return out;
}

QString PairsText(const QList<bool> &ticked)
{
    QStringList items;
    const QStringList &pairs = Pairs();
    for (int i = 0; i < pairs.size() && i < ticked.size(); ++i)
        if (ticked[i])
            items << pairs[i];
    return PickerRules::JoinPick(items);
}

QString RecentSignatures(const QStringList &signatures, int periods)
{
    QStringList out;
    QSet<QString> seen;
    // The limit counts draws, not distinct signatures: A, A, B, C with 3 periods gives A|B. A
    // negative count gives an empty text.
    const int n = std::min(std::max(periods, 0), static_cast<int>(signatures.size()));
    for (int i = 0; i < n; ++i)
        if (!signatures[i].isEmpty() && !seen.contains(signatures[i])) {
            seen.insert(signatures[i]);
            out << signatures[i];
        }
    return out.join(u'|');
}

std::optional<int> PeriodCount(const QString &text)
{
    const QString t = text.trimmed();
    // Checked before toInt, which would also accept a sign, as in "+5".
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    // ok is false here only when the digits overflow an int.
    if (!ok || v > kMaxPeriods)
        return std::nullopt;
    return v;
}

int ZuXuanColumn(const QString &tongJiHao)
{
    const QString form = modXingTai::GetZuXuan3(tongJiHao);
    if (form == QStringLiteral("豹子"))
        return 0;
    if (form == QStringLiteral("组三"))
        return 1;
    if (form == QStringLiteral("组六"))
        return 2;
    return -1;
}

int LianHaoColumn(const QString &tongJiHao)
{
    if (modXingTai::GetZuXuan3(tongJiHao).isEmpty())
        return -1;
    // Text that is not a number converts to 0, and anything above 2 falls into the last column.
    return std::clamp(ModZX::GetLianHaoShu(tongJiHao).toInt(), 0, 2);
}

QString PositionsText(const SlotRules::Positions &on)
{
    QString out;
    for (int i = 0; i < 5; ++i)
        if (on.test(static_cast<std::size_t>(i)))
            out += QChar(u'1' + i);
    return out;
}

std::optional<SlotRules::Positions> PositionsFromText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    SlotRules::Positions on;
    int last = 0;
    for (QChar c : text) {
        const int p = c.unicode() - u'0';
        // With last starting at 0, this one test rejects 0, repeats, descending digits and other
        // characters. "345" sets bits 2 to 4; "335" fails at the second 3.
        if (p <= last || p > 5)  // digits 1..5, strictly ascending
            return std::nullopt;
        on.set(static_cast<std::size_t>(p - 1));
        last = p;
    }
    return on;
}

}  // namespace GroupPickerRules
