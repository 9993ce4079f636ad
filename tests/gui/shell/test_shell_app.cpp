/*
 * Drives the whole shell application through start-up, updating, drawing ticks, navigation and
 * data-file trouble, with the network, the version page and usually the updater replaced by fakes.
 * Each test builds a ShellEnvironment, starts a ShellApp on it and then presses real buttons or
 * calls the app's own steps. Replies arrive from the event loop, so results that depend on a fetch
 * after the start are waited for, and message boxes are captured and checked instead of shown.
 * Most tests share one data folder, so draws stored by one are there for the next; tests that need
 * a known or broken file bring their own folder.
 */
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "gui/analysis/analysis_window.h"
#include "gui/generation/backtest_window.h"
#include "gui/generation/four_star_window.h"
#include "gui/generation/group_window.h"
#include "gui/generation/search_tab.h"
#include "gui/generation/three_star_window.h"
#include "gui/generation/two_star_window.h"
#include "gui/shell/main_window.h"
#include "gui/shell/shell_app.h"
#include "gui/tools/random_sets_window.h"
#include "gui/tools/verification_window.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"
#include "gui/widgets/winning_check_registry.h"
#include "io/platform/updater_launch.h"
#include "io/store/data_store.h"
#include "io/store/secret_box.h"
#include "support/data_file_cases.h"
#include "support/shell_waits.h"
#include "support/store_fixtures.h"

#include <QDir>
#include <QAction>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Canned replies by address part, answered from the event loop; anything else is
// the empty reply.
class FakeFetcher : public PageFetcher
{
public:
    // Keys are parts of an address, values the whole reply body. The choice is made when Fetch is
    // called, so a change here does not touch a request already under way.
    QMap<QString, QString> replies;
    QStringList asked;

    // Picks the reply at once but delivers it through a zero timer, so the caller has its request
    // id before done runs. Qt drops the timer's call if context is destroyed first; the fetcher
    // itself has to outlive its requests, because the callback uses m_live.
    RequestId Fetch(const QString &url, QObject *context, std::function<void(const FetchResult &)> done) override
    {
        asked << url;
        // The default is a failed request with no status and the reason "refused", which
        // countListReloads later looks for in the notice.
        FetchResult r{false, false, 0, {}, QStringLiteral("refused")};
        // There is no break, so when several keys match, the last in the map's sorted order wins.
        // Upper-case letters sort before lower-case ones: a key starting with "qorda/" therefore
        // beats one starting with "GetJHutf.asp" for an address that holds both.
        for (auto it = replies.cbegin(); it != replies.cend(); ++it)
            if (url.contains(it.key()))
                r = {true, false, 200, it.value(), {}};
        // Ids count up from 1, so 0 is not given to any request.
        const RequestId id = ++m_last;
        m_live.insert(id);
        // Removing the id doubles as the test whether the request is still wanted: a cancelled one
        // finds nothing to remove and its done is not called.
        QTimer::singleShot(0, context, [this, id, r, done = std::move(done)] {
            if (m_live.remove(id))
                done(r);
        });
        return id;
    }
    // The timer still fires after this, but does nothing. Cancelling an id that has been answered
    // already has no effect.
    void Cancel(RequestId id) override { m_live.remove(id); }

private:
    RequestId m_last = 0;
    QSet<RequestId> m_live;
};

// Newest first: yesterday's 59 draws, then the day before, ...
QString drawList(int count, bool withDates)
{
    QStringList items;
    QDate day(2026, 12, 13);
    // Periods count down from 59 to 1 within a day. A list of 1000 covers 16 full days (944 draws)
    // and 56 draws of a seventeenth, ending at 261127004.
    int index = 59;
    for (int i = 0; i < count; ++i) {
        const QString id =
            day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
        // 7919 shares no factor with 100000, so the numbers do not repeat within the first 100000
        // draws, and a test can predict them: draw 0 is 00000, draw 1 is 07919, draw 13 is 102947
        // cut to 02947.
        const QString number = QStringLiteral("%1").arg((i * 7919) % 100000, 5, 10, QLatin1Char('0'));
        // The first item reads 261213059|00000|2026-12-13 with dates and 261213059|00000 without.
        // The two forms stand for the two list replies that init sets up.
        items << (withDates ? QString(id + u'|' + number + u'|' + day.toString(QStringLiteral("yyyy-MM-dd")))
                            : QString(id + u'|' + number));
        // After period 1 the list steps to period 59 of the day before, which keeps it strictly
        // newest first.
        if (--index == 0) {
            index = 59;
            day = day.addDays(-1);
        }
    }
    return items.join(u',');
}

}  // namespace

