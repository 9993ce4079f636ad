#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a queued Qt signal, so that the program quits
// through its usual path (closing the main window) instead of dying mid-write. Should
// the event loop not get to it, a watchdog thread ends the program 0.9 s after the signal.

#include <QObject>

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
};
