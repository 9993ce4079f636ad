#pragma once
// Runs the built cuisun-cli as a user would: arguments, standard input, exit code.

#include "support/process_start.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct Run {
    int status = -1;  // -1 when the process crashed or did not finish
    QString out, err;
};

// In `folder`, so that a file is named short and the same on every platform.
inline Run cliIn(const QString &folder, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.setProgram(QStringLiteral(CUISUN_BIN_DIR "/cuisun-cli"));
    p.setArguments(args);
    StartProcess(p);
    p.write(input);
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(120000);
    const int status = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return {status, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline Run cli(const QStringList &args, const QByteArray &input = {})
{
    return cliIn({}, args, input);
}
