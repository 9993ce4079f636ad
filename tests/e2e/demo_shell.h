#pragma once
// The desktop program's start-up environment pointed at a running demo service.

#include "demo_process.h"
#include "shell/shell_app.h"

inline ShellEnvironment DemoShellEnvironment(const DemoProcess &demo, HttpClient &http, const QString &dataDir)
{
    ShellEnvironment env;
    env.version = QStringLiteral(CUISUN_VERSION);
    env.dataDir = dataDir;
    env.addresses = demo.Addresses();
    env.demo = true;
    env.fetcher = &http;
    env.fetchVersion = [&http](const QString &url) {
        const HttpReply r = http.Get(url);
        return VersionFetch{r.Text(), r.headers};
    };
    return env;
}
