#pragma once
// A number box with a spinner whose arrows stay within limits while the box
// itself takes any typing: the window checks the text when it uses it.

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <algorithm>

class SpinField : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SpinField(int minimum, int maximum, int value, QWidget *parent = nullptr)
        : QAbstractSpinBox(parent), m_min(minimum), m_max(maximum)
    {
        setText(QString::number(value));
        setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
        connect(lineEdit(), &QLineEdit::textChanged, this, [this] { update(); });
    }

    QString text() const { return lineEdit()->text(); }
    void setText(const QString &text) { lineEdit()->setText(text); }
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    // New spinner limits; a number beyond them is pulled in, other text stays.
    void setLimits(int minimum, int maximum)
    {
        m_min = minimum;
        m_max = maximum;
        bool ok = false;
        const int v = text().toInt(&ok);
        if (ok && (v < m_min || v > m_max))
            setText(QString::number(std::clamp(v, m_min, m_max)));
    }

    void stepBy(int steps) override
    {
        bool ok = false;
        const int v = text().trimmed().toInt(&ok);
        setText(QString::number(std::clamp(ok ? v + steps : m_min, m_min, m_max)));
        emit stepped();
    }

    QValidator::State validate(QString &, int &) const override { return QValidator::Acceptable; }

signals:
    // The arrows (or the arrow keys, the wheel) changed the number; typing does not.
    void stepped();

protected:
    StepEnabled stepEnabled() const override
    {
        bool ok = false;
        const int v = text().trimmed().toInt(&ok);
        if (!ok)
            return StepUpEnabled | StepDownEnabled;
        StepEnabled e = StepNone;
        if (v < m_max)
            e |= StepUpEnabled;
        if (v > m_min)
            e |= StepDownEnabled;
        return e;
    }

private:
    int m_min;
    int m_max;
};
