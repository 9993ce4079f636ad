#pragma once
// GET requests over the one shared QNetworkAccessManager (and its cookie jar). Every
// request is asynchronous: its callback runs later on this thread with the whole reply,
// a failure or the time-out. An HTTP status of 400 or more is a failure: no body, no
// headers, the status kept for the callers that tell one error page from another. A
// request can be cancelled; cancelled requests, requests whose context object is gone
// and every request still pending when the client is destroyed are aborted and call
// nothing.

#include "io/feeds/page_fetcher.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The process-wide access manager; its cookie jar carries the captcha's session.
QNetworkAccessManager &SharedNetworkManager();

struct HttpReply
{
    bool ok = false;            // a whole reply came with a status below 400
    bool timedOut = false;
    int status = 0;             // the HTTP status, when one came (an error status too)
    QUrl url;                   // where the reply came from, after any redirect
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
    ~HttpClient() override;

    // A request that has not finished after this long counts as the empty reply.
    void SetTimeoutMs(int ms) { m_timeoutMs = ms; }
    int TimeoutMs() const { return m_timeoutMs; }

    // Starts a request; done runs once, later, on this thread, unless the request is
    // cancelled or context (this client when null) is destroyed first.
    RequestId GetAsync(const QString &url, QObject *context, std::function<void(const HttpReply &)> done);

    RequestId Fetch(const QString &url, QObject *context, std::function<void(const FetchResult &)> done) override;
    void Cancel(RequestId id) override;
    // Cancels every pending request (the program is closing).
    void CancelAll();
    int PendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    struct RequestState;
    struct Pending
    {
        QPointer<QNetworkReply> reply;
        std::shared_ptr<RequestState> state;
        QMetaObject::Connection contextGone;
    };

    int m_timeoutMs = kDefaultTimeoutMs;
    RequestId m_nextId = 0;
    QHash<RequestId, Pending> m_pending;
};
