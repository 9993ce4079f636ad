#pragma once
// What the draw feeds need from the network: one GET and a wait that keeps the
// window thread responsive. The HTTP layer implements it; tests may fake it.

#include <QString>

struct FetchResult
{
    bool ok = false;        // false: no reply (unreachable, refused, timed out)
    bool timedOut = false;
    int status = 0;         // HTTP status when ok
    QString text;           // the reply decoded to text
    QString error;          // description when !ok

    // The empty reply of a failed request, as the feeds treat it.
    QString Text() const { return ok ? text : QString(); }
};

class PageFetcher
{
public:
    virtual ~PageFetcher() = default;
    virtual FetchResult Fetch(const QString &url) = 0;
    // Waits ms milliseconds with window events handled.
    virtual void Wait(int ms) = 0;
};
