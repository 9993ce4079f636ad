#pragma once
// Buttons with short captions ("清", "0", "粘贴") take the room their caption needs,
// not the style's least width (80 pixels in Fusion), so that rows of them fit
// small screens.

#include <QAbstractButton>
#include <QFontMetrics>
#include <algorithm>

// The padding of one line height also holds the caption drawn bold.
inline void NarrowToCaption(QAbstractButton *b)
{
    const QFontMetrics fm(b->font());
    const int wanted = std::max(fm.horizontalAdvance(b->text()) + fm.height(), fm.height() * 3 / 2);
    if (wanted < b->sizeHint().width())
        b->setFixedWidth(wanted);
}
