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
    return DayOfDigits(id.left(6)).isValid();
}

QDate DayOfDigits(QStringView d)
{
    if (d.size() != 6 || !IsNumeric(d))
        return {};
    const auto two = [&d](int at) { return (d[at].unicode() - u'0') * 10 + (d[at + 1].unicode() - u'0'); };
    return QDate(2000 + two(0), two(2), two(4));  // QDate is invalid for a day that does not exist
}

}  // namespace DrawNumbers
