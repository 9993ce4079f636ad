#pragma once
// Starting the program's shell in a test and waiting for the main window.

#include "http_waits.h"
#include "gui/shell/shell_app.h"

namespace TestSupport {

// Runs the start-up chain; true once the main window is up with its first draw list,
// false when the chain ended without a main window.
inline bool ShowMainWindow(ShellApp &app, int ms = 30000)
{
    bool ended = false;
    const auto c = QObject::connect(&app, &ShellApp::quitRequested, [&ended] { ended = true; });
    app.Start();
    WaitUntil([&] { return ended || (app.IsStarted() && !app.Feeds().IsBusy()); }, ms);
    QObject::disconnect(c);
    return app.IsStarted();
}

// As ShowMainWindow, and then until the check of the data file's pages, which runs on
// after the window shows, has answered.
inline bool StartShell(ShellApp &app, int ms = 30000)
{
    if (!ShowMainWindow(app, ms))
        return false;
    WaitUntil([&] { return !app.Store().file().BodyCheckPending(); }, ms);
    return app.IsStarted();
}

}  // namespace TestSupport
