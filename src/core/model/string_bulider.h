#pragma once
// Appendable text buffer for long number lists. Growth is exact and predictable:
// when an append would fill the buffer it grows to the needed length plus 128
// characters of slack; callers that know the final size reserve it with Capacity.
// ToString shares the buffer instead of copying it.

#include <QString>
#include <QStringView>
#include <cstdint>

class StringBulider
{
public:
    void Append(QStringView text);
    void Append(QChar c) { Append(QStringView(&c, 1)); }
    QString ToString() const;
    // Makes room for at least `chars` characters; never shrinks.
    void Capacity(std::int32_t chars);

    std::int32_t capacityBytes() const { return m_capacity; }
    std::int32_t usedBytes() const { return m_used; }

private:
    void grow(std::int64_t bytes);

    QString m_buffer;
    std::int32_t m_used = 0;      // bytes, always even
    std::int32_t m_capacity = 0;  // bytes
};
