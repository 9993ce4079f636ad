/*
 * Builds wider numbers by letting each box of narrower numbers vote for the results that agree
 * with it at the box's positions. PingJie pairs box b with the b-th choice from boxPositions,
 * spreads each distinct item over all digits at the free positions, and counts the votes; a number
 * is kept when every filled box voted for it. BoxLabels walks the same list, so labels, texts and
 * position choices share one index. PingJieFanJi checks the result text and returns its
 * complement. Both report failure through ok and message, leaving text empty and count 0.
 */
#include "core/tools/splice.h"

#include "core/model/base_set_text.h"
#include "core/model/string_bulider.h"
#include "core/tools/set_items.h"

#include <cstdint>
#include <vector>

namespace {

constexpr char16_t kPositionNames[] = u"万千百十个";

bool validMode(int mode)
{
    return mode >= 0 && mode < ModPingJie::kModeCount;
}

// Every choice of `s` of the positions 0..r-1, in lexicographic order.
std::vector<std::vector<int>> boxPositions(int s, int r)
{
    std::vector<std::vector<int>> out;
    std::vector<int> pick(static_cast<std::size_t>(s));
    for (int i = 0; i < s; ++i)
        pick[static_cast<std::size_t>(i)] = i;
    for (;;) {
        out.push_back(pick);
        int i = s - 1;
        // For s = 2, r = 3 the picks are {0,1}, {0,2}, {1,2}. Each step raises the rightmost index
        // still below its limit r - s + i and restarts those after it directly behind; no such
        // index means the last pick is already out.
        while (i >= 0 && pick[static_cast<std::size_t>(i)] == r - s + i)
            --i;
        if (i < 0)
            return out;
        ++pick[static_cast<std::size_t>(i)];
        for (int k = i + 1; k < s; ++k)
            pick[static_cast<std::size_t>(k)] = pick[static_cast<std::size_t>(k - 1)] + 1;
    }
}

QString badItemMessage(const QString &where, QStringView item, int width)
{
    // Long junk would make the message box unreadable.
    const QString shown = item.size() > 20 ? item.left(20).toString() + QStringLiteral("…") : item.toString();
    return QStringLiteral("%1中的“%2”不是%3位数字的号码。").arg(where, shown).arg(width);
}

}  // namespace

namespace ModPingJie {

QString ModeCaption(int mode)
{
    return validMode(mode) ? QString::fromUtf8(kModes[static_cast<std::size_t>(mode)].caption) : QString();
}

int ModeIndex(const QString &caption)
{
    for (int m = 0; m < kModeCount; ++m)
        if (ModeCaption(m) == caption)
            return m;
    return -1;
}

QStringList BoxLabels(int mode)
{
    QStringList labels;
    if (!validMode(mode))
        return labels;
    const PingJieMode &m = kModes[static_cast<std::size_t>(mode)];
    const int firstName = 5 - m.r;  // result positions are the rightmost R of 万千百十个
    for (const auto &pick : boxPositions(m.s, m.r)) {
        // For R = 3 firstName is 2, so pick {0,2} gives "百*个".
        QString label(m.r, u'*');
        for (int p : pick)
            label[p] = QChar(kPositionNames[firstName + p]);
        labels << label;
    }
    return labels;
}

PingJieResult PingJie(int mode, const QStringList &boxTexts)
{
    PingJieResult res;
    if (!validMode(mode)) {
        res.message = QStringLiteral("未知的拼接方式。");
        return res;
    }
    const PingJieMode &m = kModes[static_cast<std::size_t>(mode)];
    const int f = m.r - m.s;
    const int total = ModFunction::PowerOfTen(m.r);
    const int fills = ModFunction::PowerOfTen(f);
    const auto picks = boxPositions(m.s, m.r);
    const QStringList labels = BoxLabels(mode);

    // Each wider number is reached at most once per box, so a counter never
    // exceeds the number of boxes.
    std::vector<std::int16_t> counter(static_cast<std::size_t>(total), 0);
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(ModFunction::PowerOfTen(m.s)));
    std::vector<int> fillOffset(static_cast<std::size_t>(fills));
    std::vector<int> itemPlace(static_cast<std::size_t>(m.s));
    std::vector<int> items;
    int j = 0;

