// The desktop program and its demo service end together, however the program is told to
// stop, and the service itself answers a stop signal at once.

#include "support/demo_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <tlhelp32.h>
#else
#include <csignal>
#endif

namespace {

// CUISUN_BIN_DIR is joined in as a string literal, so the directory of the programs under test is
// fixed when the test is compiled.
const QString kBin = QStringLiteral(CUISUN_BIN_DIR);

#if defined(Q_OS_WIN)
// A kill that no code of the program sees: TerminateProcess.
constexpr int kKill = -1;

// Children of `parent` whose program is `name`.exe, from the system's process list.
QList<qint64> ChildrenNamed(qint64 parent, const QByteArray &name)
{
    QList<qint64> found;
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // An empty list is what the polling caller takes as "not yet", so a failed snapshot just leads
    // to another try.
    if (snap == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W e{};
    // Process32FirstW fails unless the structure's size is filled in first.
    e.dwSize = sizeof e;
    const QString exe = QString::fromLatin1(name) + QStringLiteral(".exe");
    for (BOOL more = ::Process32FirstW(snap, &e); more; more = ::Process32NextW(snap, &e))
        if (qint64(e.th32ParentProcessID) == parent && QString::fromWCharArray(e.szExeFile).compare(exe, Qt::CaseInsensitive) == 0)
            found << qint64(e.th32ProcessID);
    ::CloseHandle(snap);
    return found;
}

// A process that can no longer be opened counts as gone.
bool IsGone(qint64 pid)
{
    // SYNCHRONIZE is the one right that waiting on the handle needs.
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return true;
    // A process handle is signalled once its process has ended; the zero time-out makes this a
    // look, not a wait.
    const bool ended = ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    ::CloseHandle(h);
    return ended;
}

// The signal number is ignored here, as the one row on this platform is the kill.
void Stop(QProcess &program, int)
{
    program.kill();  // TerminateProcess
}
#else
constexpr int kKill = SIGKILL;

// Children of `parent` whose command name is `name`, read from /proc.
QList<qint64> ChildrenNamed(qint64 parent, const QByteArray &name)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        // /proc also holds directories that are no processes, such as "sys"; the ones whose name
        // is no number are passed over.
        bool numeric = false;
        const qint64 pid = e.toLongLong(&numeric);
        if (!numeric)
            continue;
        // A process may end between the listing and this open, so a failure skips it and is no
        // error.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name stands in parentheses and may itself hold spaces or ")", so it runs
        // from the first "(" to the last ")".
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        // After ") " come the state and then the parent's id: "812 (cuisun-demo-ser) S 790 ..."
        // gives rest[0] "S" and rest[1] "790".
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        // The kernel keeps 15 characters of a command name, so "cuisun-demo-service" has to be
        // compared as "cuisun-demo-ser".
        if (line.mid(open + 1, close - open - 1) == name.left(15) && rest.size() > 1 && rest[1].toLongLong() == parent)
            found << pid;
    }
    return found;
}

// An ended process keeps its /proc entry until its parent collects it, so a missing file alone
// would not settle the question.
bool IsGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";  // a zombie has ended
}

void Stop(QProcess &program, int sig)
{
    ::kill(static_cast<pid_t>(program.processId()), sig);
}
#endif

}  // namespace

