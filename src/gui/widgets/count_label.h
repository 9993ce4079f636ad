#pragma once
// The count label under a base set: "共 " + N + " 注".

#include <QLabel>

class CountLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CountLabel(QWidget *parent = nullptr) : QLabel(CountText(0), parent) {}

    static QString CountText(int n) { return QStringLiteral("共 ") + QString::number(n) + QStringLiteral(" 注"); }
    void setCount(int n)
    {
        m_count = n;
        setText(CountText(n));
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};
