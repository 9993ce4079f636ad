#pragma once
// Starts cuisun-demo-service on free loopback ports for a test or a benchmark and
// stops it again.

#include "core/draws/service_addresses.h"
#include "io/net/http_client.h"
#include "support/http_waits.h"
#include "support/process_start.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

// The standard output of a running process, line ends as "\n", up to a line it prints
// (or all of it, when the process ends or the time is up first).
inline QByteArray ReadUntil(QProcess &process, const QByteArray &line, int ms)
{
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (!out.contains(line) && t.elapsed() < ms && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        // Windows writes a text stream's line ends as CR LF.
        out += process.readAllStandardOutput().replace("\r", "");
    }
    return out;
}

class DemoProcess
{
public:
    explicit DemoProcess(const QString &binDir, const QStringList &extraArgs = {})
    {
        m_process.setProgram(binDir + QStringLiteral("/cuisun-demo-service"));
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArgs);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_LINUX
        // The service ends with its test even when the test crashes.
        m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
        if (!StartProcess(m_process, 10000))
            return;
        const QByteArray out = ReadUntil(m_process, "ready\n", 20000);
        if (out.contains("ready\n"))
            m_addresses = ServiceAddresses::FromLines(QString::fromUtf8(out));
    }
    ~DemoProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
#ifdef Q_OS_WIN
            m_process.kill();  // a console program has no window to be asked to close
#else
            m_process.terminate();
#endif
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }
    DemoProcess(const DemoProcess &) = delete;
    DemoProcess &operator=(const DemoProcess &) = delete;

    bool IsReady() const { return !m_addresses.main.isEmpty(); }
    qint64 ProcessId() const { return m_process.processId(); }
    bool WaitForEnd(int ms) { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms); }
    const ServiceAddresses &Addresses() const { return m_addresses; }

    // Control requests of the demo service.
    bool Fault(const QString &path, const QString &kind)
    {
        return control(u"/__control/fault?path=" + path + u"&kind=" + kind);
    }
    bool Reset() { return control(QStringLiteral("/__control/reset")); }
    // Moves the service's clock (China's wall time) to this moment.
    bool SetNow(const QDateTime &now)
    {
        return control(u"/__control/clock?now=" + now.toString(Qt::ISODate));
    }

private:
    bool control(const QString &pathAndQuery)
    {
        HttpClient client;
        const HttpReply r = TestSupport::Get(client, m_addresses.main + pathAndQuery);
        return r.ok && r.status == 200;
    }

    QProcess m_process;
    ServiceAddresses m_addresses;
};