    for (std::size_t b = 0; b < picks.size(); ++b) {
        const QString text = b < static_cast<std::size_t>(boxTexts.size()) ? boxTexts[static_cast<qsizetype>(b)] : QString();
        // A blank box is no condition at all: it does not raise j, so numbers need no vote from
        // it.
        if (ModSetItems::IsBlankText(text))
            continue;
        ++j;

        // Distinct items of the box; any malformed item stops the run before
        // anything is counted.
        std::fill(seen.begin(), seen.end(), 0);
        items.clear();
        QString bad;
        ModSetItems::ForEachItem(text, [&](QStringView item) {
            // ItemValue also accepts shorter items, so the length is tested first; otherwise "7"
            // in a two-digit box would pass as 07.
            const int v = item.size() == m.s ? ModSetItems::ItemValue(item, m.s) : -1;
            if (v < 0) {
                bad = badItemMessage(QStringLiteral("“%1”").arg(labels[static_cast<qsizetype>(b)]), item, m.s);
                return false;
            }
            // A repeated item would vote twice and could make up for a box that has no matching
            // item, so only its first appearance counts.
            if (!seen[static_cast<std::size_t>(v)]) {
                seen[static_cast<std::size_t>(v)] = 1;
                items.push_back(v);
            }
            return true;
        });
        if (!bad.isEmpty()) {
            res.message = bad;
            return res;
        }

        // Place values of the item's digits and of the free positions, left to right.
        const auto &pick = picks[b];
        std::vector<int> freePlace;
        for (int p = 0, k = 0; p < m.r; ++p) {
            // With r = 3 and pick {0,2}, itemPlace becomes 100 and 1 and freePlace holds 10. Item
            // 47 then has base 407, and the offsets 0, 10 … 90 reach 407, 417 … 497.
            const int place = ModFunction::PowerOfTen(m.r - 1 - p);
            if (k < m.s && pick[static_cast<std::size_t>(k)] == p)
                itemPlace[static_cast<std::size_t>(k++)] = place;
            else
                freePlace.push_back(place);
        }
        // v runs through all digit groups for the f free positions; its digits are taken from the
        // right, hence k counts down.
        for (int v = 0; v < fills; ++v) {
            int off = 0, rest = v;
            for (int k = f - 1; k >= 0; --k) {
                off += (rest % 10) * freePlace[static_cast<std::size_t>(k)];
                rest /= 10;
            }
            fillOffset[static_cast<std::size_t>(v)] = off;
        }
        for (int item : items) {
            int base = 0, rest = item;
            for (int k = m.s - 1; k >= 0; --k) {
                base += (rest % 10) * itemPlace[static_cast<std::size_t>(k)];
                rest /= 10;
            }
            for (int off : fillOffset)
                ++counter[static_cast<std::size_t>(base + off)];
        }
    }

    std::vector<std::uint8_t> keep(static_cast<std::size_t>(total));
    int kept = 0;
    for (int v = 0; v < total; ++v) {
        // Equality with j means agreement in every filled box. When all boxes are blank, j is 0
        // and all 10^R numbers are kept.
        const bool k = counter[static_cast<std::size_t>(v)] == j;
        keep[static_cast<std::size_t>(v)] = k;
        kept += k;
    }
    res.ok = true;
    res.filled = j;
    res.count = kept;
    res.text = ModFunction::JoinFlagged(keep, m.r);
    return res;
}

PingJieResult PingJieFanJi(int mode, const QString &resultText)
{
    PingJieResult res;
    if (!validMode(mode)) {
        res.message = QStringLiteral("未知的拼接方式。");
        return res;
    }
    const int r = kModes[static_cast<std::size_t>(mode)].r;
    QString bad;
    // Five-digit results are complemented by value, so 123 stands for 00123; the narrower
    // results keep whole-width items, since there a short item is more likely a slip.
    const bool byValue = r == 5;
    ModSetItems::ForEachItem(resultText, [&](QStringView item) {
        // ItemValue refuses non-digits and more than r digits; the length test adds a refusal of
        // short items for r below 5.
        if ((!byValue && item.size() != r) || ModSetItems::ItemValue(item, r) < 0) {
            bad = badItemMessage(QStringLiteral("拼接结果"), item, r);
            return false;
        }
        return true;
    });
    if (!bad.isEmpty()) {
        res.message = bad;
        return res;
    }
    res.ok = true;
    res.text = ModFunction::FanJi(resultText, r);
    res.count = ModFunction::GetZhuShu(res.text, static_cast<std::int16_t>(r));
    return res;
}

}  // namespace ModPingJie
