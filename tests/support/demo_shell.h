/*
 * Fills the shell's environment from a ready demo process and a caller-owned HTTP client, which
 * must outlive the environment because both fetcher and fetchVersion refer to it.
 */
#pragma once
// The desktop program's start-up environment pointed at a running demo service.

#include "support/demo_process.h"
#include "gui/shell/shell_app.h"
#include "support/shell_waits.h"

inline ShellEnvironment DemoShellEnvironment(const DemoProcess &demo, HttpClient &http, const QString &dataDir)
{
    ShellEnvironment env;
    env.version = QStringLiteral(CUISUN_VERSION);
    env.dataDir = dataDir;
    env.addresses = demo.Addresses();
    env.demo = true;
    env.fetcher = &http;
    env.fetchVersion = [&http](const QString &url, QObject *context, std::function<void(const VersionFetch &)> done) {
        // Passes on only text and headers, so done cannot see the reply's status.
        http.GetAsync(url, context, [done = std::move(done)](const HttpReply &r) { done({r.Text(), r.headers}); });
    };
    return env;
}
