/*
 * Lists the values an attribute can take, measures them over a draw list, counts the numbers they
 * kill and converts picks to and from their stored text. The functions keep no state; a picker's
 * rows, flags and draws are matched purely by index, so parallel lists must keep the same order.
 * Kill counts come either from closed formulas and SumCover's table or, in EnumeratedKillCount,
 * from testing each number through ValueOf. Stored picks are joined by JoinPick and tested by
 * InCommaList, which has to agree with it on the comma as separator.
 */
#include "core/generation/kit/pickers_rules.h"

#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace PickerRules {

namespace {

// The two letters of a two-letter attribute, first one first in list order.
std::pair<QChar, QChar> Letters(Attribute a)
{
    switch (a) {
    case Attribute::DaXiao: return {QChar(0x5927), QChar(0x5C0F)};     // 大 小
    case Attribute::JiOu: return {QChar(0x5947), QChar(0x5076)};       // 奇 偶
    case Attribute::BianZhong: return {QChar(0x8FB9), QChar(0x4E2D)};  // 边 中
    default: return {};
    }
}

qint64 Power(qint64 base, int exponent)
{
    qint64 r = 1;
    for (int i = 0; i < exponent; ++i)
        r *= base;
    return r;
}

}  // namespace

QString AttributeName(Attribute a)
{
    switch (a) {
    case Attribute::DaXiao: return QStringLiteral("大小");
    case Attribute::JiOu: return QStringLiteral("奇偶");
    case Attribute::BianZhong: return QStringLiteral("边中");
    case Attribute::Lu012: return QStringLiteral("012路");
    case Attribute::HeZhi: return QStringLiteral("和值");
    }
    return {};
}

QString ValueOf(Attribute a, const QString &tongJiHao)
{
    switch (a) {
    case Attribute::DaXiao: return modXingTai::GetDaXiao(tongJiHao);
    case Attribute::JiOu: return modXingTai::GetJiOu(tongJiHao);
    case Attribute::BianZhong: return modXingTai::GetBianZhong(tongJiHao);
    case Attribute::Lu012: return modXingTai::Get012Lu(tongJiHao);
    case Attribute::HeZhi: return QString::number(modXingTai::GetHeZhi(tongJiHao));
    }
    return {};
}

QStringList AllValues(Attribute a, int width)
{
    QStringList out;
    if (width < 1)
        return out;
    if (a == Attribute::HeZhi) {
        for (int s = 0; s <= 9 * width; ++s)
            out << QString::number(s);
        return out;
    }
    const bool lu = a == Attribute::Lu012;
    const int base = lu ? 3 : 2;
    // Letters gives null characters for 012路, which is harmless because the lu branch below never
    // uses them.
    const auto [first, second] = Letters(a);
    const int total = static_cast<int>(Power(base, width));
    // Each n is written out in the base, last place first, with one character per digit. For 大小
    // and width 2, n = 0 to 3 gives 大大, 大小, 小大, 小小, which is the promised list order.
    for (int n = 0; n < total; ++n) {
        QString p(width, QChar(u'0'));
        int rest = n;
        for (int i = width - 1; i >= 0; --i) {
            const int d = rest % base;
            rest /= base;
            p[i] = lu ? QChar(u'0' + d) : (d == 0 ? first : second);
        }
        out << p;
    }
    return out;
}

QList<int> Gaps(const QStringList &values)
{
    const int n = static_cast<int>(values.size());
    QList<int> gaps(n);
    QHash<QString, int> nextOlder;  // value -> index of the nearest older draw seen so far
    for (int i = n - 1; i >= 0; --i) {
        const auto it = nextOlder.constFind(values[i]);
        // For A, B, A the gaps are 1, 1, 0: the newest A passes only B before its match, while B
        // and the oldest A have no match and count the older draws left.
        gaps[i] = it == nextOlder.constEnd() ? n - i - 1 : *it - i - 1;
        // Stored only after the lookup; otherwise a draw would find itself and get a gap of -1.
        nextOlder[values[i]] = i;
    }
    return gaps;
}

