#pragma once
// A helper process that lives no longer than the program: it is ended when the program
// quits, and the system ends it when the program is killed (Linux: a parent-death signal;
// Windows: a job object that kills its processes when its last handle closes). One file
// per platform.

#include <QProcess>
#include <memory>

class TiedChild
{
public:
    TiedChild();
    ~TiedChild();  // ends the child
    TiedChild(const TiedChild &) = delete;
    TiedChild &operator=(const TiedChild &) = delete;

    bool Start(const QString &program, const QStringList &arguments, int timeoutMs);
    QProcess &Process() { return m_process; }

private:
    struct Tie;
    QProcess m_process;
    std::unique_ptr<Tie> m_tie;
};
