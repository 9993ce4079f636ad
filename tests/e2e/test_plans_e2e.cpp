// Account, ranked-plans page and automatic extraction against the demo service.

#include "support/demo_shell.h"
#include "gui/online/account_windows.h"
#include "gui/online/auto_extract_windows.h"
#include "gui/online/plan_page.h"
#include "core/online/plans.h"
#include "core/online/web_text.h"
#include "gui/shell/main_window.h"
#include "gui/shell/shell_app.h"
#include "gui/tools/intersection_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Runs the whole shell application against a demo service process and plays the user: clicking
// buttons, filling boxes and reading back labels, grids and message boxes. The service process,
// HTTP client and folder are created once and shared by the tests, while init() resets the service
// and its clock before each one and every test builds its own ShellApp. Replies arrive through the
// event loop, so results of requests are awaited with the QTRY macros, and plain QVERIFY or
// QCOMPARE marks what must already hold. Time moves when a test sets it: setClock() changes the
// service and the shell together, then OnTick() makes the shell look for the new draw.
class TestPlansE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // environment() and captchaCode() dereference this and m_http, so both work only after
    // initTestCase() has filled them. Members are destroyed in reverse order: the client goes
    // first, then the service, and the folder holding the log last.
    std::unique_ptr<DemoProcess> m_demo;
    std::unique_ptr<HttpClient> m_http;
    // Path of the service's request log inside m_dir; the first test reads it back to check what
    // was sent.
    QString m_log;
    // Taken once, so that a run passing midnight keeps one date for both clocks.
    QDate m_today;

    // The folder and client are the same for each ShellApp, so cookies from one test are still in
    // the client during the next.
    ShellEnvironment environment() { return DemoShellEnvironment(*m_demo, *m_http, m_dir.path()); }

    // The code of the captcha this process was last sent (one cookie jar for all).
    QString captchaCode() { return TestSupport::Get(*m_http, m_demo->Addresses().main + "/__control/captcha").Text(); }

    // Under a real X server: CUISUN_SHOT_DIR=folder takes pictures of the screen.
    static void shot(const QString &name)
    {
        // Unset and empty both return here, before the wait below, so ordinary runs lose no time.
        const QString dir = qEnvironmentVariable("CUISUN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        // Runs the event loop for 400 ms so that pending painting reaches the screen before it is
        // captured.
        QTest::qWait(400);
        // Blocks until the picture is written. The exit code is not looked at, so a failed picture
        // does not fail the test.
        QProcess::execute("import", {"-window", "root", dir + "/" + name + ".png"});
    }

    // Compares the whole visible caption, so a reworded menu entry gives null here.
    static QAction *popupAction(PlanPage *page, const QString &text)
    {
        for (QAction *a : page->PopupMenu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    // Searches every box captured so far, not just the newest, which suits replies whose moment of
    // arrival is unknown. The title must match exactly, the text only in part.
    static bool hasMessage(const MsgBox::Capture &c, const QString &title, const QString &part)
    {
        for (const auto &m : c.shown())
            if (m.title == title && m.text.contains(part))
                return true;
        return false;
    }

    // Both clocks have to move together: the service's time settles which draws it can give, the
    // shell's time is what OnTick() works from. Call it before OnTick().
    void setClock(ShellApp &app, const QTime &t)
    {
        QVERIFY(m_demo->SetNow(QDateTime(m_today, t)));
        app.NowClock().SetFixed(QDateTime(m_today, t));
    }

private slots:
    void initTestCase()
    {
        // Set before the process is started, because the path is handed over on its command line.
        m_log = m_dir.filePath("access.log");
        m_demo = std::make_unique<DemoProcess>(QStringLiteral(CUISUN_BIN_DIR), QStringList{"--log", m_log});
        QVERIFY(m_demo->IsReady());
        m_http = std::make_unique<HttpClient>();
        m_today = QDate::currentDate();
    }
    // Qt Test runs this before each test function. At 10:05 the plan texts reach 017; the tests
    // then step to 10:11 for draw 018 and to 10:31 for draw 019.
    void init()
    {
        QVERIFY(m_demo->Reset());
        QVERIFY(m_demo->SetNow(QDateTime(m_today, QTime(10, 5))));
    }

    // One long session in which each stage uses what the former left: the account signed up logs
    // in, the anchors saved in the setup drive the extraction, and the updating notice is what
    // gets submitted to the intersection window. Stages cannot be reordered freely.
    void signUpLoginPlanTextExtractionLogout()
    {
        // Declared before the shell, so it is destroyed after it and still exists while the shell
        // is torn down.
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        FrmMain *w = app.MainWindow();
        QCOMPARE(w->UserLabel()->text(), QStringLiteral("登录用户：未登录"));

        // sign-up, with characters that would change an unencoded query
        QTest::mouseClick(w->SignUpButton(), Qt::LeftButton);
        FrmRegUser *reg = app.SignUpWindow();
        QVERIFY(reg && reg->isVisible());
        QCOMPARE(reg->windowTitle(), QStringLiteral("注册账号"));
        // The picture has to be there before captchaCode() is asked, since that returns the code
        // of the last one sent.
        QTRY_VERIFY(reg->Captcha()->HasPicture());
        // The remainder makes names differ between runs and keeps them inside the 3-12 limit: a
        // count ending in 2345 gives 翠隼e2e2345, nine characters. The Chinese characters also
        // exercise the encoding of the query.
        const QString user = "翠隼e2e" + QString::number(QDateTime::currentMSecsSinceEpoch() % 10000);
        // Sent raw, & would start a new parameter, # would end the query, + could be read as a
        // space and %1 is no valid escape.
        const QString password = "p&w=#+ %1";
        // One character under the minimum. The other boxes are still empty, so the message also
        // shows that the name's length is reported first.
        reg->UserBox()->setText("ab");
        QTest::mouseClick(reg->SignUpButton(), Qt::LeftButton);
        QCOMPARE(capture.last().text, QStringLiteral("用户名必须在3-12个字符之内。"));
        reg->UserBox()->setText(user);
        reg->PasswordBox()->setText(password);
        reg->RepeatBox()->setText(password);
        reg->CodeBox()->setText(captchaCode());
        QTest::mouseClick(reg->SignUpButton(), Qt::LeftButton);
        QTRY_VERIFY(hasMessage(capture, "注册", "恭喜您"));

        // the login window opens with what was registered
        QTRY_VERIFY(app.LoginWindow() && app.LoginWindow()->isVisible());
        FrmLogin *login = app.LoginWindow();
        QCOMPARE(login->UserBox()->text(), user);
        QCOMPARE(login->PasswordBox()->text(), password);
        QTRY_VERIFY(login->Captcha()->HasPicture());
        shot("login");
        login->CodeBox()->setText("0000x");  // wrong code: the reply is shown, the window stays
        QTest::mouseClick(login->LoginButton(), Qt::LeftButton);
        QTRY_VERIFY(hasMessage(capture, "", "验证码错误"));
        QVERIFY(login->isVisible());
        QTest::mouseClick(login->Captcha(), Qt::LeftButton);  // the wrong code used the picture up
        QString code;
        // The click's request for a new picture may still be under way, so the code is asked for
        // repeatedly; the assignment inside the condition keeps the latest answer.
        QTRY_VERIFY(!(code = captchaCode()).isEmpty());
        login->CodeBox()->setText(code);
        QTest::mouseClick(login->LoginButton(), Qt::LeftButton);
        QTRY_VERIFY(hasMessage(capture, "登录", "登录成功！"));
        QTRY_VERIFY(!app.LoginWindow());
        QCOMPARE(w->UserLabel()->text(), "登录用户：" + user);
        // The anchors fix the whole label: 有效时间：30-01-01 00:00 matches, while a four-digit first
        // group or added seconds would not.
        QVERIFY2(QRegularExpression("^有效时间：\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d$").match(w->UserInfoLabel()->text()).hasMatch(),
                 qPrintable(w->UserInfoLabel()->text()));
        // isVisibleTo(w) tells whether a button would show if the main window did, so the check
        // does not depend on the window itself being on screen.
        QVERIFY(w->LogoutButton()->isVisibleTo(w) && !w->LoginButton()->isVisibleTo(w) && !w->SignUpButton()->isVisibleTo(w));
        QCOMPARE(app.Store().login().RememberedLogin()->user, user);

        // the ranked-plans page: fixed list, nine names in three rows
        QTest::mouseClick(w->NavButton(1), Qt::LeftButton);
        PlanPage *page = w->Plans();
        QTRY_COMPARE(page->GridNames().size(), 9);
        QCOMPARE(page->NameGrid()->rowCount(), 3);
        QVERIFY(!page->GridNames().first().contains(u'['));

        // extraction: empty anchors refuse and leave no mark
        QAction *autoAction = popupAction(page, "自动提取号码");
        QVERIFY(autoAction);
        // Triggering a checkable action sets its mark by itself, so a refusal has to take the mark
        // back.
        autoAction->trigger();
        QCOMPARE(capture.last().text, QStringLiteral("请先设置自动提取参数后才能使用此功能。"));
        QVERIFY(!autoAction->isChecked());
        popupAction(page, "设置自动提取")->trigger();
        auto *setup = qobject_cast<FrmAutoTiChuSetup *>(page->AutoSetupWindow());
        QVERIFY(setup && setup->isVisible());
        setup->FirstSelBox()->setText("推荐号码：");
        // The end anchor starts with a space, which keeps the blank before 【止】 out of the
        // extracted numbers.
        setup->EndSelBox()->setText(" 【止】");
        QTest::mouseClick(setup->TestButton(), Qt::LeftButton);  // no plan text yet
        QCOMPARE(capture.last().text, QStringLiteral("设置不正确。"));
        shot("extraction-setup");
        // An offset that is no number is refused on OK as well, and the window stays open for the
        // correction below.
        setup->FirstStepBox()->setText("x");
        QTest::mouseClick(setup->OkButton(), Qt::LeftButton);
        QCOMPARE(capture.last().text, QStringLiteral("设置不正确。"));
        setup->FirstStepBox()->setText("0");
        QTest::mouseClick(setup->OkButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->AutoSetupWindow());
        autoAction->trigger();
        QVERIFY(autoAction->isChecked());
        QVERIFY(page->AutoWindow() && page->AutoWindow()->isVisible());

        page->ClickCell(0, 0);
        QTRY_VERIFY(page->PlanText()->toPlainText().contains("推荐号码："));
        QVERIFY(page->PlanText()->toPlainText().contains("017期"));
        // Six two-digit numbers with single spaces and nothing around them, such as 01 02 03 04 05
        // 06.
        QVERIFY2(QRegularExpression("^\\d\\d( \\d\\d){5}$").match(page->AutoWindow()->Text()).hasMatch(),
                 qPrintable(page->AutoWindow()->Text()));
        // Red marks the name whose plan is shown.
        QCOMPARE(page->NameGrid()->item(0, 0)->foreground().color(), QColor(255, 0, 0));
        page->AutoWindow()->move(w->geometry().right() - 440, w->geometry().bottom() - 280);
        shot("plans-with-extraction");

        // the newest click wins over an older, slower reply
        QVERIFY(m_demo->Fault("/pc/GetContent.asp", "delay:800"));
        page->ClickCell(0, 1);
        // Gives the first request time to reach the service while the delay is in force; clearing
        // the fault earlier could let it be answered at once, and nothing would be tested.
        QTest::qWait(100);
        QVERIFY(m_demo->Fault("/pc/GetContent.asp", "clear"));
        page->ClickCell(0, 2);
        // The cell's text is passed through NameToSend() because the reply opens with the name as
        // sent.
        const QString third = Plans::NameToSend(page->NameGrid()->item(0, 2)->text());
        QTRY_VERIFY(page->PlanText()->toPlainText().startsWith(third));
        // The slow reply is due about 800 ms after its click. With the 100 ms above, at least 1100
        // ms have passed by the next check, so a late overwrite would show.
        QTest::qWait(1000);
        QVERIFY(page->PlanText()->toPlainText().startsWith(third));

        // a plan being updated answers 404
        page->ClickCell(2, 0);
        QTRY_COMPARE(page->PlanText()->toPlainText(), QStringLiteral("计划正在更新,请稍候重试..."));

        // closing the extraction window clears the mark
        page->AutoWindow()->close();
        QVERIFY(!autoAction->isChecked());

        // "提交到交集": the selection goes into the first empty box
        page->PlanText()->selectAll();
        popupAction(page, "提交到交集")->trigger();
        FrmJiaoJi *jiaoJi = app.IntersectionWindow();
        QVERIFY(jiaoJi);
        QCOMPARE(jiaoJi->Rich1(0)->text(), QStringLiteral("计划正在更新,请稍候重试..."));
        QVERIFY(jiaoJi->Rich1(1)->text().isEmpty());
        // Box 0 already holds the submitted text, so filling 1 to 7 leaves none of the eight
        // empty.
        for (int i = 1; i < 8; ++i)
            jiaoJi->Rich1(i)->setText(QString::number(i));
        popupAction(page, "提交到交集")->trigger();  // all eight hold text: none changes
        for (int i = 1; i < 8; ++i)
            QCOMPARE(jiaoJi->Rich1(i)->text(), QString::number(i));
        jiaoJi->close();

        // "测试提取" on the text shown, with the offsets as typed
        popupAction(page, "设置自动提取")->trigger();
        setup = qobject_cast<FrmAutoTiChuSetup *>(page->AutoSetupWindow());
        QCOMPARE(setup->FirstSelBox()->text(), QStringLiteral("推荐号码："));
        page->PlanText()->setPlainText("推荐号码：1 推荐号码：01 02 【止】 x");
        setup->FirstStepBox()->setText("1");
        setup->EndStepBox()->setText("-1");
        QTest::mouseClick(setup->TestButton(), Qt::LeftButton);
        // The second 推荐号码： is the one used: between it and the end anchor stands "01 02". The
        // start offset 1 drops the leading 0 and the end offset -1 drops the final 2, leaving "1
        // 0".
        QCOMPARE(setup->ResultBox()->text(), QStringLiteral("1 0"));
        setup->close();

        // logout keeps the remembered account for the next login window
        QTest::mouseClick(w->LogoutButton(), Qt::LeftButton);
        QCOMPARE(w->UserLabel()->text(), QStringLiteral("登录用户：未登录"));
        QCOMPARE(w->UserInfoLabel()->text(), QStringLiteral("用户信息：无"));
        QVERIFY(w->LoginButton()->isVisibleTo(w) && !w->LogoutButton()->isVisibleTo(w));
        QTest::mouseClick(w->LoginButton(), Qt::LeftButton);
        QTRY_VERIFY(app.LoginWindow());
        QCOMPARE(app.LoginWindow()->UserBox()->text(), user);
        QCOMPARE(app.LoginWindow()->PasswordBox()->text(), password);
        app.LoginWindow()->close();

        // what the program asked, with no password in the log
        QFile log(m_log);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // The name must appear percent-encoded as UTF-8, and the password already masked.
        QVERIFY(text.contains("/pc/reguser_pc.asp?username=" + QString::fromLatin1(QUrl::toPercentEncoding(user))
                              + "&password=***&code="));
        QVERIFY(text.contains("/pc/login.asp?username="));
        QVERIFY(text.contains("/pc/GetContent.asp?username="));
        // The password is looked for in the form a query would carry, p%26w%3D%23%2B%20%251, and
        // next as its digest, since either would give it away in the log.
        QVERIFY(!text.contains(QString::fromLatin1(QUrl::toPercentEncoding(password))));
        QVERIFY(!text.contains(CMD5::GbkDigest(password)));
    }

    // A new draw does not reload the plan at once: a countdown runs first, and the old text stays
    // until it ends. The second half repeats the draw with another page in front, where no
    // countdown may start.
    void refreshAfterNewDrawOnlyWithThePlanPage()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        // Puts the account into the session directly, so this test needs no captcha or login
        // window.
        app.Session().SetLogin("demo", "demo123", "2030-01-01 00:00:00");
        FrmMain *w = app.MainWindow();
        PlanPage *page = w->Plans();
        // Slow enough for the polling below to catch the label at 00:00:29; with 10 ms that value
        // could pass between two looks.
        page->SetRefreshIntervalMs(200);
        QTest::mouseClick(w->NavButton(1), Qt::LeftButton);
        QTRY_COMPARE(page->GridNames().size(), 9);
        page->ClickCell(0, 0);
        QTRY_VERIFY(page->PlanText()->toPlainText().contains("017期"));

        setClock(app, QTime(10, 11));
        app.OnTick();  // fetches draw 018
        QTRY_VERIFY(w->NewestQiHao().endsWith("018"));
        QVERIFY(page->RefreshRunning());
        QTRY_COMPARE(page->RefreshLabel()->text(), QStringLiteral("00:00:29"));
        QVERIFY(page->RefreshLabel()->isVisible());
        QVERIFY(!page->PlanText()->toPlainText().contains("018期"));
        page->SetRefreshIntervalMs(10);  // a fast clock for the rest of the delay
        QTRY_VERIFY(page->PlanText()->toPlainText().contains("018期"));
        QVERIFY(!page->RefreshRunning() && page->RefreshLabel()->isHidden());

        // with the home page shown nothing is reloaded
        QTest::mouseClick(w->NavButton(0), Qt::LeftButton);
        setClock(app, QTime(10, 31));
        app.OnTick();
        QTRY_VERIFY(w->NewestQiHao().endsWith("019"));
        QVERIFY(!page->RefreshRunning());
        // The interval is still 10 ms, so a countdown started by mistake would have had time for
        // about thirty steps before the text is checked.
        QTest::qWait(300);
        QVERIFY(!page->PlanText()->toPlainText().contains("019期"));
    }

    // With no name clicked since the list came, the delay reloads the grid's current
    // cell, the list's first; after a real click on another name, that one, whatever
    // empty cell is clicked after it.
    void refreshReloadsTheCurrentCell()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        app.Session().SetLogin("demo", "demo123", "2030-01-01 00:00:00");
        FrmMain *w = app.MainWindow();
        // The mouse clicks below are aimed by cell geometry, which needs the window laid out.
        w->show();
        PlanPage *page = w->Plans();
        page->SetRefreshIntervalMs(10);
        QTest::mouseClick(w->NavButton(1), Qt::LeftButton);
        QTRY_COMPARE(page->GridNames().size(), 9);
        QVERIFY(page->PlanText()->toPlainText().isEmpty());

        setClock(app, QTime(10, 11));
        app.OnTick();  // draw 018
        QTRY_VERIFY(w->NewestQiHao().endsWith("018"));
        const QString first = Plans::NameToSend(page->NameGrid()->item(0, 0)->text());
        // The line break makes the whole name count; without it a name that merely begins the same
        // way would pass.
        QTRY_VERIFY(page->PlanText()->toPlainText().startsWith(first + "\n"));
        QVERIFY(page->PlanText()->toPlainText().contains("018期"));
        QCOMPARE(page->NameGrid()->item(0, 0)->foreground().color(), QColor(255, 0, 0));

        // a click on a name of the second row, then the next draw
        QTableWidget *grid = page->NameGrid();
        // A real click is sent, rather than ClickCell(), so that the grid's own current cell moves
        // too. visualRect() is in viewport coordinates, hence the viewport as target.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 2)).center());
        const QString clicked = Plans::NameToSend(grid->item(1, 2)->text());
        QTRY_VERIFY(page->PlanText()->toPlainText().startsWith(clicked + "\n"));
        // Shows that the click loaded the text from before the next draw, so finding 019 later
        // proves a reload.
        QVERIFY(!page->PlanText()->toPlainText().contains("019期"));
        // a click on an empty cell of the last row changes nothing
        QVERIFY(grid->item(2, 3)->text().isEmpty());
        // If this click moved the current cell, the next refresh would have no name to ask for.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 3)).center());
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 2);
        setClock(app, QTime(10, 31));
        app.OnTick();
        QTRY_VERIFY(w->NewestQiHao().endsWith("019"));
        QTRY_VERIFY(page->PlanText()->toPlainText().contains("019期"));
        QVERIFY(page->PlanText()->toPlainText().startsWith(clicked + "\n"));
        QCOMPARE(grid->item(1, 2)->foreground().color(), QColor(255, 0, 0));
        // This cell was red after the first refresh; the colour has to leave it when another name
        // is shown.
        QCOMPARE(grid->item(0, 0)->foreground().color(), QColor(0, 0, 0));
    }

    void lotteriesAndPlayTypes()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        FrmMain *w = app.MainWindow();
        PlanPage *page = w->Plans();
        QTest::mouseClick(w->NavButton(1), Qt::LeftButton);
        QTRY_COMPARE(page->GridNames().size(), 9);

        // play-type mode: the drop-down, a chosen entry, and the same entry selected again
        QTest::mouseClick(page->ModeButton(2), Qt::LeftButton);
        QVERIFY(page->PlayTypeDrop()->isVisibleTo(page));
        QTest::mouseClick(page->PlayTypeDrop(), Qt::LeftButton);
        QTableWidget *list = page->PlayTypeList();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->rowCount(), 71 + 5);
        const QList<QTableWidgetItem *> found = list->findItems("二星_后二_杀合尾_1期_8", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The row number is kept instead of the item, because refilling the list replaces its
        // items.
        const int chosenRow = found.first()->row();  // the list is filled afresh on each opening
        // Emits the signal itself, so the row need not be scrolled into view to be hit.
        emit list->cellClicked(chosenRow, 1);
        QVERIFY(!list->isVisible());
        QCOMPARE(page->ModeButton(2)->text(), QStringLiteral("二星_后二_杀合尾_1期_8"));
        // value(0) gives an empty string while the list is still empty, so polling is harmless
        // where first() would not be.
        QTRY_VERIFY(page->GridNames().value(0) == "二星_后二_杀合尾_1期_8计划1");
        QTest::mouseClick(page->PlayTypeDrop(), Qt::LeftButton);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->currentRow(), chosenRow);
        shot("play-types");
        list->hide();
        QTest::mouseClick(page->ModeButton(1), Qt::LeftButton);
        QVERIFY(!page->PlayTypeDrop()->isVisibleTo(page));

        // the minute lottery hides the mode buttons and fills the grid from its list
        page->PlanText()->setPlainText("old");
        w->LotteryList()->setCurrentIndex(1);
        // Checked without waiting: the old text must go with the switch itself, not when the new
        // list arrives.
        QVERIFY(page->PlanText()->toPlainText().isEmpty());
        QVERIFY(!page->ModeButton(0)->isVisibleTo(page));
        // The count alone would be met by the previous lottery's nine names; the prefix tells the
        // lists apart. The size is tested first so that first() is not called on an empty list.
        QTRY_VERIFY(page->GridNames().size() == 9 && page->GridNames().first().startsWith("分分"));
        w->LotteryList()->setCurrentIndex(2);
        QTRY_VERIFY(page->GridNames().size() == 9 && page->GridNames().first().startsWith("河内"));
        w->LotteryList()->setCurrentIndex(0);
        QVERIFY(page->ModeButton(0)->isVisibleTo(page));
        QCOMPARE(page->PlanSelector()->count(), 2);
    }

    void badRepliesKeepTheWindowsUsable()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        QVERIFY(m_demo->Fault("/pc/code.asp", "malformed"));
        FrmLogin *login = app.OpenLogin();
        QTRY_COMPARE(login->Captcha()->text(), QStringLiteral("?"));
        // An error status is a failed request, even with "OK" in its body: the empty
        // reply's box, no login.
        QVERIFY(m_demo->Fault("/pc/login.asp", "status:500"));
        // The code comes from the service's control address, so it can be had although the picture
        // itself was unreadable.
        login->CodeBox()->setText(captchaCode());
        // Drops earlier boxes, so that the count of one below belongs to this click.
        capture.clear();
        QTest::mouseClick(login->LoginButton(), Qt::LeftButton);
        QTRY_COMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().text, QString());
        QVERIFY(login->isVisible());
        QCOMPARE(app.MainWindow()->UserLabel()->text(), QStringLiteral("登录用户：未登录"));
        login->close();

        app.Session().SetLogin("demo", "demo123", "2030-01-01 00:00:00");
        PlanPage *page = app.MainWindow()->Plans();
        // The page has not been opened by its navigation button here, yet its list must arrive.
        // Waiting for it also makes sure the fault set next hits the following request, not this
        // one.
        QTRY_COMPARE(page->GridNames().size(), 9);
        QVERIFY(m_demo->Fault("/pc/getjihuaname.asp", "empty"));
        QTest::mouseClick(page->ModeButton(1), Qt::LeftButton);
        QTRY_COMPARE(page->NameGrid()->rowCount(), 0);
        QVERIFY(m_demo->Fault("/pc/getjihuaname.asp", "clear"));
        QTest::mouseClick(page->ModeButton(0), Qt::LeftButton);
        QTRY_COMPARE(page->GridNames().size(), 9);
        QVERIFY(m_demo->Fault("/pc/GetContent.asp", "empty"));
        // The box may already be empty, in which case the check below would pass before any reply;
        // the placeholder text makes the clearing visible.
        page->PlanText()->setPlainText("old");
        page->ClickCell(0, 0);
        QTRY_VERIFY(page->PlanText()->toPlainText().isEmpty());
    }
};

// Supplies main() with the application object. The .moc include after it is needed because a
// Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(TestPlansE2e)
#include "test_plans_e2e.moc"
