/*
 * Sends GET requests through one shared access manager and turns each outcome into an HttpReply.
 * Get, GetAsync and Fetch all end in startRequest, whose finished handler alone decides between
 * time-out, oversize, transfer error, short body and a good reply. Get builds a blocking call on
 * it with a local event loop, and Fetch copies Get's result into the page fetcher's form.
 */
#include "online/http_client.h"

#include "online/web_text.h"

#include <QEventLoop>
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
        // Redirects from http to https are followed, those from https down to http are not.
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

// Errors that stand for an HTTP status: the reply came whole, its status says the rest.
bool isStatusError(QNetworkReply::NetworkError e)
{
    // Qt numbers the 4xx errors and the 5xx errors in two separate blocks, with protocol errors
    // between them, hence two ranges.
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

// Starts the request and calls done exactly once: on finish or on time-out.
void startRequest(const QString &url, int timeoutMs, QObject *context, std::function<void(const HttpReply &)> done)
{
    // Strict parsing keeps a well-formed address as written; one it rejects is parsed again in
    // Qt's tolerant mode, which repairs such things as stray spaces.
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    if (!request.url().isValid())
        request.setUrl(QUrl(url));
    QNetworkReply *reply = SharedNetworkManager().get(request);
    // The flags are shared because the handlers run after this function has returned. They are set
    // before abort(), which itself brings on the finished signal that reads them.
    auto timedOut = std::make_shared<bool>(false);
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64) {
        if (received > HttpClient::kMaxReplyBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(timeoutMs);
    // The raw pointer, captured beside the guard, only tells "no context given" from "context
    // since destroyed"; it is never dereferenced.
    QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timer, timedOut, tooLarge, guard, done = std::move(done), context] {
        timer->stop();
        HttpReply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.timedOut = *timedOut;
        const QNetworkReply::NetworkError error = reply->error();
        if (r.timedOut) {
            r.error = QStringLiteral("请求超时。");
        } else if (*tooLarge) {
            r.error = QStringLiteral("回复过大。");
        } else if (error != QNetworkReply::NoError && (r.status == 0 || !isStatusError(error))) {
            // A transfer that broke off after the status line is no reply either.
            r.error = reply->errorString();
        } else {
            // An HTTP error status is still a reply: its body is what the caller reads.
            r.body = reply->readAll();
            r.headers = reply->rawHeaderPairs();
            const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
            const bool decoded = !reply->rawHeader("Content-Encoding").isEmpty();
            // A connection closed early can look like success: 1000 bytes declared and 600
            // received is a failure. An encoded reply is exempt, as its declared length counts the
            // compressed bytes while the body is already unpacked.
            if (declared.isValid() && !decoded && declared.toLongLong() != r.body.size()) {
                r.error = QStringLiteral("回复不完整。");
                r.body.clear();
                r.headers.clear();
            } else {
                r.ok = true;
            }
        }
        reply->deleteLater();
        if (!context || guard)
            done(r);
    });
}

}  // namespace

HttpClient::HttpClient(QObject *parent) : QObject(parent) {}

HttpReply HttpClient::Get(const QString &url)
{
    HttpReply result;
    bool finished = false;
    QEventLoop loop;
    startRequest(url, m_timeoutMs, nullptr, [&](const HttpReply &r) {
        result = r;
        finished = true;
        loop.quit();
    });
    // If done has already run, its quit() came before the loop started and would be lost, and
    // exec() would then wait for ever.
    if (!finished)
        loop.exec();
    return result;
}

void HttpClient::GetAsync(const QString &url, QObject *context, std::function<void(const HttpReply &)> done)
{
    // Without a context the client itself stands in, so destroying it drops the callback.
    startRequest(url, m_timeoutMs, context ? context : this, std::move(done));
}

FetchResult HttpClient::Fetch(const QString &url)
{
    const HttpReply r = Get(url);
    FetchResult f;
    f.ok = r.ok;
    f.timedOut = r.timedOut;
    f.status = r.status;
    f.error = r.error;
    f.text = r.Text();
    return f;
}

void HttpClient::Wait(int ms)
{
    Delay(ms);
}

void HttpClient::Delay(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
