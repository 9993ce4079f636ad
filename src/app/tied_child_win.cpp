#include "tied_child.h"

#include <windows.h>

struct TiedChild::Tie {
    HANDLE job = nullptr;
    ~Tie()
    {
        if (job)
            ::CloseHandle(job);  // the system ends what is left in the job
    }
};

TiedChild::TiedChild()
    : m_tie(std::make_unique<Tie>())
{
    m_tie->job = ::CreateJobObjectW(nullptr, nullptr);
    if (!m_tie->job)
        return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(m_tie->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

TiedChild::~TiedChild()
{
    // A console program has no window to be asked to close: it is ended at once.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool TiedChild::Start(const QString &program, const QStringList &arguments, int timeoutMs)
{
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    if (m_tie->job) {
        HANDLE child = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(m_process.processId()));
        if (child) {
            ::AssignProcessToJobObject(m_tie->job, child);
            ::CloseHandle(child);
        }
    }
    return true;
}
