#pragma once
// A FIFO in the file system for the tests of streams and blocked reads. Windows keeps its
// pipes out of the file system, so there a test of a FIFO does not apply.

#include <QFile>
#include <QString>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#endif

inline bool MakeFifo(const QString &path)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(path);
    return false;
#else
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
}

inline constexpr bool kHaveFifos =
#if defined(Q_OS_WIN)
    false;
#else
    true;
#endif
