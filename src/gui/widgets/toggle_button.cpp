/*
 * Builds push buttons whose caption look follows their checked state, and rows of them addressed
 * by position. Every state change, by click or by setChecked, passes through Qt's toggled signal,
 * which restyles the button and is sent on by the row with the button's index. That index is the
 * caption's place in the list given to the constructor.
 */
#include "gui/widgets/toggle_button.h"

#include "gui/widgets/caption_width.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>

ToggleButton::ToggleButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setCheckable(true);
    connect(this, &QAbstractButton::toggled, this, &ToggleButton::applyLook);
    // toggled fires on changes alone, so a new button needs its unticked look applied once by
    // hand.
    applyLook(false);
}

void ToggleButton::applyLook(bool ticked)
{
    QFont f = font();
    f.setBold(ticked);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, ticked ? TickedColor() : UntickedColor());
    setPalette(p);
}

ToggleRow::ToggleRow(const QStringList &captions, bool exclusive, const QString &label, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!label.isEmpty())
        layout->addWidget(new QLabel(label, this));
    if (exclusive) {
        m_group = new QButtonGroup(this);
        m_group->setExclusive(true);
    }
    for (const QString &caption : captions) {
        auto *b = new ToggleButton(caption, this);
        // A row of "0".."8" is as narrow as its captions. The padding holds the
        // bold caption of a ticked toggle; measuring bold would load the bold face
        // of every caption for nothing.
        NarrowToCaption(b);
        const int index = static_cast<int>(m_buttons.size());
        m_buttons << b;
        if (m_group)
            m_group->addButton(b, index);
        layout->addWidget(b);
        connect(b, &QAbstractButton::toggled, this, [this, index](bool on) { emit toggled(index, on); });
    }
    layout->addStretch(1);
}

bool ToggleRow::isChecked(int index) const
{
    // button() gives null for an index out of range, which reads as unticked here and is ignored
    // in setChecked().
    const ToggleButton *b = button(index);
    return b && b->isChecked();
}

void ToggleRow::setChecked(int index, bool on)
{
    // In an exclusive row Qt refuses to untick the ticked button; ticking another unticks it, and
    // toggled fires for both.
    if (ToggleButton *b = button(index))
        b->setChecked(on);
}

QList<int> ToggleRow::checkedIndexes() const
{
    QList<int> out;
    for (int i = 0; i < size(); ++i)
        if (m_buttons[i]->isChecked())
            out << i;
    return out;
}

int ToggleRow::checkedIndex() const
{
    const QList<int> on = checkedIndexes();
    return on.isEmpty() ? -1 : on.first();
}
