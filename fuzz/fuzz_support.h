#pragma once
// Shared bits of the fuzz targets: bytes to text, and a property check that aborts so
// that libFuzzer keeps the input that broke it.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                                              \
    do {                                                                                                              \
        if (!(cond)) {                                                                                                \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                         \
            std::abort();                                                                                             \
        }                                                                                                             \
    } while (0)

inline QByteArray FuzzBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

inline QString FuzzText(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(FuzzBytes(data, size));
}

// A draw number as stored: exactly five ASCII digits.
inline bool IsDrawNumber(const QString &s)
{
    if (s.size() != 5)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