QList<ValueStat> ValueStats(const QStringList &values, const QStringList &valuesNewestFirst)
{
    QHash<QString, int> count, first;
    for (int i = 0; i < valuesNewestFirst.size(); ++i) {
        ++count[valuesNewestFirst[i]];
        // Only the first index is kept. As the list runs newest first, it equals the number of
        // draws since the value last came.
        if (!first.contains(valuesNewestFirst[i]))
            first.insert(valuesNewestFirst[i], i);
    }
    QList<ValueStat> out;
    out.reserve(values.size());
    // A value that never came gets count 0 and the whole list length as its gap.
    for (const QString &v : values)
        out.append({v, count.value(v), first.value(v, static_cast<int>(valuesNewestFirst.size()))});
    return out;
}

qint64 SumCover(int sum, int width)
{
    if (width < 1 || sum < 0 || sum > 9 * width)
        return 0;
    // ways[s] is the number of digit strings of the current length with sum s, and starts with the
    // one empty string. Each round appends a digit 0 to 9. For width 2 and sum 3 the result is 4:
    // 03, 12, 21, 30.
    QList<qint64> ways(9 * width + 1, 0);
    ways[0] = 1;
    for (int w = 0; w < width; ++w) {
        QList<qint64> next(ways.size(), 0);
        for (int s = 0; s < ways.size(); ++s)
            for (int d = 0; d <= 9 && s + d < ways.size(); ++d)
                next[s + d] += ways[s];
        ways = next;
    }
    return ways[sum];
}

qint64 Lu012Cover(const QString &pattern)
{
    // residue 0 holds four digits (0 3 6 9), residues 1 and 2 three each
    int zeros = 0;
    for (QChar c : pattern) {
        if (c != u'0' && c != u'1' && c != u'2')
            return 0;
        zeros += c == u'0';
    }
    // "012" covers 4 × 3 × 3 = 36 numbers.
    return Power(4, zeros) * Power(3, static_cast<int>(pattern.size()) - zeros);
}

qint64 PatternCover(int width)
{
    return Power(5, width);
}

qint64 FiveStarPatternKillCount(Attribute a, const QString &chosenText)
{
    if (a == Attribute::Lu012) {
        qint64 n = 0;
        // Looks for each pattern anywhere in the text, so a pattern counts once however often it
        // occurs. The two-letter attributes below count comma items instead, repeats included.
        for (const QString &p : AllValues(Attribute::Lu012, 5))
            if (chosenText.contains(p))
                n += Lu012Cover(p);
        return n;
    }
    // Splitting an empty text yields one empty item, which would count as 3125.
    if (chosenText.isEmpty())
        return 0;
    return chosenText.split(u',').size() * PatternCover(5);
}

qint64 SumKillCount(const QList<int> &sums, int width)
{
    qint64 n = 0;
    // A sum outside 0 to 9 × width adds 0, and a sum listed twice is added twice.
    for (int s : sums)
        n += SumCover(s, width);
    return n;
}

qint64 EnumeratedKillCount(Attribute a, int width, const QStringList &chosen)
{
    if (chosen.isEmpty())
        return 0;
    // As a set, repeated choices make no difference: each number is counted at most once.
    const QSet<QString> values(chosen.begin(), chosen.end());
    qint64 n = 0;
    const int top = ModFunction::PowerOfTen(width);
    // Padding to the full width matters because the value depends on every digit: 7 at width 3 is
    // tested as 007.
    for (int v = 0; v < top; ++v)
        n += values.contains(ValueOf(a, QStringLiteral("%1").arg(v, width, 10, QChar(u'0'))));
    return n;
}

QString KillCountText(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    // Inserts from the right so that earlier commas don't shift later places: 1234567 becomes
    // 1234,567 and then 1,234,567. The sign is added afterwards so that it isn't grouped as a
    // digit.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return QStringLiteral("可杀 ") + (n < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" 注");
}

