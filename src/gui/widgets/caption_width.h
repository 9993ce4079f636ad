#pragma once
// Buttons with short captions ("清", "0", "粘贴") take the room their caption needs,
// not the style's least width (80 pixels in Fusion), so that rows of them fit
// small screens.

#include <QAbstractButton>
#include <QFontMetrics>
#include <algorithm>

// `boldCaption`: measured bold, for toggles whose caption turns bold when ticked.
inline void NarrowToCaption(QAbstractButton *b, bool boldCaption = false)
{
    QFont f = b->font();
    f.setBold(boldCaption || f.bold());
    const QFontMetrics fm(f);
    const int wanted = std::max(fm.horizontalAdvance(b->text()) + fm.height(), fm.height() * 3 / 2);
    if (wanted < b->sizeHint().width())
        b->setFixedWidth(wanted);
}
