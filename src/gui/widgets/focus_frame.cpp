/*
 * Colours a frame by its field's focus: the event filter records each change in m_focused and
 * requests a repaint, where color() reads it.
 */
#include "gui/widgets/focus_frame.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

FocusFrame::FocusFrame(QWidget *field, QWidget *parent) : QFrame(parent), m_field(field)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);  // the frame stands just outside the field
    l->addWidget(field);
    field->installEventFilter(this);
    // A field already focused sends no new FocusIn, so the starting state is read here.
    m_focused = field->hasFocus();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        update();
    }
    return QFrame::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
