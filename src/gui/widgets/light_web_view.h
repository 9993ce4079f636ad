#pragma once
// A web page without a browser engine: fetched through the program's own HTTP client
// (its cookie jar too) and drawn as Qt's rich text, without scripts. Links open in the
// default browser; a page that cannot be had says why in Chinese.

#include "io/net/http_client.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

class LightWebView : public QTextBrowser
{
    Q_OBJECT
public:
    // The filter is the pane's; links for which it returns false are not followed.
    explicit LightWebView(const std::function<bool(const QUrl &)> *filter, QWidget *parent = nullptr);

    // Drops the page asked for before, if it is still coming.
    void load(const QUrl &url);
    QUrl url() const { return m_url; }
    bool isLoading() const { return m_request != 0; }
    HttpClient &client() { return m_http; }

signals:
    // After every load: the page shown, or the message in its place.
    void loadFinished(bool ok);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void onReply(const HttpReply &reply);
    void showMessage(const QString &message, bool retry);
    void onLink(const QUrl &link);
    void onImage(const QUrl &name, const HttpReply &reply);

    const std::function<bool(const QUrl &)> *m_filter;
    HttpClient m_http;
    RequestId m_request = 0;
    QUrl m_url;
    QUrl m_base;  // the page's own address, after any redirect: links and pictures start there
    QSet<QUrl> m_imagesAsked;
    bool m_relayoutDue = false;
};
