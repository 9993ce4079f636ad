#pragma once

#include <QColor>
#include <QFrame>

// A thin frame drawn just outside a multi-line field: blue while the field has
// the focus, grey otherwise.
class FocusFrame : public QFrame
{
    Q_OBJECT

public:
    FocusFrame(QWidget *field, QWidget *parent = nullptr);

    static QColor FocusedColor() { return QColor(0, 120, 215); }
    static QColor UnfocusedColor() { return QColor(160, 160, 160); }
    QColor color() const { return m_focused ? FocusedColor() : UnfocusedColor(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_field;
    bool m_focused = false;
};
