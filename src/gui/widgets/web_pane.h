#pragma once
// A pane that shows a web page. The browser engine is heavy (a few hundred MB), so it
// is created only when the pane is first shown. Builds without it, runs that turn it
// off (CUISUN_NO_WEBENGINE) and an engine that stops show the page in a light view:
// fetched through the program's own HTTP client, links in the default browser.

#include <QStackedWidget>
#include <QUrl>
#include <functional>

class LightWebView;

class WebPane : public QStackedWidget
{
    Q_OBJECT
public:
    explicit WebPane(QWidget *parent = nullptr);

    void navigate(const QUrl &url);
    QUrl url() const { return m_url; }
    // Navigations and links for which the filter returns false are cancelled.
    void setNavigationFilter(std::function<bool(const QUrl &)> filter);
    bool hasBrowser() const { return m_browser != nullptr; }
    // The light view, once the pane uses it; null while the engine shows the page.
    LightWebView *lightView() const { return m_light; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ensureView();
    void useLightView();

    QWidget *m_browser = nullptr;
    LightWebView *m_light = nullptr;
    QUrl m_url;
    std::function<bool(const QUrl &)> m_filter;
};
