#include "core/model/shown_value.h"

#include <QStringList>

namespace {

// Each character as a message shows it: escapes for control characters, a
// surrogate pair whole.
QStringList shownPieces(QStringView text)
{
    QStringList pieces;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\0':
            pieces << QStringLiteral("\\0");
            continue;
        case u'\t':
            pieces << QStringLiteral("\\t");
            continue;
        case u'\n':
            pieces << QStringLiteral("\\n");
            continue;
        case u'\r':
            pieces << QStringLiteral("\\r");
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F)
            pieces << QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
        else if (c >= 0x80 && c <= 0x9F)
            pieces << QStringLiteral("\\u") + QString::number(c, 16).toUpper().rightJustified(4, u'0');
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            pieces << text.sliced(i++, 2).toString();
        else
            pieces << QString(QChar(c));
    }
    return pieces;
}

}  // namespace

QString ShownValue(const QString &text, ShownElide elide)
{
    constexpr qsizetype kShown = 40;
    // Only the ends of a long value can be shown: the middle is never looked at.
    const bool long_ = text.size() > 2 * kShown;
    const QStringList head = shownPieces(long_ ? QStringView(text).left(kShown) : QStringView(text));
    const QStringList tail = long_ ? shownPieces(QStringView(text).right(kShown)) : head;
    if (!long_) {
        qsizetype total = 0;
        for (const QString &p : head)
            total += p.size();
        if (total <= kShown)
            return head.join(QString());
    }
    // Whole pieces from the front (and, for a path, from the back) up to the limit.
    const qsizetype frontBudget = elide == ShownElide::Middle ? kShown / 3 : kShown;
    QString front, back;
    qsizetype i = 0;
    while (i < head.size() && front.size() + head[i].size() <= frontBudget)
        front += head[i++];
    if (elide == ShownElide::Middle) {
        const qsizetype stop = long_ ? 0 : i;  // a short value's back never meets its front
        for (qsizetype j = tail.size() - 1; j >= stop && front.size() + back.size() + tail[j].size() <= kShown; --j)
            back.prepend(tail[j]);
    }
    return front + QStringLiteral("…") + back;
}
