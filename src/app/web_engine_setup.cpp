#include "web_engine_setup.h"

#include <QByteArray>
#include <QDir>
#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

bool HasRenderNode()
{
#if defined(Q_OS_LINUX)
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
#else
    return true;  // other platforms pick their own renderer
#endif
}

void SetIfUnset(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

}  // namespace

void PrepareWebEngine()
{
#if defined(Q_OS_UNIX)
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // the engine refuses to start as root otherwise
#endif
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto add = [&flags](const char *flag) {
        if (!flags.contains(flag))
            flags += (flags.isEmpty() ? "" : " ") + QByteArray(flag);
    };
    if (!HasRenderNode()) {
        // Without a GPU the engine would emulate one in a process of its own, and Qt would
        // load a software OpenGL stack for nothing: draw in software instead.
        SetIfUnset("QT_XCB_GL_INTEGRATION", "none");
        SetIfUnset("QT_QUICK_BACKEND", "software");
        add("--disable-gpu");
        add("--disable-gpu-compositing");
    }
    // The two panes show pages of one service: one renderer serves both. Where the
    // sandbox is off anyway, a renderer process of its own isolates nothing, so pages are
    // drawn inside the program.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        add("--single-process");
    else
        add("--renderer-process-limit=1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
