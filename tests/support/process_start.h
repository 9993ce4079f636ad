#pragma once
// Starts a test's child process, again when it did not start at all.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

// Wine under load now and then fails to create a process ("Internal error"); one that
// never started did nothing, so it is started again.
inline bool StartProcess(QProcess &p, int ms = 30000)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        p.start();
        if (p.waitForStarted(ms))
            return true;
        if (p.error() != QProcess::FailedToStart)
            return false;
        QThread::msleep(200);
    }
    return false;
}

inline bool StartProcess(QProcess &p, const QString &program, const QStringList &args, int ms = 30000)
{
    p.setProgram(program);
    p.setArguments(args);
    return StartProcess(p, ms);
}
