#pragma once
// Settings for the browser engine of the web panes, made before the application
// object exists: the engine reads them once, when it starts.

// Keeps what the user set in the environment; adds to QTWEBENGINE_CHROMIUM_FLAGS.
void PrepareWebEngine();
