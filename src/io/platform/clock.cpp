/*
 * Returns the fixed time if valid, else system time plus offset.
 */
#include "io/platform/clock.h"

QDateTime Clock::Now() const
{
    if (m_fixed.isValid())
        return m_fixed;
    return QDateTime::currentDateTime().addMSecs(m_offsetMs);
}
