#include "gui/widgets/light_web_view.h"

#include "core/online/web_text.h"

#include <QDesktopServices>
#include <QTimer>

namespace {

// The message's own link: it loads the page again.
const QString kRetryScheme = QStringLiteral("cuisun-retry");
// A page's pictures beyond this many are left out.
constexpr qsizetype kMaxImages = 24;
constexpr qint64 kMaxImageBytes = 4 * 1024 * 1024;

bool isWeb(const QUrl &url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

// What keeps a reply from being shown as a page; empty when nothing does.
QString problemOf(const HttpReply &reply, const QString &text, const std::function<bool(const QUrl &)> &filter)
{
    if (reply.timedOut)
        return QStringLiteral("页面打开超时，请检查网络后重试。");
    if (reply.status >= 400)
        return QStringLiteral("页面打开失败：") + reply.error;
    // The transfer's own description is the network library's English.
    if (!reply.ok)
        return QStringLiteral("页面打开失败，请检查网络后重试。");
    // A redirect is a navigation too: the filter has its say, as in the browser engine.
    if (filter && reply.url.isValid() && !filter(reply.url))
        return QStringLiteral("页面转到了不能在这里打开的地址。");
    if (text.trimmed().isEmpty())
        return QStringLiteral("页面没有内容。");
    if (!WebText::IsReadablePage(text))
        return QStringLiteral("页面内容无法识别，请稍后重试。");
    return {};
}

}  // namespace

LightWebView::LightWebView(const std::function<bool(const QUrl &)> *filter, QWidget *parent)
    : QTextBrowser(parent)
    , m_filter(filter)
{
    setObjectName(QStringLiteral("lightWebView"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &LightWebView::onLink);
}

void LightWebView::load(const QUrl &url)
{
    m_http.CancelAll();
    m_imagesAsked.clear();
    m_url = url;
    m_base = url;
    showMessage(QStringLiteral("正在打开页面……"), false);
    m_request = m_http.GetAsync(url.toString(QUrl::FullyEncoded), this, [this](const HttpReply &r) {
        m_request = 0;
        onReply(r);
    });
}

void LightWebView::onReply(const HttpReply &reply)
{
    const QString text = reply.Text();
    const QString problem = problemOf(reply, text, *m_filter);
    if (!problem.isEmpty()) {
        showMessage(problem, true);
        emit loadFinished(false);
        return;
    }
    if (reply.url.isValid())
        m_base = reply.url;
    document()->setBaseUrl(m_base);
    if (Qt::mightBeRichText(text))
        setHtml(text);
    else
        setPlainText(text);
    emit loadFinished(true);
}

void LightWebView::showMessage(const QString &message, bool retry)
{
    QString html = u"<p align=\"center\" style=\"color:#555\">" + message.toHtmlEscaped();
    if (retry)
        html += u" <a href=\"" + kRetryScheme + u":\">重新打开</a>";
    html += u"</p>";
    setHtml(html);
}

void LightWebView::onLink(const QUrl &link)
{
    if (link.scheme() == kRetryScheme) {
        if (!m_url.isEmpty())
            load(m_url);
        return;
    }
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QUrl target = m_base.resolved(link);
    if (target.scheme() == u"javascript")
        return;
    if (*m_filter && !(*m_filter)(target))
        return;
    QDesktopServices::openUrl(target);
}

QVariant LightWebView::loadResource(int type, const QUrl &name)
{
    // Never the base class: it would read local files a page names.
    if (type != QTextDocument::ImageResource)
        return {};
    const QUrl url = m_base.resolved(name);
    if (!isWeb(url) || m_imagesAsked.contains(url) || m_imagesAsked.size() >= kMaxImages)
        return {};
    m_imagesAsked.insert(url);
    m_http.GetAsync(url.toString(QUrl::FullyEncoded), this, [this, name](const HttpReply &r) { onImage(name, r); });
    return {};
}

void LightWebView::onImage(const QUrl &name, const HttpReply &reply)
{
    if (!reply.ok || reply.body.size() > kMaxImageBytes)
        return;
    QImage image;
    if (!image.loadFromData(reply.body))
        return;
    document()->addResource(QTextDocument::ImageResource, name, image);
    // Pictures come one by one; the page is laid out again once they stop.
    if (m_relayoutDue)
        return;
    m_relayoutDue = true;
    QTimer::singleShot(0, this, [this] {
        m_relayoutDue = false;
        document()->markContentsDirty(0, document()->characterCount());
    });
}
