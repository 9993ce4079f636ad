#pragma once
// Turns a request to stop from outside into a queued Qt signal, so that the program quits
// through its usual path (closing the main window) instead of dying mid-write: SIGTERM,
// SIGINT and SIGHUP on Linux; on Windows a console's Ctrl+C or close and the end of the
// session (logoff, shutdown). Should the event loop not get to it, a watchdog ends the
// program 0.9 s after the request. One file per platform.

#include <QObject>
#include <memory>

class QAbstractNativeEventFilter;
class QSocketNotifier;

class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void received(int signal);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
    std::unique_ptr<QAbstractNativeEventFilter> m_sessionEnd;  // Windows: the end of the session
};
