#pragma once
// Windows that open in the middle of their screen.

#include <QScreen>
#include <QWidget>

inline void CentreOnScreen(QWidget *w)
{
    if (const QScreen *s = w->screen()) {
        QRect frame = w->frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        w->move(frame.topLeft());
    }
}
