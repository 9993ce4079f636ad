/*
 * Appends text while keeping its own byte counts, two per character; growth is decided from these
 * counts, not from the string's capacity.
 */
#include "core/model/string_bulider.h"

void StringBulider::grow(std::int64_t bytes)
{
    if (bytes <= m_capacity)
        return;
    m_buffer.reserve(static_cast<qsizetype>(bytes / 2));
    m_capacity = static_cast<std::int32_t>(bytes);
}

void StringBulider::Append(QStringView text)
{
    const std::int64_t n = text.size();
    if (n == 0)
        return;
    const std::int64_t need = m_used + 2 * n;
    // A first append of 10 characters needs 20 bytes and reserves (10 + 128) * 2 = 276.
    if (need >= m_capacity)
        grow((need / 2 + 128) * 2);
    m_buffer.append(text);
    m_used = static_cast<std::int32_t>(need);
}

void StringBulider::Capacity(std::int32_t chars)
{
    if (chars <= 0)
        return;
    grow(std::int64_t(chars) * 2);
}

QString StringBulider::ToString() const
{
    if (m_used <= 1)
        return {};
    return m_buffer;
}
