// The web pane's light view (no browser engine) against the demo service: the page
// shown in its charset, pictures, links handed to the default browser through the
// navigation filter, and a Chinese message for every reply that is no page.

#include "support/async_waits.h"
#include "support/demo_process.h"

#include "gui/widgets/light_web_view.h"
#include "gui/widgets/web_pane.h"

#include <QDesktopServices>
#include <QTextBlock>
#include <QtTest>

// Stands in for the default browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

namespace {

// Where the anchor with this text lies in the view.
QPoint anchorPoint(QTextBrowser *view, const QString &text)
{
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isAnchor() && f.text() == text) {
                QTextCursor c(view->document());
                c.setPosition(f.position() + 1);
                return view->cursorRect(c).center();
            }
        }
    return {-1, -1};
}

void clickAnchor(QTextBrowser *view, const QString &text)
{
    const QPoint at = anchorPoint(view, text);
    QVERIFY2(at.x() >= 0, qPrintable(text));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class TestWebPaneE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoProcess> m_demo;
    UrlCatcher m_browser;

    QString main() const { return m_demo->Addresses().main; }

    // A shown pane at this address, once its load has finished.
    std::unique_ptr<WebPane> open(const QString &url, std::function<bool(const QUrl &)> filter = {})
    {
        auto pane = std::make_unique<WebPane>();
        pane->resize(600, 300);
        if (filter)
            pane->setNavigationFilter(std::move(filter));
        pane->show();
        pane->navigate(QUrl(url));
        LightWebView *view = pane->lightView();
        if (view)
            TestSupport::WaitUntil([view] { return !view->isLoading(); });
        return pane;
    }

private slots:
    void initTestCase()
    {
        m_demo = std::make_unique<DemoProcess>(QStringLiteral(CUISUN_BIN_DIR));
        QVERIFY(m_demo->IsReady());
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    void init()
    {
        QVERIFY(m_demo->Reset());
        m_browser.opened.clear();
    }

    void pageInItsCharset_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("home page, UTF-8") << "/pc/index.asp?ver=1.0.0&r=1"
                                          << "欢迎使用翠隼做号PC版。";
        QTest::newRow("trend page, GB2312") << "/cqssc/?selectDate=1&r=1"
                                            << "开奖号码";
    }
    void pageInItsCharset()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        const QString base = path.startsWith("/cqssc") ? m_demo->Addresses().trend : main();
        const auto pane = open(base + path);
        LightWebView *view = pane->lightView();
        QVERIFY(view);
        QVERIFY(!pane->hasBrowser());
        const QString text = view->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        QVERIFY(!text.contains(base));
    }

    // The banner's picture is fetched too and laid out in the page.
    void bannerPicture()
    {
        const auto pane = open(main() + "/pc/ad1/index.asp?r=1");
        LightWebView *view = pane->lightView();
        QVERIFY(view->toPlainText().contains("本地演示横幅"));
        const auto picture = [view] {
            return view->document()->resource(QTextDocument::ImageResource, QUrl("banner.png")).value<QImage>();
        };
        QTRY_VERIFY(!picture().isNull());
        QCOMPARE(picture().size(), QSize(240, 48));
    }

    // Clicked links go to the default browser, resolved against the page, when the
    // filter lets them; the pane itself stays on its page.
    void linksOpenInTheDefaultBrowser_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("filter lets it") << true;
        QTest::newRow("filter refuses it") << false;
    }
    void linksOpenInTheDefaultBrowser()
    {
        QFETCH(bool, allowed);
        const QString home = main() + "/pc/index.asp?r=1";
        const auto pane = open(home, [home, allowed](const QUrl &url) {
            return url.toString() == home || (allowed && url.path() == u"/pc/help.asp");
        });
        LightWebView *view = pane->lightView();
        QVERIFY(view->toPlainText().contains("欢迎使用"));
        clickAnchor(view, "使用帮助");
        const QList<QUrl> expected = allowed ? QList<QUrl>{QUrl(main() + "/pc/help.asp")} : QList<QUrl>{};
        QTRY_COMPARE(m_browser.opened, expected);
        QCOMPARE(pane->url(), QUrl(home));
        QVERIFY(view->toPlainText().contains("欢迎使用"));
    }

    // A navigation the filter refuses leaves the pane as it was and asks nothing.
    void filteredNavigationIsCancelled()
    {
        const QString home = main() + "/pc/index.asp?r=1";
        const auto pane = open(home, [this](const QUrl &url) { return url.toString().startsWith(main()); });
        pane->navigate(QUrl("http://example.invalid/ad.asp"));
        QCOMPARE(pane->url(), QUrl(home));
        QVERIFY(!pane->lightView()->isLoading());
        QVERIFY(pane->lightView()->toPlainText().contains("欢迎使用"));
    }

    // Whatever comes back that is no page (a redirect the filter refuses too), the pane
    // says so in Chinese, never shows the bare address, and its "重新打开" brings the
    // page once the service is well.
    void replyThatIsNoPage_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << "404"
                             << "页面打开失败：服务器返回错误 404。";
        QTest::newRow("500 with the usual body") << "status:500"
                                                 << "页面打开失败：服务器返回错误 500。";
        QTest::newRow("cut short") << "truncate"
                                   << "页面打开失败，请检查网络后重试。";
        QTest::newRow("garbage") << "garbage"
                                 << "页面内容无法识别，请稍后重试。";
        QTest::newRow("empty") << "empty"
                               << "页面没有内容。";
    }
    void replyThatIsNoPage()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QVERIFY(m_demo->Fault("/pc/index.asp", fault));
        const QString home = main() + "/pc/index.asp?r=1";
        const auto pane = open(home, [](const QUrl &url) { return url.path() == u"/pc/index.asp"; });
        LightWebView *view = pane->lightView();
        QSignalSpy finished(view, &LightWebView::loadFinished);
        QCOMPARE(view->toPlainText().trimmed(), message + " 重新打开");
        QVERIFY(!view->toPlainText().contains(main()));

        QVERIFY(m_demo->Fault("/pc/index.asp", "clear"));
        clickAnchor(view, "重新打开");
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(view->toPlainText().contains("欢迎使用"));
        QVERIFY(m_browser.opened.isEmpty());
    }

    // No answer at all: the time-out's own message.
    void noAnswer()
    {
        QVERIFY(m_demo->Fault("/pc/index.asp", "stall:3000"));
        auto pane = std::make_unique<WebPane>();
        pane->show();
        pane->lightView()->client().SetTimeoutMs(300);
        pane->navigate(QUrl(main() + "/pc/index.asp?r=1"));
        QCOMPARE(pane->lightView()->toPlainText(), "正在打开页面……");
        QTRY_COMPARE(pane->lightView()->toPlainText().trimmed(), "页面打开超时，请检查网络后重试。 重新打开");
    }

    // A new address drops the page still coming for the old one.
    void laterNavigationWins()
    {
        QVERIFY(m_demo->Fault("/pc/index.asp", "delay:500"));
        auto pane = std::make_unique<WebPane>();
        pane->show();
        QSignalSpy finished(pane->lightView(), &LightWebView::loadFinished);
        pane->navigate(QUrl(main() + "/pc/index.asp?r=1"));
        pane->navigate(QUrl(main() + "/pc/ad1/index.asp?r=2"));
        QCOMPARE(pane->lightView()->client().PendingCount(), 1);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(pane->lightView()->toPlainText().contains("本地演示横幅"));
    }
};

QTEST_MAIN(TestWebPaneE2e)
#include "test_web_pane_e2e.moc"
