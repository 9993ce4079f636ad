// The desktop program's start-up chain and windows against the demo service.

#include "gui/shell/download_window.h"
#include "gui/shell/main_window.h"
#include "gui/shell/shell_app.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/light_web_view.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/web_pane.h"
#include "gui/widgets/winning_check_registry.h"
#include "support/demo_shell.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestShellE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DemoProcess> m_demo;
    std::unique_ptr<HttpClient> m_http;

    ShellEnvironment environment() { return DemoShellEnvironment(*m_demo, *m_http, m_dir.path()); }

private slots:
    void initTestCase()
    {
        m_demo = std::make_unique<DemoProcess>(QStringLiteral(CUISUN_BIN_DIR));
        QVERIFY(m_demo->IsReady());
        m_http = std::make_unique<HttpClient>();
        // The service's day at 10:05 China time: a draw is due at 10:10, so the countdown
        // runs whatever the time of the test run.
        QVERIFY(m_demo->SetNow(QDateTime(QDate::currentDate(), QTime(10, 5))));
    }

    void startUpToTheMainWindow()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        FrmMain *w = app.MainWindow();
        QVERIFY(w && w->isVisible());
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("（演示数据）")));
        QCOMPARE(w->JiangHaoGrid()->rows(), 100);
        QVERIFY(w->LatestCaption().startsWith(QStringLiteral("重庆时时彩第 ")));
        // the program takes the service's clock: the countdown runs to the 10:10 draw
        app.OnTick();
        QVERIFY2(w->CountdownText().startsWith(u'第') && w->CountdownText().contains(QStringLiteral("018期:00:0")),
                 qPrintable(w->CountdownText()));
        // without a browser engine the banner and the home page show their pages
        const QList<std::pair<QString, QString>> panes{{"banner", "本地演示横幅"}, {"home", "欢迎使用翠隼做号PC版"}};
        for (const auto &[name, text] : panes) {
            const auto *pane = w->findChild<WebPane *>(name);
            QVERIFY(pane && pane->lightView());
            QTRY_VERIFY2(pane->lightView()->toPlainText().contains(text), qPrintable(name));
        }
    }

    void lotterySwitch()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        FrmMain *w = app.MainWindow();
        const QString cq = w->NewestQiHao();
        w->LotteryList()->setCurrentIndex(1);
        QTRY_COMPARE(w->NewestQiHao().size(), 4);  // minute lottery ids have no date
        w->LotteryList()->setCurrentIndex(2);
        QTRY_COMPARE(w->NewestQiHao().size(), 10);
        w->LotteryList()->setCurrentIndex(0);
        app.OnTick();  // the next tick reloads the Chongqing list
        QTRY_COMPARE(w->NewestQiHao(), cq);
    }

    // While the minute lottery waits for its draw, a count choice reloads its list and
    // choosing Hanoi loads Hanoi's; the awaited minute draw shows nowhere and starts no
    // winning check.
    void choicesDuringAMinuteWaitTakeEffect()
    {
        MsgBox::Capture capture;
        QTemporaryDir dir;  // the Hanoi draws stay out of the other cases' file
        ShellApp app(DemoShellEnvironment(*m_demo, *m_http, dir.path()));
        QVERIFY(TestSupport::StartShell(app));
        FrmMain *w = app.MainWindow();
        int checks = 0;
        QWidget checked;
        app.WinningChecks().Register(&checked, [&] { ++checks; });
        w->LotteryList()->setCurrentIndex(1);
        QTRY_VERIFY(!app.Feeds().IsBusy() && w->NewestQiHao().size() == 4);
        QCOMPARE(w->JiangHaoGrid()->rows(), 100);

        // The service answers the minute lottery slowly, and the program's clock runs two
        // minutes ahead of it: every tick asks for a draw the service does not have yet.
        QVERIFY(m_demo->Fault("/GetJiangHao128.Asp", "delay:1500"));
        app.NowClock().SetOffsetMs(app.NowClock().OffsetMs() + 120000);
        QTRY_VERIFY(app.Feeds().IsBusy());
        w->CountList()->setCurrentText(QStringLiteral("200"));
        QTRY_COMPARE_WITH_TIMEOUT(w->JiangHaoGrid()->rows(), 200, 10000);

        QTRY_VERIFY(app.Feeds().IsBusy());  // waiting for the minute's draw again
        w->LotteryList()->setCurrentIndex(2);
        QTRY_COMPARE_WITH_TIMEOUT(w->NewestQiHao().size(), 10, 10000);
        QTest::qWait(2500);  // the dropped minute reply would have come by now
        QCOMPARE(w->NewestQiHao().size(), 10);
        QVERIFY2(w->LatestCaption().startsWith(QStringLiteral("河内第 ")), qPrintable(w->LatestCaption()));
        QCOMPARE(checks, 0);
        QVERIFY(m_demo->Fault("/GetJiangHao128.Asp", "clear"));
    }

    void historyDownloadWindow()
    {
        MsgBox::Capture capture;
        DataStore store;
        QVERIFY(store.Open(m_dir.path()));
        Clock clock;
        FrmDownload dialog(store.draws(), *m_http, clock, m_demo->Addresses());
        QCOMPARE(dialog.CountList()->currentText(), QStringLiteral("1000期"));
        dialog.show();
        dialog.StartButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(capture.last().text, QStringLiteral("历史奖号已下载完毕。"), 60000);
        QCOMPARE(capture.last().title, QStringLiteral("下载"));
        QVERIFY(store.draws().DrawCount() >= 17 * 59);
        QVERIFY(!dialog.isVisible());
    }

    // A plain restart and a count change keep a "3000期" download; a long look back
    // (the "20000期" reading) then finds all of it.
    void restartKeepsTheDownloadedHistory()
    {
        MsgBox::Capture capture;
        int downloaded = 0;
        {
            DataStore store;
            QVERIFY(store.Open(m_dir.path()));
            Clock clock;
            FrmDownload dialog(store.draws(), *m_http, clock, m_demo->Addresses());
            dialog.CountList()->setCurrentText(QStringLiteral("3000期"));
            dialog.show();
            capture.clear();
            dialog.StartButton()->click();
            QTRY_COMPARE_WITH_TIMEOUT(capture.last().text, QStringLiteral("历史奖号已下载完毕。"), 60000);
            downloaded = store.draws().DrawCount();
            QVERIFY(downloaded >= 3000);
        }
        {
            ShellApp app(environment());
            QVERIFY(TestSupport::StartShell(app));
            app.MainWindow()->CountList()->setCurrentText(QStringLiteral("200"));
            QTRY_COMPARE(app.MainWindow()->JiangHaoGrid()->rows(), 200);
        }
        DataStore store;
        QVERIFY(store.Open(m_dir.path()));
        QVERIFY(store.draws().DrawCount() >= downloaded);
        QVERIFY(store.draws().RecentDraws(QStringLiteral("20000"), DrawTable::DrawOrder::ByQiShu).size() >= downloaded);
    }
};

QTEST_MAIN(TestShellE2e)
#include "test_shell_e2e.moc"
