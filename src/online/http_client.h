#pragma once
// GET requests over the one shared QNetworkAccessManager (and its cookie jar). A reply
// is waited for in a local event loop, so the window keeps handling events; callers
// that can be re-entered during the wait guard themselves (the draw feeds do).

#include "data/page_fetcher.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class QNetworkAccessManager;

// The process-wide access manager; its cookie jar carries the captcha's session.
QNetworkAccessManager &SharedNetworkManager();

struct HttpReply
{
    bool ok = false;            // a whole reply came (any HTTP status)
    bool timedOut = false;
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;  // as received, in order
    QString error;              // description when !ok

    QByteArray Header(const QByteArray &name) const;  // first header of that name, exact
    QString Text() const;       // body decoded by its charset; empty when !ok
};

class HttpClient : public QObject, public PageFetcher
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 15000;
    // A reply that grows past this is abandoned as a failed request.
    static constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;

    explicit HttpClient(QObject *parent = nullptr);

    // A request that has not finished after this long counts as the empty reply.
    void SetTimeoutMs(int ms) { m_timeoutMs = ms; }
    int TimeoutMs() const { return m_timeoutMs; }

    // Waits for the reply with window events handled.
    HttpReply Get(const QString &url);
    // Calls done with the reply on this thread; nothing is called once context is gone.
    void GetAsync(const QString &url, QObject *context, std::function<void(const HttpReply &)> done);

    FetchResult Fetch(const QString &url) override;
    void Wait(int ms) override;

    // Waits ms milliseconds with window events handled.
    static void Delay(int ms);

private:
    int m_timeoutMs = kDefaultTimeoutMs;
};