// The members outlive every ShellApp, since each app is local to a test function while the
// environment it gets points back at m_fetcher, m_version and m_updaterArgs. init resets the
// canned replies and recorded arguments but not m_dir, so stored draws carry over from test to
// test.
class TestShellApp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeFetcher m_fetcher;
    // What the fake updater was last started with; empty after init, so an empty list at the end
    // of a test means it was not started.
    QStringList m_updaterArgs;
    // The answer the version request gets. Tests fill it in before starting the app; left as init
    // sets it, it has no body and no headers.
    VersionFetch m_version;

    // Builds a fresh environment around the shared fakes. A test may change the copy it gets, for
    // example its data folder or its updater, without affecting other tests.
    ShellEnvironment environment()
    {
        ShellEnvironment env;
        env.version = QStringLiteral("1.0.0");
        env.dataDir = m_dir.path();
        env.addresses = ServiceAddresses::AllAt(QStringLiteral("http://127.0.0.1:9"));
        env.fetcher = &m_fetcher;
        // The address is ignored, and m_version is read when the timer fires rather than when the
        // request is made. As with the fetcher, nothing is delivered once context is gone.
        env.fetchVersion = [this](const QString &, QObject *context, std::function<void(const VersionFetch &)> done) {
            QTimer::singleShot(0, context, [this, done = std::move(done)] { done(m_version); });
        };
        // Records the arguments and returns a default Outcome, which the shell takes as a
        // successful start: updateAccepted sees it quit without a further message.
        env.startUpdater = [this](const QStringList &args) {
            m_updaterArgs = args;
            return UpdaterLaunch::Outcome{};
        };
        return env;
    }

    // Counts through a second DataStore, so the figure comes from the file and not from what a
    // running app holds in memory. It looks in m_dir, so it says nothing about tests that use a
    // folder of their own.
    int storedDraws()
    {
        DataStore s;
        s.Open(m_dir.path());
        return s.draws().DrawCount();
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so replies
    // added by one test are gone in the next.
    void init()
    {
        m_fetcher.replies.clear();
        m_fetcher.asked.clear();
        m_fetcher.replies.insert(QStringLiteral("GetJHutf.asp?dcount=1000"), drawList(1000, true));
        // The closing "&" keeps this key from matching the address that asks for 1000 draws. That
        // longer list is the one synced into the store; this one, without dates, fills the grid's
        // 100 rows.
        m_fetcher.replies.insert(QStringLiteral("GetJHutf.asp?dcount=100&"), drawList(100, false));
        m_version = {};
        m_updaterArgs.clear();
    }

    void startsWithTheMainWindow()
    {
        MsgBox::Capture capture;
        // The version equals the environment's 1.0.0, so neither the notice nor an update question
        // may appear; the empty capture below checks both.
        m_version.body = QStringLiteral("ver::1.0.0\r\nmsgbox::hidden for the same version\r\n");
        // 04:00 GMT is 12:00 at UTC+8, the time the app's clock must show, give or take the minute
        // the start may take.
        m_version.headers = {{"Date", "Mon, 14 Dec 2026 04:00:00 GMT"}};
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        QVERIFY(app.MainWindow());
        QVERIFY(app.MainWindow()->isVisible());
        QVERIFY(capture.shown().isEmpty());
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->rows(), 100);
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->text(0, 0), QStringLiteral("261213059"));
        QCOMPARE(app.MainWindow()->LatestCaption(), QStringLiteral("重庆时时彩第 261213059 期"));
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->currentRowIndex(), 0);
        QVERIFY(app.DrawTimer().isActive());
        // the service's clock (UTC+8) becomes "now"; the computer's clock is left alone
        QVERIFY(qAbs(app.NowClock().Now().secsTo(QDateTime(QDate(2026, 12, 14), QTime(12, 0)))) < 60);
        QCOMPARE(storedDraws(), 1000);  // the list load keeps the synced 1000

        // a tick shows the countdown to the next period
        app.NowClock().SetFixed(QDateTime(QDate(2026, 12, 14), QTime(0, 20, 0)));
        // With the clock fixed at 00:20:00, the expected countdown of 00:10:00 puts this period's
        // draw at 00:30:00.
        app.Feeds().SetNextQiHao(QStringLiteral("261214001"));
        app.OnTick();
        QCOMPARE(app.MainWindow()->CountdownText(), QStringLiteral("第261214001期:00:10:00"));
    }

    void winningChecksRunInOrder()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        QStringList order;
        QWidget a, b;
        // Recording the countdown text from inside the check shows that the "checking" caption is
        // already up when the first check runs.
        app.WinningChecks().Register(&a, [&] { order << app.MainWindow()->CountdownText() + u'a'; });
        {
            // This widget is destroyed before DuiJiang is called. Its check must be dropped with
            // it, or the order below would hold "gone" between the other two.
            QWidget gone;
            app.WinningChecks().Register(&gone, [&] { order << QStringLiteral("gone"); });
        }
        app.WinningChecks().Register(&b, [&] { order << QStringLiteral("b"); });
        app.DuiJiang();
        QCOMPARE(order, QStringList({"正在兑奖...a", "b"}));
    }

    void threeStarWindowOpensAndTakesPartInTheCheck()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        app.MainWindow()->NavButton(3)->click();
        Frm3Xing *w = app.ThreeStarWindow();
        QVERIFY(w && w->isVisible());
        const QString newest = app.Draws().Draws().first().kaiJiangHao;
        QCOMPARE(w->NewJiangHao(), newest.right(3));
        // Puts the newest draw's last three digits into the output as a sure win, then closes the
        // window: the check has to reach a window that is closed but still alive.
        w->outputField()->setText(newest.right(3));
        w->close();
        // Closed, it gives its native window and backing store back and keeps the rest.
        QTRY_VERIFY(!w->testAttribute(Qt::WA_WState_Created));
        app.DuiJiang();
        QCOMPARE(w->resultLabel()->text(), QStringLiteral("恭喜您，已中奖"));
        // Reopening must bring back the same object with its output intact and its native window
        // created again; the grab then makes it paint once more.
        app.MainWindow()->NavButton(3)->click();
        QCOMPARE(app.ThreeStarWindow(), w);
        QVERIFY(w->isVisible() && w->testAttribute(Qt::WA_WState_Created));
        QCOMPARE(w->outputField()->text(), newest.right(3));
        QVERIFY(!w->grab().isNull());
    }

    void fourStarWindowOpensAndTakesPartInTheCheck()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        app.MainWindow()->NavButton(4)->click();
        Frm4Xing *w = app.FourStarWindow();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("四星做号"));
        const QString newest = app.Draws().Draws().first().kaiJiangHao;
        // A four-star number is the draw's last four digits, so this is a certain hit for the
        // check run after the window is closed.
        w->outputField()->setText(newest.right(4));
        w->close();
        app.DuiJiang();
        QCOMPARE(w->resultLabel()->text(), QStringLiteral("恭喜您，已中奖"));
        app.MainWindow()->NavButton(4)->click();
        QCOMPARE(app.FourStarWindow(), w);
    }

    // nav is the main window's button number: 2 for the two-star window and 6 for the group
    // window. Each is opened once by its button and once by its menu item, and both ways must lead
    // to the same single window.
    void twoStarAndGroupWindowsOpenAndTakePartInTheCheck_data()
    {
        QTest::addColumn<int>("nav");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("二星做号 button") << 2 << false;
        QTest::newRow("二号做号 menu item") << 2 << true;
        QTest::newRow("组选做号 button") << 6 << false;
        QTest::newRow("组选做号 menu item") << 6 << true;
    }

    void twoStarAndGroupWindowsOpenAndTakePartInTheCheck()
    {
        QFETCH(int, nav);
        QFETCH(bool, byMenu);
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        const auto open = [&] {
            if (!byMenu) {
                app.MainWindow()->NavButton(nav)->click();
                return;
            }
            const QString item = nav == 2 ? QStringLiteral("二号做号") : QStringLiteral("组选做号");
            for (QAction *a : app.MainWindow()->menuBar()->findChildren<QAction *>())
                if (a->text() == item) {
                    a->trigger();
                    return;
                }
            // QFAIL returns from the lambda, not from the test. After the first call, the check
            // for a visible window below then stops the test.
            QFAIL("no menu item");
        };
        open();
        GenerationWindow *w = nav == 2 ? static_cast<GenerationWindow *>(app.TwoStarWindow())
                                       : static_cast<GenerationWindow *>(app.GroupWindow());
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), nav == 2 ? QStringLiteral("二星做号") : QStringLiteral("组选做号"));
        const QString newest = app.Draws().Draws().first().kaiJiangHao;
        QString expected = newest.right(nav == 2 ? 2 : 3);
        // The group window compares digits without regard to order, so its newest number is held
        // sorted: a draw ending in 412 would be expected as 124.
        if (nav == 6)
            std::sort(expected.begin(), expected.end());
        QCOMPARE(w->NewJiangHao(), expected);
        w->outputField()->setText(expected);
        w->close();
        app.DuiJiang();
        QCOMPARE(w->resultLabel()->text(), QStringLiteral("恭喜您，已中奖"));
        open();
        QVERIFY(w->isVisible());
        QCOMPARE(nav == 2 ? static_cast<GenerationWindow *>(app.TwoStarWindow())
                          : static_cast<GenerationWindow *>(app.GroupWindow()),
                 w);
    }

    // A scheme file's backtest ("方案回测…") puts a found scheme into its
    // generation window, opened for it.
    void searchOfASchemeFileAppliesToItsWindow()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        QVERIFY(!app.ThreeStarWindow());
        const QString path = m_dir.filePath(QStringLiteral("three.json"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The smallest scheme needed here: it names the three-star window and sets no
            // conditions, so what is applied later comes from the search.
            f.write(R"({"window": "3"})");
        }
        {
            // Answers the menu item's file dialog with the scheme's path. The capture has to be
            // alive while the action is triggered.
            DialogHost::Capture files;
            files.chooseNext(path);
            for (QAction *a : app.MainWindow()->menuBar()->findChildren<QAction *>())
                if (a->text() == QStringLiteral("方案回测…"))
                    a->trigger();
        }
        auto *b = app.MainWindow()->findChild<BacktestWindow *>();
        QVERIFY(b);
        SearchTab *s = b->SearchPage();
        s->TrainBox()->setValue(120);
        s->TestBox()->setValue(60);
        // The spy is attached before the click so that no signal is missed. wait succeeds on a
        // signal that arrives while it is waiting, so the search has to finish through the event
        // loop, within 60 seconds.
        QSignalSpy done(s, &SearchTab::finished);
        s->StartButton()->click();
        QVERIFY(done.wait(60000));
        const Search::Result &r = s->LastResult();
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QVERIFY(!r.changes.isEmpty());

        s->ApplyButton()->click();
        Frm3Xing *w = app.ThreeStarWindow();
        QVERIFY(w && w->isVisible());
        const QString saved = m_dir.filePath(QStringLiteral("applied.json"));
        QVERIFY(w->SaveScheme(saved));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Reads a scheme and writes it out again through its engine, so the saved file and the
        // search result are compared in the same form. A scheme that cannot be read gives an empty
        // object.
        const auto conditions = [](const QByteArray &bytes) {
            const SchemeFile::Loaded l = SchemeFile::Read(bytes, SchemeFile::Use::Generate);
            return l.Ok() ? l.engine->Save() : QJsonObject();
        };
        // The window adds its own draw and 位数 toggles to what it holds.
        const QJsonObject held = conditions(f.readAll()), found = conditions(QJsonDocument(r.scheme).toJson());
        // Guards the loop below, which would pass without comparing anything if the found scheme
        // had failed to load.
        QVERIFY(found.contains(QStringLiteral("tolerance")));
        // Compares in one direction: each found condition must be in the window's scheme with the
        // same value, while extra keys in the window are allowed.
        for (auto it = found.begin(); it != found.end(); ++it)
            QCOMPARE(held.value(it.key()), it.value());
        QCOMPARE(capture.shown().size(), 1);  // the question before the conditions are replaced
        QVERIFY(capture.last().text.startsWith(QStringLiteral("用找到的条件替换三星做号")));
    }

    void updateAccepted()
    {
        MsgBox::Capture capture;
        capture.setNextAnswer(QMessageBox::Yes);
        // Each line is a key, "::" and a value. The doubled backslash puts a backslash and an "n"
        // into the notice, which the shell must turn into a line break; blanks in the address and
        // the folder must survive.
        m_version.body = QStringLiteral(
            "msgbox::notice\\nsecond line\r\nver::2.0.0\r\nupdatefile::http://x/up date.zip\r\nsavefile::C:\\a b\r\n");
        ShellApp app(environment());
        QSignalSpy quit(&app, &ShellApp::quitRequested);
        // An accepted update ends the start: it reports false, no main window is made and
        // quitRequested comes once.
        QVERIFY(!TestSupport::StartShell(app));
        QVERIFY(!app.MainWindow());
        QCOMPARE(quit.count(), 1);
        QCOMPARE(capture.shown().size(), 2);
        QCOMPARE(capture.shown()[0].title, QStringLiteral("翠隼"));
        QCOMPARE(capture.shown()[0].text, QStringLiteral("notice\nsecond line"));
        QCOMPARE(capture.shown()[1].text, QStringLiteral("发现有新版本，是否立即更新？"));
        QCOMPARE(capture.shown()[1].title, QStringLiteral("更新"));
        QCOMPARE(m_updaterArgs, QStringList({"http://x/up date.zip", "C:\\a b"}));
    }

    // Yes hands over to the updater in the program folder, each value one whole argument
    // (blanks, quotes and a closing backslash too), and ends the program. Where the
    // platform says so (Windows), a missing updater or one that cannot start is told
    // and the start goes on as after No; elsewhere the program ends as it always has.
    void updaterInTheProgramFolder_data()
    {
        QTest::addColumn<QString>("lying");  // what lies under the updater's name: "stub", "text" or nothing
        QTest::addColumn<bool>("says");
        QTest::addColumn<QString>("message");  // its first line; empty: the program ends
        QTest::newRow("there") << "stub" << true << "";
        QTest::newRow("there, missing not said") << "stub" << false << "";
        QTest::newRow("missing") << "" << true << "找不到更新程序：";
        QTest::newRow("missing, not said") << "" << false << "";
        QTest::newRow("no program") << "text" << true << "更新程序无法启动：";
    }
    void updaterInTheProgramFolder()
    {
        QFETCH(QString, lying);
        QFETCH(bool, says);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString updater = folder.filePath(UpdaterLaunch::FileName());
        if (lying == u"stub") {
            // The stub is copied under the updater's real file name, so the launch code finds it
            // the way it finds the real one. It writes the arguments it receives to args.txt
            // beside itself.
            const QString stub = QStandardPaths::findExecutable("updater_stub", {QStringLiteral(CUISUN_BIN_DIR)});
            QVERIFY(QFile::copy(stub, updater));
        } else if (lying == u"text") {
            QFile f(updater);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a program\n");
        }
        // The second value has blanks, inner quotes and a closing backslash, the characters that
        // split or merge arguments when a command line is quoted wrongly.
        const QStringList values{"http://x/up date.zip", "C:\\Program Files\\翠隼 \"新\" \\"};
        m_version.body = "ver::2.0.0\r\nupdatefile::" + values[0] + "\r\nsavefile::" + values[1] + "\r\n";
        MsgBox::Capture capture;
        capture.setNextAnswer(QMessageBox::Yes);
        ShellEnvironment env = environment();
        // Replaces the recording fake with the real launch code, pointed at the temporary folder.
        // The folder is declared before the app, so it is still there while the app can use this
        // function.
        env.startUpdater = [&folder, says](const QStringList &args) {
            return UpdaterLaunch::Start(folder.path(), args, says);
        };
        ShellApp app(env);
        QSignalSpy quit(&app, &ShellApp::quitRequested);
        const bool started = TestSupport::StartShell(app);
        // The update question is always shown; a second box appears only where a failed launch is
        // to be told. The version text holds no notice that would add another.
        QCOMPARE(capture.shown().size(), message.isEmpty() ? 1 : 2);
        if (message.isEmpty()) {
            QVERIFY(!started);
            QCOMPARE(quit.count(), 1);
        } else {
            QVERIFY(started && app.MainWindow());
            const MsgBox::Shown &shown = capture.shown()[1];
            QCOMPARE(shown.title, QStringLiteral("更新"));
            QCOMPARE(shown.text.section(u'\n', 0, 0), message);
            QCOMPARE(shown.text.section(u'\n', 1, 1), QDir::toNativeSeparators(updater));
            QCOMPARE(shown.text.section(u'\n', 2), QStringLiteral("本次不更新，程序照常启动。"));
        }
        if (lying == u"stub") {
            QFile got(folder.filePath("args.txt"));
            // The updater is a separate process, so its file is waited for. The content check
            // expects the arguments in order, one to a line.
            QTRY_VERIFY(got.exists());
            QVERIFY(got.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(got.readAll()), values.join(u'\n') + u'\n');
        }
    }

    void updateDeclinedGoesOn()
    {
        MsgBox::Capture capture;
        capture.setNextAnswer(QMessageBox::No);
        m_version.body = QStringLiteral("ver::2.0.0\r\n");
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        QVERIFY(m_updaterArgs.isEmpty());
    }

    void nothingFromAnySource()
    {
        MsgBox::Capture capture;
        {
            // The inner scope ends the seeding app before the second one opens the same folder.
            ShellApp seed(environment());  // leaves 1000 stored draws
            QVERIFY(TestSupport::StartShell(seed));
        }
        // From here every request is refused, so the start has stored draws but no network. It
        // must give up with a message and leave those draws alone.
        m_fetcher.replies.clear();
        ShellApp app(environment());
        QSignalSpy quit(&app, &ShellApp::quitRequested);
        capture.clear();
        QVERIFY(!TestSupport::StartShell(app));
        QCOMPARE(quit.count(), 1);
        QVERIFY(capture.last().text.startsWith(QStringLiteral("数据下载失败，请检查网络是否通畅。\n")));
        // the trend fallback hid the version text of the start-up window
        QVERIFY(app.StartupWindow());
        QVERIFY(!app.StartupWindow()->StatusVisible());
        QVERIFY(!app.MainWindow());
        QCOMPARE(storedDraws(), 1000);  // untouched
    }

    void clearAll()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        // First No, then Yes: refusing must leave the file's 1000 draws, accepting must empty it
        // and hide the main window. The shared folder is then empty until the next test's start
        // syncs it again.
        capture.setNextAnswer(QMessageBox::No);
        QVERIFY(!app.ClearAllDraws());
        QCOMPARE(capture.last().title, QStringLiteral("清空"));
        QCOMPARE(storedDraws(), 1000);
        capture.setNextAnswer(QMessageBox::Yes);
        QVERIFY(app.ClearAllDraws());
        QCOMPARE(capture.last().text, QStringLiteral("操作完成，您必须重新启动软件才能正常运行。"));
        QCOMPARE(storedDraws(), 0);
        QVERIFY(!app.MainWindow()->isVisible());
    }

    void navigationOpensTheHistoryWindowsOnce()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        FrmMain *m = app.MainWindow();
        QVERIFY(!app.AnalysisWindow() && !app.AnalysisOpen());
        m->NavButton(10)->click();
        m->NavButton(11)->click();
        m->NavButton(7)->click();
        QVERIFY(app.CheckWindow() && app.CheckWindow()->isVisible());
        QVERIFY(app.RandomSetsWindow() && app.RandomSetsWindow()->isVisible());
        QVERIFY(app.AnalysisOpen());
        FrmJiangHao *analysis = app.AnalysisWindow();
        m->NavButton(7)->click();
        // Pressing the button again while the window is open must return the same object, not a
        // second one.
        QCOMPARE(app.AnalysisWindow(), analysis);
        QCOMPARE(analysis->Grid()->text(0, 1), QStringLiteral("261213059"));

        // A new stored Chongqing draw presses the open analysis window's "刷新".
        analysis->ViewButtons()->button(1)->click();
        // The reply to the fetch a tick makes once the awaited period is due. The clock is set to
        // 00:32, two minutes after the 00:30 draw, so OnTick asks for it.
        m_fetcher.replies.insert(QStringLiteral("GetJHutf.asp?r="), QStringLiteral("261214001|12345"));
        app.NowClock().SetFixed(QDateTime(QDate(2026, 12, 14), QTime(0, 32, 0)));
        app.Feeds().SetNextQiHao(QStringLiteral("261214001"));
        app.OnTick();
        QTRY_COMPARE(m->NewestQiHao(), QStringLiteral("261214001"));
        // The refresh must keep the view chosen above, showing the new draw's period and number in
        // its first row.
        QCOMPARE(analysis->CurrentView(), DrawAnalysis::View::FenBu);
        QCOMPARE(analysis->Grid()->text(0, 1), QStringLiteral("261214001"));
        QCOMPARE(analysis->Grid()->text(0, 2), QStringLiteral("12345"));

        // Closed, the flag is down and the window gone.
        QPointer<FrmJiangHao> gone(analysis);
        analysis->close();
        QVERIFY(!app.AnalysisOpen());
        // Closing lowers the flag at once but the object is deleted later, from the event loop, so
        // its end is waited for.
        QTRY_VERIFY(!gone);
        // The menu entry opens it afresh on its first view.
        for (QAction *a : m->findChildren<QAction *>())
            if (a->text() == u"开奖列表")
                a->trigger();
        QVERIFY(app.AnalysisOpen());
        // The old window was left on FenBu; starting on JiBen shows that this is a new window and
        // not the closed one.
        QCOMPARE(app.AnalysisWindow()->CurrentView(), DrawAnalysis::View::JiBen);
    }

    // A new Hanoi draw is stored and checked but leaves the open analysis window as it
    // was; only Chongqing draws press its "刷新".
    void hanoiDrawLeavesTheAnalysisWindow()
    {
        MsgBox::Capture capture;
        // Hanoi periods have ten digits, a date and a four-digit index. This list ends at 0100, so
        // the page set up next, with 0101, brings exactly one new draw.
        m_fetcher.replies.insert(QStringLiteral("qorda/GetJHutf.asp"),
                                 QStringLiteral("2612140100|11111,2612140099|22222"));
        // The page writes the period with a four-digit year, 202612140101; it must arrive as
        // 2612140101, in the form the list uses.
        m_fetcher.replies.insert(QStringLiteral("ssc_dxylzzhw.php"),
                                 QStringLiteral("<table><tbody id=\"pagedata\"><tr><td>1</td><td>202612140101</td>"
                                                "<td>54321</td></tr></tbody></table>"));
        QTemporaryDir dir;  // the synced draws only
        ShellEnvironment env = environment();
        // Other tests add draws to the shared folder. The checks for 1000 loaded draws and
        // 261213059 as the newest row need a store holding just what this start syncs.
        env.dataDir = dir.path();
        ShellApp app(env);
        QVERIFY(TestSupport::StartShell(app));
        FrmMain *m = app.MainWindow();
        m->NavButton(7)->click();
        FrmJiangHao *analysis = app.AnalysisWindow();
        QVERIFY(app.AnalysisOpen());
        QCOMPARE(analysis->Grid()->text(0, 1), QStringLiteral("261213059"));
        QWidget checked;
        int checks = 0;
        app.WinningChecks().Register(&checked, [&checks] { ++checks; });

        m->LotteryList()->setCurrentIndex(2);
        QTRY_COMPARE(m->NewestQiHao(), QStringLiteral("2612140100"));
        app.Feeds().UpdateHN_HaoMa();  // the Hanoi tick's fetch
        QTRY_COMPARE(m->NewestQiHao(), QStringLiteral("2612140101"));
        QCOMPARE(m->LatestCaption(), QStringLiteral("河内第 2612140101 期"));
        // One check in all, over both the change of lottery and the arrival of the new draw.
        QCOMPARE(checks, 1);
        // stored, and newer than every Chongqing row, yet the window shows what it showed
        QCOMPARE(StoreFixtures::CountPeriod(app.Store().file(), QStringLiteral("2612140101")), 1);
        QCOMPARE(analysis->Grid()->text(0, 1), QStringLiteral("261213059"));
        QCOMPARE(analysis->LoadedDraws(), 1000);
        // its own "刷新" does show the stored Hanoi rows
        analysis->RefreshButton()->click();
        QCOMPARE(analysis->Grid()->text(0, 1), QStringLiteral("2612140101"));
    }

    // The program says once which file it cannot use and why, shows the network's
    // draws, and leaves the file as it was.
    void unusableDataFileIsSaidOnce_data() { AddDataFileRows(); }
    void unusableDataFileIsSaidOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString whole = WholeDataFile(m_dir.path());
        QTemporaryDir dir;
        const BrokenDataFile file(kind, dir.path(), whole);
        MsgBox::Capture capture;
        ShellEnvironment env = environment();
        env.dataDir = dir.path();
        ShellApp app(env);
        QVERIFY(TestSupport::StartShell(app));
        QCOMPARE(capture.shown().size(), 1);
        const MsgBox::Shown shown = capture.shown().first();
        QVERIFY(shown.icon == MsgBox::Icon::Warning);
        QVERIFY2(shown.text.contains(QDir::toNativeSeparators(file.Path())) && shown.text.contains(reason), qPrintable(shown.text));
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->rows(), 100);
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->text(0, 0), QStringLiteral("261213059"));
        // Loading a longer list makes the app work with its draws again after the file was
        // refused. The grid must follow the network while the notice is not repeated and the
        // file's bytes stay the same.
        m_fetcher.replies.insert(QStringLiteral("GetJHutf.asp?dcount=200&"), drawList(200, false));
        app.MainWindow()->CountList()->setCurrentText(QStringLiteral("200"));
        QTRY_VERIFY(!app.Feeds().IsBusy());
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->rows(), 200);
        QCOMPARE(capture.shown().size(), 1);
        QCOMPARE(file.Bytes(), file.Before());
    }

    // The pages are checked after the main window shows: a damaged file is still
    // said once, as at the start, and the draws the start fetched never reach it.
    void damagedFileSaidAfterTheWindowShows()
    {
        const QString whole = WholeDataFile(m_dir.path());
        QTemporaryDir dir;
        const BrokenDataFile file(QStringLiteral("corrupt body"), dir.path(), whole);
        MsgBox::Capture capture;
        ShellEnvironment env = environment();
        env.dataDir = dir.path();
        ShellApp app(env);
        // Goes on as soon as the main window is up, before the notice about the file is expected,
        // which is why that notice is waited for below.
        QVERIFY(TestSupport::ShowMainWindow(app));
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->rows(), 100);
        QTRY_COMPARE(capture.shown().size(), 1);
        const MsgBox::Shown shown = capture.shown().first();
        QVERIFY(shown.icon == MsgBox::Icon::Warning);
        QVERIFY2(shown.text.contains(QDir::toNativeSeparators(file.Path())) &&
                     shown.text.contains(QStringLiteral("已损坏")),
                 qPrintable(shown.text));
        QCOMPARE(app.Store().file().State(), DataFile::FileState::Unusable);
        QCOMPARE(file.Bytes(), file.Before());
        // Gives the event loop another 50 ms in which a second notice would turn up.
        QTest::qWait(50);
        QCOMPARE(capture.shown().size(), 1);
    }

    // A write that fails after a good start (here a full disk) is said once, with the
    // file and the reason; the main window goes on with what it shows.
    void failedWriteAfterStartIsSaidOnce()
    {
        MsgBox::Capture capture;
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        QVERIFY(capture.shown().isEmpty());
        QVERIFY(StoreFixtures::SetDiskFull(app.Store().file(), true));
        QList<KaiJiangRecord> later;
        // Builds 59 draws a day from 1 January 2027, later than the synced ones, so the merge has
        // new rows to write. For i = 60 the day is 2 January, the index 2, the period 270102002
        // and the number 475140 cut to 75140.
        for (int i = 0; i < 3000; ++i) {
            const QDate day = QDate(2027, 1, 1).addDays(i / 59);
            const int index = i % 59 + 1;
            later.append({day, day.toString("yyMMdd") + QString::number(index).rightJustified(3, u'0'), index,
                          QString::number(i * 7919 % 100000).rightJustified(5, u'0')});
        }
        // The merge is tried twice: both must fail, yet the count below allows a single notice.
        QVERIFY(!app.Store().draws().MergeDraws(later).ok);
        QVERIFY(!app.Store().draws().MergeDraws(later).ok);
        QCOMPARE(capture.shown().size(), 1);
        const MsgBox::Shown shown = capture.shown().first();
        QVERIFY(shown.icon == MsgBox::Icon::Warning);
        QVERIFY2(shown.text.contains(QDir::toNativeSeparators(app.Store().file().FilePath())) &&
                     shown.text.contains("磁盘已满"),
                 qPrintable(shown.text));
        QVERIFY(storedDraws() >= 1000);  // what the start stored stays (a tick may fit one more row)
        QVERIFY(app.MainWindow()->isVisible());
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->rows(), 100);
    }

    void countListReloads()
    {
        MsgBox::Capture capture;
        m_fetcher.replies.insert(QStringLiteral("GetJHutf.asp?dcount=200&"), drawList(200, false));
        ShellApp app(environment());
        QVERIFY(TestSupport::StartShell(app));
        app.MainWindow()->CountList()->setCurrentText(QStringLiteral("200"));
        QTRY_COMPARE(app.MainWindow()->JiangHaoGrid()->rows(), 200);
        // A count whose list does not come: the grid stays, a notice says which address failed.
        capture.clear();
        // No reply key matches a count of 300, so the fetcher answers "refused". The grid keeps
        // its 200 rows and the notice must carry that reason beside the address.
        app.MainWindow()->CountList()->setCurrentText(QStringLiteral("300"));
        QTRY_VERIFY(!capture.shown().isEmpty());
        QVERIFY2(capture.last().text.startsWith(QStringLiteral("开奖列表没有取到：")) &&
                     capture.last().text.contains(QStringLiteral("GetJHutf.asp（refused）")),
                 qPrintable(capture.last().text));
        QCOMPARE(app.MainWindow()->JiangHaoGrid()->rows(), 200);
    }
};

// Qt Test runs the functions in the order they are declared. Those that expect exactly 1000 draws
// in the shared folder stand before navigationOpensTheHistoryWindowsOnce, which stores one more
// there; keep that order when adding tests.
QTEST_MAIN(TestShellApp)
#include "test_shell_app.moc"
