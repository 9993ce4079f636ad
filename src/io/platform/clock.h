#pragma once
// "Now" for everything that depends on the time of day. Tests fix it; the update
// check shifts it to the service's clock instead of setting the computer's clock.

#include <QDateTime>

class Clock
{
public:
    QDateTime Now() const;
    void SetOffsetMs(qint64 ms) { m_offsetMs = ms; }
    qint64 OffsetMs() const { return m_offsetMs; }
    void SetFixed(const QDateTime &now) { m_fixed = now; }
    void ClearFixed() { m_fixed = QDateTime(); }

private:
    qint64 m_offsetMs = 0;
    QDateTime m_fixed;
};
