/*
 * Shows a web page in a stack whose first page is a label with the address. navigate() records the
 * address and loads it at once if a browser exists; otherwise ensureBrowser() builds one as soon
 * as the pane is visible with an address set.
 */
#include "gui/widgets/web_pane.h"

#include <QLabel>

#ifdef CUISUN_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class FilteredPage : public QWebEnginePage
{
public:
    FilteredPage(std::function<bool(const QUrl &)> *filter, QObject *parent)
        : QWebEnginePage(parent)
        , m_filter(filter)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        // The filter is read through the pointer at each request, so one set after the page was
        // made still applies; an empty one lets everything through.
        return !*m_filter || (*m_filter)(url);
    }

private:
    std::function<bool(const QUrl &)> *m_filter;
};

}  // namespace
#endif

WebPane::WebPane(QWidget *parent)
    : QStackedWidget(parent)
    , m_fallback(new QLabel(this))
{
    m_fallback->setAlignment(Qt::AlignCenter);
    m_fallback->setWordWrap(true);
    m_fallback->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addWidget(m_fallback);
}

void WebPane::setNavigationFilter(std::function<bool(const QUrl &)> filter)
{
    m_filter = std::move(filter);
}

void WebPane::showEvent(QShowEvent *e)
{
    QStackedWidget::showEvent(e);
    if (!m_url.isEmpty())
        ensureBrowser();
}

void WebPane::ensureBrowser()
{
#ifdef CUISUN_HAVE_WEBENGINE
    if (m_browser || qEnvironmentVariableIsSet("CUISUN_NO_WEBENGINE"))
        return;
    auto *view = new QWebEngineView(this);
    view->setPage(new FilteredPage(&m_filter, view));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    m_browser = view;
    addWidget(view);
    setCurrentWidget(view);
    view->load(m_url);
#endif
}

void WebPane::navigate(const QUrl &url)
{
    // A refused address leaves the stored address, the label and the loaded page as they were.
    if (m_filter && !m_filter(url))
        return;
    m_url = url;
    m_fallback->setText(url.toDisplayString());
#ifdef CUISUN_HAVE_WEBENGINE
    if (m_browser) {
        static_cast<QWebEngineView *>(m_browser)->load(url);
        return;
    }
#endif
    // A hidden pane keeps just the latest address, which showEvent() loads later.
    if (isVisible())
        ensureBrowser();
}
