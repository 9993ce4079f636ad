#include "demo_launcher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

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

DemoLauncher::~DemoLauncher()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(2000))
            m_process->kill();
    }
}

std::optional<ServiceAddresses> DemoLauncher::Start(const QString &programDir, int timeoutMs)
{
    const QString service = findService(programDir);
    if (service.isEmpty())
        return std::nullopt;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
#if defined(Q_OS_LINUX)
    // The service must not outlive us, however we end (even by SIGKILL), and must not
    // inherit a signal mask that would make it deaf to SIGTERM.
    const pid_t parent = ::getpid();
    m_process->setChildProcessModifier([parent] {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);  // the parent died before the line above took effect
    });
#endif
    m_process->start(service, {QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_process->waitForStarted(timeoutMs))
        return std::nullopt;
    QString lines;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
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
