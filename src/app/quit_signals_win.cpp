#include "quit_signals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <cstdlib>
#include <windows.h>

namespace {

QPointer<QuitSignals> g_receiver;
HANDLE g_done = nullptr;  // set when the program has gone through its quit path
std::atomic<bool> g_asked{false};

void Ask(int event)
{
    if (g_receiver)
        QMetaObject::invokeMethod(g_receiver, "received", Qt::QueuedConnection, Q_ARG(int, event));
}

// Runs on a thread of the system's own. Returning from a close, logoff or shutdown event
// lets the system end the process, so it waits for the quit path (or the watchdog's time).
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    if (!g_asked.exchange(true))
        Ask(int(event));
    if (::WaitForSingleObject(g_done, 900) == WAIT_TIMEOUT)
        std::_Exit(0);  // every write is a whole transaction or a file renamed into place
    return TRUE;
}

// The end of a session reaches a program without a console as a message to its windows;
// the windows must be closed before the message is answered.
class SessionEndFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam && !g_asked.exchange(true) && g_receiver)
            emit g_receiver->received(int(WM_ENDSESSION));
        return false;
    }
};

}  // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    g_receiver = this;
    g_asked = false;
    g_done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    m_sessionEnd = std::make_unique<SessionEndFilter>();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(m_sessionEnd.get());
}

QuitSignals::~QuitSignals()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_sessionEnd.get());
    g_receiver = nullptr;
    if (g_done)
        ::SetEvent(g_done);  // a waiting console event may now let the process end
}

void QuitSignals::onReadable()
{}
