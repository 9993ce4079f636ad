/*
 * Checks draw numbers and period ids as text, by length, digits and calendar date.
 */
#include "core/model/draw_numbers.h"

#include <QDate>
#include <QString>

namespace DrawNumbers {

bool IsNumeric(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool IsDrawNumber(QStringView s)
{
    s = s.trimmed();
    return s.size() == 5 && IsNumeric(s);
}

bool IsPeriodId(QStringView id, int indexDigits)
{
    if (id.size() != 6 + indexDigits || !IsNumeric(id))
        return false;
    if (id.mid(6).toInt() < 1)
        return false;
    // The century is fixed at 20, so 240229 passes as 20240229 and 230229 fails.
    return QDate::fromString(u"20" + id.left(6).toString(), QStringLiteral("yyyyMMdd")).isValid();
}

}  // namespace DrawNumbers
