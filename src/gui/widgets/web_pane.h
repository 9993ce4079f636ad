#pragma once
// A pane that shows a web page. The browser engine is heavy (a few hundred MB),
// so it is created only when the pane is first shown; builds without it, or a
// start that fails, show a plain text pane with the address instead.

#include <QStackedWidget>
#include <QUrl>
#include <functional>

class QLabel;

class WebPane : public QStackedWidget
{
    Q_OBJECT
public:
    explicit WebPane(QWidget *parent = nullptr);

    void navigate(const QUrl &url);
    QUrl url() const { return m_url; }
    // Navigations for which the filter returns false are cancelled.
    void setNavigationFilter(std::function<bool(const QUrl &)> filter);
    bool hasBrowser() const { return m_browser != nullptr; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ensureBrowser();

    QWidget *m_browser = nullptr;
    QLabel *m_fallback = nullptr;
    QUrl m_url;
    std::function<bool(const QUrl &)> m_filter;
};
