#pragma once
// What the draw feeds need from the network: an asynchronous GET that can be
// cancelled. The HTTP layer implements it; tests may fake it.

#include <QObject>
#include <QString>
#include <functional>

struct FetchResult
{
    bool ok = false;        // false: no reply (unreachable, refused, timed out, cut
                            // short) or an HTTP error status (400 or more)
    bool timedOut = false;
    int status = 0;         // HTTP status, when one came
    QString text;           // the reply decoded to text
    QString error;          // description when !ok

    // The empty reply of a failed request, as the feeds treat it.
    QString Text() const { return ok ? text : QString(); }
};

using RequestId = quint64;

class PageFetcher
{
public:
    virtual ~PageFetcher() = default;
    // Starts a request and returns at once; done runs later from the event loop (never
    // inside Fetch), exactly once, unless the request is cancelled or context is
    // destroyed first.
    virtual RequestId Fetch(const QString &url, QObject *context, std::function<void(const FetchResult &)> done) = 0;
    // Drops a pending request: its callback never runs. Unknown or finished ids are ignored.
    virtual void Cancel(RequestId id) = 0;
};