// The programs run as real processes and are judged from outside, by the process list, exit codes,
// output and the time they take. Each case starts its own, so none depends on another having run.
class TestProcessLifetime : public QObject
{
    Q_OBJECT
private slots:
    void programAndServiceEndTogether_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<bool>("clean");
#if !defined(Q_OS_WIN)
        QTest::newRow("SIGTERM") << int(SIGTERM) << true;
        QTest::newRow("SIGINT") << int(SIGINT) << true;
        QTest::newRow("SIGHUP") << int(SIGHUP) << true;
#endif
        // After a kill no code of the program can run, so its exit status is not checked, only
        // that the service goes too.
        QTest::newRow("killed") << kKill << false;
    }
    void programAndServiceEndTogether()
    {
        QFETCH(int, sig);
        QFETCH(bool, clean);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());  // no stored service settings
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());  // a lock of its own
        QProcess program;
        program.setProcessEnvironment(env);
        QVERIFY(StartProcess(program, kBin + QStringLiteral("/cuisun"),
                             {QStringLiteral("--data-dir"), home.filePath(QStringLiteral("data"))}));

        QList<qint64> service;
        // The assignment inside the condition keeps the list of the poll that succeeded. The id
        // has to be taken while the program lives: the search goes by parent, and on Unix an
        // orphan gets a new one.
        QTRY_VERIFY_WITH_TIMEOUT(!(service = ChildrenNamed(program.processId(), "cuisun-demo-service")).isEmpty(), 20000);
        QThread::msleep(500);  // let start-up get under way
        Stop(program, sig);

        QVERIFY(program.waitForFinished(15000));
        if (clean) {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
        }
        // The service may end a little after the program, so this polls for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(IsGone(service.first()), 10000);
    }

    // Closing the window that is up while a request waits ends the process at once:
    // nothing keeps asking once the event loop has ended.
    void closingWhileWaitingEndsAtOnce_data()
    {
        // "state" goes to the child as an argument; "path" and "fault" set up which of the
        // service's replies is slow.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::newRow("start-up sync") << "start-up" << "/GetJHutf.asp" << "delay:8000";
        QTest::newRow("first list load") << "list" << "/GetJHutf.asp" << "delay:2500";
        QTest::newRow("minute lottery") << "minute" << "/GetJiangHao128.Asp" << "delay:700";
    }
    void closingWhileWaitingEndsAtOnce()
    {
        QFETCH(QString, state);
        QFETCH(QString, path);
        QFETCH(QString, fault);
        DemoProcess demo(kBin);
        QVERIFY(demo.IsReady());
        QVERIFY(demo.Fault(path, fault));
        const ServiceAddresses &a = demo.Addresses();
        // One "name address" pair to a line, passed to the child as a single argument.
        const QString lines = "main " + a.main + "\nplan2 " + a.plan2 + "\ndraw " + a.draw + "\ntrend " + a.trend
                              + "\nhanoi " + a.hanoi + "\naward " + a.award + "\n";
        QTemporaryDir dir;
        QProcess child;
        QVERIFY(StartProcess(child, kBin + QStringLiteral("/shell_quit_child"), {dir.path(), lines, state}));
        const QByteArray out = ReadUntil(child, "closing\n", 30000);
        QVERIFY2(out.contains("closing\n"), out.constData());
        // The clock starts once "closing" has been read, so the child's start-up is not counted.
        QElapsedTimer closing;
        closing.start();
        // It may have ended already, before the line was read.
        const bool ended = child.state() == QProcess::NotRunning || child.waitForFinished(5000);
        // The time is taken before the kill below, which must come before the checks: a failed
        // check leaves the function at once.
        const qint64 took = closing.elapsed();
        if (!ended)
            child.kill();
        // The wait above allows 5000 ms, more than the 1000 ms limit, so a slow end is reported
        // with its time.
        QVERIFY2(ended && took < 1000, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    void serviceEndsOnStopSignals_data()
    {
        QTest::addColumn<int>("sig");
#if defined(Q_OS_WIN)
        // The row's value is never read, as the test skips itself before fetching it.
        QTest::newRow("none") << 0;
#else
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
#endif
    }
    void serviceEndsOnStopSignals()
    {
#if defined(Q_OS_WIN)
        QSKIP("Windows has no stop signals; the program ends its service itself");
#else
        QFETCH(int, sig);
        DemoProcess demo(kBin);
        QVERIFY(demo.IsReady());
        ::kill(static_cast<pid_t>(demo.ProcessId()), sig);
        QVERIFY(demo.WaitForEnd(10000));
#endif
    }

    // A port past 65535 would wrap round to another: refused, and nothing listens.
    void servicePortOutOfRange_data()
    {
        // Cut to 16 bits, 99999 would become 34463, -1 would become 65535 and 65536 would become
        // 0.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("port 99999") << QStringList{"--port", "99999"};
        QTest::newRow("port -1") << QStringList{"--port", "-1"};
        QTest::newRow("draw port 65536") << QStringList{"--draw-port", "65536"};
    }
    void servicePortOutOfRange()
    {
        QFETCH(QStringList, args);
        QProcess service;
        QVERIFY(StartProcess(service, kBin + QStringLiteral("/cuisun-demo-service"), args));
        QVERIFY(service.waitForFinished(20000));
        // The service has to end by itself with code 2 and name the accepted range on its error
        // output.
        QCOMPARE(service.exitCode(), 2);
        const QString err = QString::fromUtf8(service.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("takes a port from 1 to 65535")), qPrintable(err));
        // The word "ready" must not reach standard output either, so the refusal comes before any
        // such announcement.
        QVERIFY(!QString::fromUtf8(service.readAllStandardOutput()).contains(QStringLiteral("ready")));
    }
};

// The windows belong to the child processes, so this test needs only a core application and no
// display.
QTEST_GUILESS_MAIN(TestProcessLifetime)
#include "test_process_lifetime.moc"
