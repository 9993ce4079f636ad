/*
 * Checks a draw against a window's output text and renews the joined lists of recent entries. The
 * draw's width and digits are tested before it is searched for or turned into signatures, so a
 * malformed draw gives a miss in CheckOutput and an untouched record in RenewRecentLists.
 */
#include "core/generation/kit/winning_check.h"

#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

namespace WinningCheck {

namespace {

bool isNumberOfWidth(const QString &s, int width)
{
    return s.size() == width && ModFunction::DigitsValue(s) >= 0;
}

QString renew(const QString &list, const QString &item, QChar separator)
{
    if (list.isEmpty())
        return item;
    // A non-empty list keeps its number of entries: renewing 1,2,3 with 4 gives 4,1,2. Without a
    // separator the single entry is itself the oldest, so the new item replaces it.
    const qsizetype last = list.lastIndexOf(separator);
    return last < 0 ? item : item + separator + list.left(last);
}

}  // namespace

Outcome CheckOutput(const QString &output, const QString &newJiangHao, int width)
{
    Outcome o;
    const qsizetype at = isNumberOfWidth(newJiangHao, width) ? output.indexOf(newJiangHao) : -1;
    if (at >= 0) {
        o.hit = true;
        o.start = at;
        o.length = width;
        o.text = QString::fromUtf16(kHit);
        o.rgb = kHitRgb;
    } else {
        o.text = QString::fromUtf16(kMiss);
    }
    return o;
}

QString TimeText(const QTime &time)
{
    return QString::fromUtf16(kTimeCaption) + time.toString(QStringLiteral("HH:mm:ss"));
}

QString RenewSignatureList(const QString &list, const QString &signature)
{
    return renew(list, signature, u'|');
}

QString RenewIdList(const QString &list, int id)
{
    return renew(list, QString::number(id), u',');
}

bool RenewRecentLists(TiaoJian3Xing &record, const QString &newJiangHao, int width)
{
    if (!isNumberOfWidth(newJiangHao, width))
        return false;
    record.RiMaHe = RenewSignatureList(record.RiMaHe, modXingTai::GetRiMaHe(newJiangHao));
    record.RiMaCha = RenewSignatureList(record.RiMaCha, modXingTai::GetRiMaCha(newJiangHao));
    return true;
}

}  // namespace WinningCheck
