#pragma once
// One-instance windows open again where they stand.

#include <QWidget>

// Shows the window restored from a minimised state, on top and active.
inline void BringToFront(QWidget *w)
{
    w->show();
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}
