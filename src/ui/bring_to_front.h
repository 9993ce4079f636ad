#pragma once
// One-instance windows open again where they stand.

#include "ui/screen_fit.h"

#include <QPointer>
#include <QWidget>

// Shows the window restored from a minimised state, on top and active; the first
// showing fits it to its screen.
inline void BringToFront(QWidget *w)
{
    ScreenFit::Fit(w);
    w->show();
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}

// Opens the one window `slot` holds, made by `make` when there is none, without
// blocking; the window is discarded on close and the next open starts afresh.
template <typename W, typename Make>
W *OpenOnce(QPointer<W> &slot, Make make)
{
    if (!slot) {
        slot = make();
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    BringToFront(slot);
    return slot;
}
