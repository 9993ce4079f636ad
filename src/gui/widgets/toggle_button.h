#pragma once
// Toggles are push buttons whose caption shows their state: ticked in red and
// bold, unticked in black and regular.

#include <QPushButton>
#include <QWidget>

class QButtonGroup;
class QLabel;

class ToggleButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ToggleButton(const QString &caption, QWidget *parent = nullptr);

    static QColor TickedColor() { return QColor(255, 0, 0); }
    static QColor UntickedColor() { return QColor(0, 0, 0); }

private:
    void applyLook(bool ticked);
};

// A row of toggles, optionally behind a label ("容错："). In an exclusive row
// exactly one toggle is ticked once one has been (the mode buttons).
class ToggleRow : public QWidget
{
    Q_OBJECT

public:
    ToggleRow(const QStringList &captions, bool exclusive, const QString &label = {}, QWidget *parent = nullptr);

    int size() const { return static_cast<int>(m_buttons.size()); }
    ToggleButton *button(int index) const { return m_buttons.value(index); }
    bool isChecked(int index) const;
    void setChecked(int index, bool on);
    QList<int> checkedIndexes() const;
    // Index of the ticked toggle of an exclusive row, -1 when none.
    int checkedIndex() const;

signals:
    // A toggle changed state, by the user or by setChecked.
    void toggled(int index, bool on);

private:
    QList<ToggleButton *> m_buttons;
    QButtonGroup *m_group = nullptr;
};