bool InCommaList(const QString &commaText, const QString &value)
{
    QString bracketed = commaText;
    // "12,3" becomes "[12][3]", so looking for "1" fails where a plain search would hit the 12.
    bracketed.replace(u',', QStringLiteral("]["));
    const QString list = u'[' + bracketed + u']';
    return list.contains(QString(u'[' + value + u']'));
}

QStringList CommaItems(const QString &commaText)
{
    // split would return one empty item for an empty text.
    return commaText.isEmpty() ? QStringList() : commaText.split(u',');
}

QString JoinPick(const QStringList &items)
{
    return items.join(u',');
}

QString ChosenText(const QStringList &rowPatterns, const QList<bool> &chosen)
{
    QStringList items;
    QSet<QString> seen;
    for (int i = 0; i < rowPatterns.size() && i < chosen.size(); ++i)
        if (chosen[i] && !seen.contains(rowPatterns[i])) {
            seen.insert(rowPatterns[i]);
            items << rowPatterns[i];
        }
    return JoinPick(items);
}

QString ParenthesisForm(const QString &bracketForm)
{
    QString s = bracketForm;
    // The inner "][" must go first; once the single brackets are replaced, no separator is left to
    // find.
    s.replace(QStringLiteral("]["), QStringLiteral(","));
    s.replace(u'[', u'(');
    s.replace(u']', u')');
    return s;
}

QList<int> SignatureValues(const QString &signature)
{
    QList<int> out;
    QString digits;
    // Ends the current run of digits. An empty run, as between two separators, fails the
    // conversion and adds nothing.
    const auto flush = [&] {
        bool ok = false;
        const int v = digits.toInt(&ok);
        if (ok)
            out << v;
        digits.clear();
    };
    for (QChar c : signature) {
        if (c.isDigit())
            digits += c;
        else
            flush();
    }
    // Catches a number that ends the text, with no closing bracket after it.
    flush();
    return out;
}

SignaturePick PickSignatures(const QStringList &signatures, const QList<int> &ids, int wanted)
{
    // Bounded by the shorter list, so signature i and id i always belong to the same draw.
    const int n = std::clamp(wanted, 0, static_cast<int>(std::min(signatures.size(), ids.size())));
    SignaturePick pick;
    pick.count = static_cast<std::int16_t>(n);
    QStringList idTexts;
    for (int i = 0; i < n; ++i)
        idTexts << QString::number(ids[i]);
    pick.signatures = signatures.mid(0, n).join(u'|');
    pick.ids = idTexts.join(u',');
    return pick;
}

bool HasShape5(int button, std::uint8_t shapes, const QString &zuXuan)
{
    if (button < 0 || button >= static_cast<int>(kShape5Buttons.size()))
        return false;
    // Buttons 0 to 7 read their own bit of shapes; the later ones compare the stored 组选 with the
    // caption, so the text must match exactly.
    if (button < kShape5FlagButtons)
        return (shapes >> button) & 1u;
    return zuXuan == QString::fromUtf8(kShape5Buttons[static_cast<std::size_t>(button)]);
}

QList<bool> PressedShapes5(const QString &field)
{
    QList<bool> pressed;
    // Gives one entry per button. Items that match no caption are ignored, so they are lost when
    // ShapesText5 writes the field again.
    for (const char *caption : kShape5Buttons)
        pressed << InCommaList(field, QString::fromUtf8(caption));
    return pressed;
}

QString ShapesText5(const QList<bool> &pressed)
{
    QStringList items;
    for (int i = 0; i < pressed.size() && i < static_cast<int>(kShape5Buttons.size()); ++i)
        if (pressed[i])
            items << QString::fromUtf8(kShape5Buttons[static_cast<std::size_t>(i)]);
    return JoinPick(items);
}

}  // namespace PickerRules
