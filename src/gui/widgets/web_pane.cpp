/*
 * Keeps the last address accepted by navigate() and shows it in one child view, either the browser
 * engine or the light view. navigate() loads into the view that exists; without one, a hidden pane
 * just stores the address and showEvent() builds the engine view later. Once the light view exists
 * the pane stays with it. Both views get a pointer to the same filter member.
 */
#include "gui/widgets/web_pane.h"

#include "gui/widgets/light_web_view.h"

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
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        return !*m_filter || (*m_filter)(url);
    }

private:
    // Points at the pane's member, not a copy, so a filter set after the page was created still
    // applies.
    std::function<bool(const QUrl &)> *m_filter;
};

}  // namespace
#endif

namespace {

bool engineWanted()
{
#ifdef CUISUN_HAVE_WEBENGINE
    // Only presence counts: even CUISUN_NO_WEBENGINE=0 turns the engine off.
    return !qEnvironmentVariableIsSet("CUISUN_NO_WEBENGINE");
#else
    return false;
#endif
}

}  // namespace

WebPane::WebPane(QWidget *parent)
    : QStackedWidget(parent)
{
    if (!engineWanted())
        useLightView();
}

void WebPane::setNavigationFilter(std::function<bool(const QUrl &)> filter)
{
    m_filter = std::move(filter);
}

void WebPane::showEvent(QShowEvent *e)
{
    QStackedWidget::showEvent(e);
    if (!m_url.isEmpty())
        ensureView();
}

void WebPane::useLightView()
{
    if (m_light)
        return;
    m_light = new LightWebView(&m_filter, this);
    addWidget(m_light);
    setCurrentWidget(m_light);
}

void WebPane::ensureView()
{
    // After a fallback m_light is set, so a later show cannot start the engine again.
    if (m_light || m_browser)
        return;
#ifdef CUISUN_HAVE_WEBENGINE
    auto *view = new QWebEngineView(this);
    view->setPage(new FilteredPage(&m_filter, view));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    // An engine that cannot run its pages leaves them to the light view.
    connect(view, &QWebEngineView::renderProcessTerminated, this,
            [this, view](QWebEnginePage::RenderProcessTerminationStatus status) {
                // A normal exit, or a repeated signal from a view already given up, changes
                // nothing.
                if (status == QWebEnginePage::NormalTerminationStatus || m_browser != view)
                    return;
                m_browser = nullptr;
                // Deferred because the view is still emitting this signal.
                view->deleteLater();
                useLightView();
                if (!m_url.isEmpty())
                    m_light->load(m_url);
            });
    m_browser = view;
    addWidget(view);
    setCurrentWidget(view);
    view->load(m_url);
#endif
}

void WebPane::navigate(const QUrl &url)
{
    // A refused address leaves m_url and the shown page as they were.
    if (m_filter && !m_filter(url))
        return;
    m_url = url;
    if (m_light) {
        m_light->load(url);
        return;
    }
#ifdef CUISUN_HAVE_WEBENGINE
    if (m_browser) {
        static_cast<QWebEngineView *>(m_browser)->load(url);
        return;
    }
#endif
    if (isVisible())
        ensureView();
}
