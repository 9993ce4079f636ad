/*
 * Finds the numbers shared by several boxes, allowing for a chosen number of misses. JiaoJi first
 * collects the filled boxes and their common width, then counts for each possible number how many
 * boxes hold it, and finally keeps those whose miss count has its bit set in the tolerance mask.
 * ParseTolerance builds that mask from typed digits. Any refusal ends the run with a message and
 * no numbers.
 */
#include "core/tools/intersection.h"

#include "core/model/base_set_text.h"
#include "core/model/string_bulider.h"
#include "core/tools/set_items.h"

#include <vector>

namespace {

QString setName(int box)
{
    return QStringLiteral("大底%1").arg(box + 1);
}

}  // namespace

namespace ModJiaoJi {

// "02" sets bits 0 and 2, giving 5: numbers missing from no box or from exactly two are kept,
// those missing from one are not. Repeated digits change nothing, and empty text gives 0, which
// keeps nothing. After a false return the mask may hold the digits read so far.
bool ParseTolerance(const QString &digits, ToleranceMask &mask)
{
    mask = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'0' + kMaxTolerance)
            return false;
        mask |= ToleranceMask(1u << (u - u'0'));
    }
    return true;
}

int ItemCount(const QString &text)
{
    return ModSetItems::ItemCount(text);
}

JiaoJiResult JiaoJi(const QStringList &boxTexts, ToleranceMask tolerance)
{
    JiaoJiResult res;
    auto refuse = [&res](JiaoJiStatus status, const QString &title, const QString &message) {
        res.status = status;
        res.title = title;
        res.message = message;
        res.text.clear();
        res.count = 0;
        return res;
    };

    // Filled boxes and the width of their first items; only the first item of
    // each box is measured here, the rest are checked while counting.
    std::vector<int> filled;
    const int boxes = std::min<int>(static_cast<int>(boxTexts.size()), kMaxSets);
    for (int b = 0; b < boxes; ++b) {
        const QString &text = boxTexts[b];
        if (ModSetItems::IsBlankText(text))
            continue;
        qsizetype first = 0;
        ModSetItems::ForEachItem(text, [&first](QStringView item) {
            first = item.size();
            return false;
        });
        if (filled.empty())
            res.width = static_cast<int>(first);
        else if (first != res.width)
            return refuse(JiaoJiStatus::MixedWidths, QStringLiteral("错误"), QStringLiteral("只能用相同位数的号码进行交集。"));
        // Stores the box's original index, so a message names the right box even when blank ones
        // lie between.
        filled.push_back(b);
    }
    res.filled = static_cast<int>(filled.size());
    if (res.filled < 2)
        return refuse(JiaoJiStatus::TooFewSets, QStringLiteral("提示"), QStringLiteral("交集容错最少需要2个大底。"));
    if (res.width < 2 || res.width > 5)
        return refuse(JiaoJiStatus::BadWidth, QStringLiteral("错误"), QStringLiteral("只能对2到5位的号码进行交集。"));

    const int w = res.width;
    const int total = ModFunction::PowerOfTen(w);
    // counter[v] counts the boxes holding v; lastBox[v] keeps a repeat inside one
    // box from counting twice.
    std::vector<std::int32_t> counter(static_cast<std::size_t>(total), 0);
    // -1 matches no box. Indexes are held in 8 signed bits, so kMaxSets must not exceed 128.
    std::vector<std::int8_t> lastBox(static_cast<std::size_t>(total), -1);
    for (int b : filled) {
        QString bad;
        ModSetItems::ForEachItem(boxTexts[b], [&](QStringView item) {
            const int v = ModSetItems::ItemValue(item, w);
            if (v < 0) {
                const QString shown = item.size() > 20 ? item.left(20).toString() + QStringLiteral("…") : item.toString();
                bad = QStringLiteral("%1中的“%2”不是%3位以内的数字。").arg(setName(b), shown).arg(w);
                return false;
            }
            if (lastBox[static_cast<std::size_t>(v)] != b) {
                lastBox[static_cast<std::size_t>(v)] = static_cast<std::int8_t>(b);
                ++counter[static_cast<std::size_t>(v)];
            }
            return true;
        });
        // The return inside the lambda ends only the walk over the items, so the refusal has to be
        // made out here.
        if (!bad.isEmpty())
            return refuse(JiaoJiStatus::BadItem, QStringLiteral("错误"), bad);
    }

    std::vector<std::uint8_t> keep(static_cast<std::size_t>(total));
    int kept = 0;
    for (int v = 0; v < total; ++v) {
        // With four filled boxes, a number found in three has miss 1 and needs bit 1. Bit 4 would
        // then keep the numbers found in no box at all. Counting each box once keeps miss from
        // going negative, which the shift below relies on.
        const int miss = res.filled - counter[static_cast<std::size_t>(v)];
        const bool k = (tolerance >> miss) & 1u;
        keep[static_cast<std::size_t>(v)] = k;
        kept += k;
    }
    res.count = kept;
    res.text = ModFunction::JoinFlagged(keep, w);
    return res;
}

}  // namespace ModJiaoJi
