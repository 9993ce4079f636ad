#include "tied_child.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

struct TiedChild::Tie {
};

TiedChild::TiedChild() = default;

TiedChild::~TiedChild()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(2000))
            m_process.kill();
    }
}

bool TiedChild::Start(const QString &program, const QStringList &arguments, int timeoutMs)
{
    // The child must not outlive us, however we end (even by SIGKILL), and must not
    // inherit a signal mask that would make it deaf to SIGTERM.
    const pid_t parent = ::getpid();
    m_process.setChildProcessModifier([parent] {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);  // the parent died before the line above took effect
    });
    m_process.start(program, arguments);
    return m_process.waitForStarted(timeoutMs);
}
