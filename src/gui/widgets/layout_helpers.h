#pragma once
// Small layout pieces the windows are built from.

#include "gui/widgets/base_set_field.h"
#include "gui/widgets/focus_frame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

// The widgets side by side in a row of their own, optionally pushed to the left.
inline QWidget *HBox(QWidget *parent, std::initializer_list<QWidget *> widgets, bool stretch = false)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    for (QWidget *x : widgets)
        l->addWidget(x);
    if (stretch)
        l->addStretch(1);
    return w;
}

// A widget shown now and then keeps its place while hidden, so nothing around it moves.
inline void KeepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// Puts a base-set field's text box inside a focus frame, where the box was.
inline FocusFrame *FrameField(BaseSetField *field)
{
    auto *fl = static_cast<QVBoxLayout *>(field->layout());
    fl->removeWidget(field->edit());
    auto *frame = new FocusFrame(field->edit(), field);
    fl->insertWidget(0, frame, 1);
    return frame;
}
