#pragma once
// One-instance windows open again where they stand.

#include "gui/widgets/screen_fit.h"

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

// What closing a one-instance window does with it.
enum class OnClose { Discard, Keep };

// Opens the one window `slot` holds, made by `make` when there is none, without
// blocking. Discarded on close, the next open starts afresh; kept, it opens again
// as it was left.
template <typename W, typename Make>
W *OpenOnce(QPointer<W> &slot, Make make, OnClose onClose = OnClose::Discard)
{
    if (!slot) {
        slot = make();
        if (onClose == OnClose::Discard)
            slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    BringToFront(slot);
    return slot;
}
