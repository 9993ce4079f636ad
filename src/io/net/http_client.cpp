#include "io/net/http_client.h"

#include "core/online/web_text.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

QNetworkAccessManager &SharedNetworkManager()
{
    // Never destroyed: replies may still be finishing while statics are torn down.
    static QNetworkAccessManager *manager = [] {
        auto *m = new QNetworkAccessManager();
        m->setCookieJar(new QNetworkCookieJar(m));
        // Redirects are followed, but not from https to http.
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return m;
    }();
    return *manager;
}

QByteArray HttpReply::Header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k == name)
            return v;
    return {};
}

QString HttpReply::Text() const
{
    return ok ? WebText::DecodeReply(body, Header("Content-Type")) : QString();
}

namespace {

HttpReply readReply(QNetworkReply *reply, bool timedOut, bool tooLarge)
{
    HttpReply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.url = reply->url();
    r.timedOut = timedOut;
    if (r.timedOut) {
        r.error = QStringLiteral("请求超时。");
    } else if (tooLarge) {
        r.error = QStringLiteral("回复过大。");
    } else if (r.status >= 400) {
        // An error page is no answer, whatever its body holds; every caller treats it as
        // a request that failed.
        r.error = QStringLiteral("服务器返回错误 %1。").arg(r.status);
    } else if (reply->error() != QNetworkReply::NoError) {
        // A transfer that broke off after the status line is no reply either.
        r.error = reply->errorString();
    } else {
        r.body = reply->readAll();
        r.headers = reply->rawHeaderPairs();
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool decoded = !reply->rawHeader("Content-Encoding").isEmpty();
        if (declared.isValid() && !decoded && declared.toLongLong() != r.body.size()) {
            r.error = QStringLiteral("回复不完整。");
            r.body.clear();
            r.headers.clear();
        } else {
            r.ok = true;
        }
    }
    return r;
}

}  // namespace

// Shared by m_pending and the reply's handlers, so the flags can still be read after the entry has
// been taken out.
struct HttpClient::RequestState
{
    std::function<void(const HttpReply &)> done;
    bool cancelled = false;
    bool timedOut = false;
    bool tooLarge = false;
};

HttpClient::HttpClient(QObject *parent) : QObject(parent) {}

HttpClient::~HttpClient()
{
    // The finished handlers hold this client's pointer; cancelling makes them return before they
    // use it.
    CancelAll();
}

RequestId HttpClient::GetAsync(const QString &url, QObject *context, std::function<void(const HttpReply &)> done)
{
    // Strict parsing takes the address as written; only one it rejects goes through QUrl's
    // tolerant parsing.
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    if (!request.url().isValid())
        request.setUrl(QUrl(url));
    QNetworkReply *reply = SharedNetworkManager().get(request);
    // Ids start at 1, which leaves 0 free to mean no request, as in HistoryDownload.
    const RequestId id = ++m_nextId;
    auto state = std::make_shared<RequestState>();
    state->done = std::move(done);

    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, state](qint64 received, qint64) {
        if (received > kMaxReplyBytes && !state->tooLarge) {
            // Set before abort(), which emits finished() at once and so runs readReply() inside
            // this call.
            state->tooLarge = true;
            reply->abort();
        }
    });
    // A child of the reply, deleted with it. It limits the whole transfer, not the pause between
    // two pieces.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, state] {
        state->timedOut = true;
        reply->abort();
    });
    timer->start(m_timeoutMs);
    // A caller that goes away takes its request with it.
    QMetaObject::Connection contextGone;
    // A null context or the client itself needs no link, since the destructor cancels what is
    // pending.
    if (context && context != this)
        contextGone = QObject::connect(context, &QObject::destroyed, this, [this, id] { Cancel(id); });
    m_pending.insert(id, {reply, state, contextGone});
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, id, reply, timer, state] {
        timer->stop();
        reply->deleteLater();
        if (state->cancelled)
            return;
        // The entry goes before the callback runs, so PendingCount() no longer counts this request
        // and a Cancel() of its id does nothing.
        QObject::disconnect(m_pending.take(id).contextGone);
        const HttpReply r = readReply(reply, state->timedOut, state->tooLarge);
        const auto done = std::move(state->done);
        done(r);
    });
    return id;
}

RequestId HttpClient::Fetch(const QString &url, QObject *context, std::function<void(const FetchResult &)> done)
{
    return GetAsync(url, context, [done = std::move(done)](const HttpReply &r) {
        FetchResult f;
        f.ok = r.ok;
        f.timedOut = r.timedOut;
        f.status = r.status;
        f.error = r.error;
        f.text = r.Text();
        done(f);
    });
}

void HttpClient::Cancel(RequestId id)
{
    // An unknown or finished id yields an empty Pending, whose null state ends the call.
    const Pending p = m_pending.take(id);
    if (!p.state)
        return;
    QObject::disconnect(p.contextGone);
    // Must precede abort(), whose finished() would otherwise deliver a reply.
    p.state->cancelled = true;
    p.state->done = nullptr;
    if (p.reply)
        p.reply->abort();  // finishes at once; its handler only disposes of it
}

void HttpClient::CancelAll()
{
    // A copy of the ids, because Cancel() removes entries from m_pending during the loop.
    const QList<RequestId> ids = m_pending.keys();
    for (RequestId id : ids)
        Cancel(id);
}
