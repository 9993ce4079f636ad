/*
 * Turns five on/off positions into a selection, a text of the digits 1 to 5 in rising order, and
 * uses such a text to pick characters from draws or to name the positions. The functions that take
 * a selection skip positions out of range and don't check its order.
 */
#include "core/model/positions.h"

namespace ModWeiShu {

QString Selection(const std::array<bool, 5> &on)
{
    QString s;
    for (int i = 0; i < 5; ++i)
        if (on[static_cast<std::size_t>(i)])
            s.append(QChar(static_cast<char16_t>(u'1' + i)));
    return s;
}

QString Selection(const std::bitset<5> &on)
{
    std::array<bool, 5> a{};
    for (std::size_t i = 0; i < 5; ++i)
        a[i] = on.test(i);
    return Selection(a);
}

bool IsSelection(QStringView selection)
{
    char16_t last = u'0';
    for (QChar c : selection) {
        // Demanding a strict rise from '0' rejects repeats, disorder and '0' itself; an empty
        // selection passes.
        if (c.unicode() <= last || c.unicode() > u'5')
            return false;
        last = c.unicode();
    }
    return true;
}

QString TongJiHao(QStringView kaiJiangHao, QStringView selection)
{
    QString out;
    out.reserve(selection.size());
    for (QChar p : selection) {
        const qsizetype i = p.unicode() - u'1';
        // Selection "135" on 80246 gives "826"; positions past the end of a shorter draw are left
        // out.
        if (i >= 0 && i < kaiJiangHao.size())
            out.append(kaiJiangHao.at(i));
    }
    return out;
}

QStringList TongJiHaos(const QStringList &kaiJiangHaos, QStringView selection)
{
    QStringList out;
    out.reserve(kaiJiangHaos.size());
    for (const QString &h : kaiJiangHaos)
        out << TongJiHao(h, selection);
    return out;
}

QString PositionNames(QStringView selection)
{
    QString out;
    for (QChar p : selection) {
        const qsizetype i = p.unicode() - u'1';
        if (i >= 0 && i < 5)
            out += QString::fromUtf8(kPositionNames[static_cast<std::size_t>(i)]);
    }
    return out;
}

}  // namespace ModWeiShu
