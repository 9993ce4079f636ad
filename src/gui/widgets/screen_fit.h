#pragma once
// Windows fit the screen they open on: the area the desktop leaves free (without
// task bars and panels) less the frame the window manager draws around them.
// A window keeps its own size where that fits; otherwise it takes the room there
// is and, when its contents cannot shrink that far, the contents scroll.

#include <QMargins>
#include <QSize>

class QWidget;

namespace ScreenFit {

// The frame assumed around a window before it has one: a title bar and thin borders.
QMargins FrameAllowance();

// Room for a window's own area (inside its frame) on the screen it opens on.
QSize Room(const QWidget *window);

// Names the part of `window` that scrolls when the window has to be smaller than
// it wants to be; without one, everything inside the window scrolls.
void SetScrollBody(QWidget *window, QWidget *body);

// Fits and centres a window before its first showing; later showings leave it
// where the user put it.
void Fit(QWidget *window);

}  // namespace ScreenFit
