/*
 * Draws the two marks anew at each call. Both go through roundMark, which paints the disc and then
 * lets the caller's lambda draw on the same painter, in pixel coordinates that suit a 16-pixel
 * square.
 */
#include "gui/widgets/mark_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMarkSize = MarkPictures::kSize;

// A filled disc of the mark's size; sign then draws the white sign on it.
template <typename Sign>
QPixmap roundMark(const QColor &fill, Sign sign)
{
    QPixmap pm(kMarkSize, kMarkSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Runs from 0.5 to 15.5, leaving the smoothed edge room inside the pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, kMarkSize - 1, kMarkSize - 1));
    // The painter still has no pen and the disc's brush, so a sign must set its own pen.
    sign(p);
    return pm;
}

}  // namespace

namespace MarkPictures {

QPixmap Dui()
{
    return roundMark(QColor(0, 150, 60), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(4, 8.5);
        tick.lineTo(7, 11.5);
        tick.lineTo(12, 5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    });
}

QPixmap Err()
{
    return roundMark(QColor(220, 30, 30), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
}

}  // namespace MarkPictures
