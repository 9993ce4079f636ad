#include "demo_launcher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>

namespace {

// Beside the program in a build folder (and in a Windows or macOS program folder);
// an installation keeps it with the other helper programs, at a path relative to
// the program's folder that the build sets (../libexec/cuisun on Debian).
QString findService(const QString &programDir)
{
    QStringList dirs{programDir};
#if defined(CUISUN_HELPER_DIR_FROM_BIN)
    dirs << QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(CUISUN_HELPER_DIR_FROM_BIN)));
#endif
    for (const QString &dir : dirs) {
        const QString path = QStandardPaths::findExecutable(QStringLiteral("cuisun-demo-service"), {dir});
        if (!path.isEmpty())
            return path;
    }
    return {};
}

}  // namespace

DemoLauncher::~DemoLauncher() = default;

std::optional<ServiceAddresses> DemoLauncher::Start(const QString &programDir, int timeoutMs)
{
    const QString service = findService(programDir);
    if (service.isEmpty())
        return std::nullopt;
    m_child = std::make_unique<TiedChild>();
    QProcess *process = &m_child->Process();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    if (!m_child->Start(service, {QStringLiteral("--port"), QStringLiteral("0")}, timeoutMs))
        return std::nullopt;
    QString lines;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!process->canReadLine() && !process->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        while (process->canReadLine()) {
            const QString line = QString::fromUtf8(process->readLine()).trimmed();
            if (line == u"ready") {
                const ServiceAddresses a = ServiceAddresses::FromLines(lines);
                if (a.main.isEmpty())
                    return std::nullopt;
                return a;
            }
            lines += line + u'\n';
        }
    }
    return std::nullopt;
}
