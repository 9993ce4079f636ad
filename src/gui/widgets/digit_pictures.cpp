/*
 * Paints a digit ball once for each pair of digit and size, then serves it from a cache that lives
 * as long as the program. DigitOfName gives -1 for an unusable name, which Picture draws as a ball
 * without a digit.
 */
#include "gui/widgets/digit_pictures.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRadialGradient>

namespace DigitPictures {

QPixmap Picture(int digit, int size)
{
    static QHash<int, QPixmap> cache;
    // Digit 7 at size 40 gives 7040; keys stay distinct while sizes are below 1000.
    const int key = digit * 1000 + size;
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size * 0.35, size * 0.3, size * 0.7);
    g.setColorAt(0, QColor(255, 120, 110));
    g.setColorAt(1, QColor(200, 20, 20));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size * 3 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, digit >= 0 && digit <= 9 ? QString::number(digit) : QString());
    p.end();
    cache.insert(key, pm);
    return pm;
}

int DigitOfName(const QString &name)
{
    bool ok = false;
    // "7.gif" gives 7; "12.gif" parses but falls outside the range, so -1.
    const int d = QString(name).remove(QStringLiteral(".gif")).toInt(&ok);
    return ok && d >= 0 && d <= 9 ? d : -1;
}

}  // namespace DigitPictures
