/*
 * Takes the program from its start-up window to its end as a chain of callbacks: the store is
 * opened, the version reply is read, the first draws are synced, and only then is the main window
 * built and the timer started. Each link starts the next when its answer arrives, and checks
 * m_shutDown first because the user may have closed the program while it waited. From then on
 * DrawFeeds reports results to apply, while changes in the m_draws model reach the grid through
 * mirrorDraws. Shutdown is the common end of all paths and the flag it sets is not taken back.
 */
#include "gui/shell/shell_app.h"
#include "gui/generation/backtest_window.h"
#include "gui/widgets/dialog_host.h"

#include "core/update/update_check.h"
#include "gui/analysis/analysis_window.h"
#include "gui/generation/five_star_window.h"
#include "gui/generation/four_star_window.h"
#include "gui/generation/group_window.h"
#include "gui/generation/three_star_window.h"
#include "gui/generation/two_star_window.h"
#include "gui/online/account_windows.h"
#include "gui/online/plan_page.h"
#include "gui/shell/download_window.h"
#include "gui/shell/import_dialog.h"
#include "gui/shell/main_window.h"
#include "gui/shell/startup_window.h"
#include "gui/tools/intersection_window.h"
#include "gui/tools/random_sets_window.h"
#include "gui/tools/splice_window.h"
#include "gui/tools/verification_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/bring_to_front.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/winning_check_registry.h"

#include <QApplication>
#include <QComboBox>

ShellApp::ShellApp(ShellEnvironment env, QObject *parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    // The fetcher is dereferenced here, so the environment must carry one. Everything is read from
    // m_env because env has already been moved from.
    m_feeds = std::make_unique<DrawFeeds>(m_store.draws(), *m_env.fetcher, m_draws, m_clock, m_env.addresses);
    connect(m_feeds.get(), &DrawFeeds::fed, this, &ShellApp::apply);
    // Only the starting interval: the timer itself waits for onSynced, and apply and OnTick change
    // the interval when a feed asks for it.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ShellApp::OnTick);
    // Whatever ends the event loop ends the waits with it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ShellApp::Shutdown);
}

ShellApp::~ShellApp()
{
    // The waits end before any window goes, so no tick or answer arrives halfway through the
    // deletes.
    Shutdown();
    // A QPointer does not own its window, so both are deleted by hand. It has to happen in this
    // body, while the store, session and HTTP client that the windows were handed still exist;
    // deleting a null pointer does nothing.
    delete m_main;
    delete m_startup;
}

// Reached from the closing main window, endStartup, aboutToQuit and the destructor, often more
// than one of them in a run, so each step here must bear being repeated.
void ShellApp::Shutdown()
{
    // Set before the cancels, so a callback that runs during them already finds the program shut
    // down.
    m_shutDown = true;
    m_timer.stop();
    m_feeds->Cancel();
    m_http.CancelAll();
}

void ShellApp::Start()
{
    m_startup = new FrmMainDownload;
    m_startup->show();
    // Closed by the user before the main window is up, it ends the program.
    connect(m_startup, &QDialog::finished, this, [this] {
        // Both flags matter, since the program closes this window itself too: onSynced sets
        // m_started before its close, and endStartup sets m_shutDown. Without them a normal start
        // would end in quitRequested.
        if (!m_started && !m_shutDown)
            endStartup();
    });
    // The pages of a large file are checked while the start goes on (0.1 s for
    // 400 000 draws); nothing is stored before that check has answered.
    m_store.Open(m_env.dataDir, DataFile::BodyCheck::Later);
    // A file that cannot be used is said so once and left as it is; the run goes on
    // with the network's draws and stores nothing.
    if (m_store.file().State() != DataFile::FileState::Ready)
        MsgBox::Warning(m_startup, m_store.file().ProblemMessage());
    connect(&m_store.file(), &DataFile::bodyChecked, this, [this](const QString &problem) {
        if (problem.isEmpty())
            return;
        // The check may answer during the start or long after it, so the message belongs to
        // whichever window is up; the cast gives both branches one pointer type.
        MsgBox::Warning(m_main ? static_cast<QWidget *>(m_main) : m_startup.data(), m_store.file().ProblemMessage());
        // The windows showing stored draws follow the closed file.
        emit m_store.file().drawsChanged(true);
    });
    // A later failure (a full disk, another program's lock) is said once; the
    // program goes on with the draws it shows.
    connect(&m_store.file(), &DataFile::failed, this,
            [this](const QString &message) { MsgBox::Notice(m_main, message); });
    // Last, so that the store's problems are already being listened for when the chain goes on.
    checkVersion();
}

// Ends a run that never got its main window. Shutdown comes before close, because the close can
// emit finished, whose handler would otherwise call this again and ask to quit twice.
void ShellApp::endStartup()
{
    Shutdown();
    if (m_startup)
        m_startup->close();
    emit quitRequested();
}

void ShellApp::checkVersion()
{
    if (m_shutDown)
        return;
    // Without a version fetch or a main address there is nobody to ask, and the start goes
    // straight on to the draws.
    if (!m_env.fetchVersion || m_env.addresses.main.isEmpty()) {
        syncFirstDraws();
        return;
    }
    // The tick count changes the address from one start to the next, so an HTTP cache has no older
    // reply to give.
    m_env.fetchVersion(m_env.addresses.main + QStringLiteral("/pc/checkver.asp?r=") + QString::number(TickCount()),
                       this, [this](const VersionFetch &raw) { onVersion(raw); });
}

// Each message box here runs an event loop of its own, in which the user can close the start-up
// window. That is why m_shutDown is looked at again after the boxes and not just on entry.
void ShellApp::onVersion(const VersionFetch &raw)
{
    if (m_shutDown)
        return;
    m_serviceTime = UpdateCheck::ServiceTime(raw.headers);
    const UpdateCheck::Reply reply = UpdateCheck::ParseReply(raw.body, m_env.version);
    for (const QString &notice : reply.notices) {
        MsgBox::Information(m_startup, notice, QStringLiteral("翠隼"));
        if (m_shutDown)
            return;  // the program was closed while the notice was up
    }
    // The question is asked only when the reply offers an update; no offer and a "No" both
    // continue with the draws.
    if (!UpdateCheck::OffersUpdate(reply, m_env.version) ||
        !MsgBox::Question(m_startup, QStringLiteral("发现有新版本，是否立即更新？"), QStringLiteral("更新"))) {
        syncFirstDraws();
        return;
    }
    if (m_shutDown)
        return;
    if (m_env.startUpdater) {
        const UpdaterLaunch::Outcome handed = m_env.startUpdater({reply.updateFile, reply.saveFile});
        // An empty message means the updater has taken over, and the program falls through to
        // endStartup to make way for it.
        if (!handed.message.isEmpty()) {
            // No updater to hand over to: said once, and the start goes on as after No.
            MsgBox::Warning(m_startup, handed.message, QStringLiteral("更新"));
            syncFirstDraws();
            return;
        }
    }
    endStartup();
}

// Both connections are made before SyncJiangHao is called, so an answer given during the call is
// not missed. They are single-shot because the feeds object lives on after the start. If no
// fallback happens, its connection stays, and the m_startup check covers a signal that comes after
// the window is gone.
void ShellApp::syncFirstDraws()
{
    if (m_shutDown)
        return;
    connect(
        m_feeds.get(), &DrawFeeds::syncFallback, this,
        [this] {
            if (m_startup)
                m_startup->SetStatusVisible(false);
        },
        Qt::SingleShotConnection);
    connect(m_feeds.get(), &DrawFeeds::synced, this, &ShellApp::onSynced, Qt::SingleShotConnection);
    m_feeds->SyncJiangHao([this](int value, int maximum, const QString &text) {
        if (m_startup)
            m_startup->SetProgress(value, maximum, text);
    });
}

void ShellApp::onSynced(const SyncResult &r)
{
    if (m_shutDown)
        return;
    // No source gave any draws, so there is nothing to show and the program ends, after the reason
    // if there is one.
    if (r.source == SyncResult::Source::None) {
        if (!r.message.isEmpty())
            MsgBox::Information(m_startup, r.message);
        endStartup();
        return;
    }
    // The computer's clock stays as it is: the service's time becomes "now" here.
    if (m_serviceTime)
        m_clock.SetOffsetMs(QDateTime::currentDateTime().msecsTo(*m_serviceTime));
    // Set before the start-up window is closed, so that its finished handler takes the close as
    // part of a normal start.
    m_started = true;
    // The main window is shown before the start-up window closes. The other way round there would
    // be a moment with no window open, which Qt by default takes as the end of the program.
    loadMainWindow();
    m_startup->close();
    m_startup->deleteLater();
    m_timer.start();
    emit started();
}

// Builds the main window and ties it to the feeds, store and session. The connections come first
// and the first load last, so that nothing the load reports is lost.
void ShellApp::loadMainWindow()
{
    m_main = new FrmMain(m_env.version);
    // Closing only hides the window; the destructor deletes it, and code running after the close
    // can still use the pointer.
    m_main->setAttribute(Qt::WA_DeleteOnClose, false);
    m_main->SetMainAddress(QUrl(m_env.addresses.main));
    m_main->SetDemoMode(m_env.demo);
    connect(&m_draws, &QAbstractItemModel::modelReset, this, &ShellApp::mirrorDraws);
    connect(&m_draws, &QAbstractItemModel::rowsInserted, this, &ShellApp::mirrorDraws);
    connect(m_main, &FrmMain::countListChanged, this, [this](const QString &count) {
        switch (m_feeds->CaiZhong()) {
        case LotteryKind::ChongQing:
            m_feeds->LoadCQ_List(count);
            break;
        case LotteryKind::TengXun:
            m_feeds->LoadTX_List(count);
            break;
        // The Hanoi list is loaded without a count, so a new count changes nothing there.
        case LotteryKind::HaNei:
            break;
        }
    });
    connect(m_main, &FrmMain::closing, this, &ShellApp::Shutdown);
    connect(m_main, &FrmMain::lotteryChanged, this, &ShellApp::onLotteryChanged);
    connect(m_main, &FrmMain::clearAllRequested, this, [this] {
        if (ClearAllDraws())
            emit quitRequested();
    });
    GenerationEnv generation;
    generation.storedDraws = &m_store.draws();
    generation.lookups = &m_store.lookups();
    generation.draws = &m_draws;
    generation.dataDir = m_env.dataDir;
    // Asks m_clock at each call, so the windows follow the offset set from the service's time and
    // not the computer's clock.
    generation.now = [this] { return m_clock.Now(); };
    generation.records = &m_records;
    generation.registry = &m_winningChecks;
    // Kept when closed: every setting and the output stay for the next opening.
    const auto open = [this, generation](auto &slot) {
        using W = std::remove_pointer_t<decltype(slot.data())>;
        OpenOnce(
            slot, [this, &generation] { return new W(generation, m_main); }, OnClose::Keep);
    };
    m_main->SetNavAction(3, [this, open] { open(m_three); });
    m_main->SetNavAction(2, [this, open] { open(m_two); });
    m_main->SetNavAction(4, [this, open] { open(m_four); });
    m_main->SetNavAction(5, [this, open] { open(m_five); });
    m_main->SetNavAction(6, [this, open] { open(m_group); });
    m_main->SetNavAction(8, [this] { FrmPingJie::Open(m_splice, m_main); });
    m_main->SetNavAction(9, [this] { FrmJiaoJi::Open(m_intersection, m_main); });
    m_main->SetNavAction(7,
                         [this] { OpenOnce(m_analysis, [this] { return new FrmJiangHao(m_store.draws(), m_main); }); });
    m_main->SetNavAction(10,
                         [this] { OpenOnce(m_check, [this] { return new FrmCheckHaoMa(m_store.draws(), m_main); }); });
    m_main->SetNavAction(11, [this] {
        OpenOnce(m_rnd, [this] {
            return new FrmRnd({&m_store.randomSets(),
                               [this] {
                                   // Collected anew at each call, so the window gets the draws the
                                   // main grid mirrors at that time, not those from when it was
                                   // opened.
                                   QStringList numbers;
                                   for (const DrawRow &d : m_draws.Draws())
                                       numbers << d.kaiJiangHao;
                                   return numbers;
                               }},
                              m_main);
        });
    });
    connect(m_main, &FrmMain::downloadRequested, this, [this] {
        // exec returns only when the dialog is closed, so it can live on the stack. Its event loop
        // keeps the draw timer ticking meanwhile.
        FrmDownload dialog(m_store.draws(), *m_env.fetcher, m_clock, m_env.addresses, m_main);
        dialog.exec();
    });
    connect(m_main, &FrmMain::importRequested, this, [this] {
        // What the import changes reaches the open windows through the store's signal.
        auto *dialog = new FrmImport(m_store.draws(), m_main);
        // open returns at once, unlike exec above, so the dialog must outlive this function and
        // deletes itself when closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    // A scheme found in a scheme file's backtest goes into its generation window,
    // opened as from the main window.
    const auto openWindow = [this, open](const QString &window) -> GenerationWindow * {
        const auto opened = [&open](auto &slot) -> GenerationWindow * {
            open(slot);
            return slot.data();
        };
        // The names are those a scheme carries in its "window" value: "3" opens or raises the
        // three-star window and returns it. Any other name gives null, which the caller reports as
        // a scheme not applied.
        if (window == u"5")
            return opened(m_five);
        if (window == u"4")
            return opened(m_four);
        if (window == u"3")
            return opened(m_three);
        if (window == u"2")
            return opened(m_two);
        if (window == u"group")
            return opened(m_group);
        return nullptr;
    };
    connect(m_main, &FrmMain::backtestRequested, this, [this, openWindow] {
        const auto path = DialogHost::ChooseFile(
            m_main, {QStringLiteral("方案回测"), false, QStringLiteral("条件方案 (*.json)"), QStringLiteral("json")});
        // A cancelled file choice leaves path empty and w null, and nothing opens.
        BacktestWindow *w = path ? BacktestWindow::OpenFile(*path, &m_store.draws(), m_env.dataDir, m_main) : nullptr;
        if (w)
            w->ApplyTo([openWindow](const QJsonObject &scheme) {
                GenerationWindow *g = openWindow(scheme.value(QStringLiteral("window")).toString());
                return g && g->ApplyFoundScheme(scheme);
            });
    });
    if (m_env.openServiceSettings)
        connect(m_main, &FrmMain::serviceSettingsRequested, this, m_env.openServiceSettings);
    // m_main is the context object, so the connection ends with the window, and a later session
    // change cannot reach a deleted one.
    connect(&m_session, &AccountSession::changed, m_main,
            [this] { m_main->ShowAccount(m_session.User(), m_session.Validity()); });
    connect(m_main, &FrmMain::loginRequested, this, &ShellApp::OpenLogin);
    connect(m_main, &FrmMain::signUpRequested, this, &ShellApp::OpenSignUp);
    connect(m_main, &FrmMain::logoutRequested, &m_session, &AccountSession::Logout);
    connect(m_main->Plans(), &PlanPage::submitToIntersection, this, [this](const QString &text) {
        FrmJiaoJi *w = FrmJiaoJi::Open(m_intersection, m_main);
        // The text goes into the first empty one of the eight boxes; when all are filled, none is
        // overwritten.
        for (int i = 0; i < 8; ++i)
            if (w->Rich1(i)->text().isEmpty()) {
                w->Rich1(i)->setText(text);
                break;
            }
    });
    m_main->SetNavAction(1, [this] {
        if (m_feeds->CaiZhong() == LotteryKind::TengXun)
            m_feeds->LoadTX_List(m_main->CountList()->currentText());
    });
    m_main->Plans()->SetServices(&m_http, m_env.addresses, &m_session);

    m_main->show();
    m_main->ShowBanner();
    // The grid is set up before the first load, whose model changes come back through mirrorDraws.
    m_main->InitJiangHaoList();
    m_feeds->LoadCQ_List(m_main->CountList()->currentText());
    m_main->ShowHomePage();
}

void ShellApp::mirrorDraws()
{
    if (!m_main)
        return;
    QList<KaiJiangRecord> rows;
    rows.reserve(m_draws.Draws().size());
    for (const DrawRow &d : m_draws.Draws())
        rows.append({QDate(), d.qiHao, 0, d.kaiJiangHao});
    // A new first row shifts the others down with their cells; anything else redraws all.
    const int shown = m_main->JiangHaoGrid()->rows();
    // Example: the grid shows 103, 102, 101 and the model now holds 104, 103, 102, 101. There is
    // one row more, and the grid's first cell, 103, equals the model's second row, so only 104 is
    // inserted. An empty grid, several new rows or another lottery's list fail the test and are
    // drawn in full.
    if (rows.size() == shown + 1 && shown > 0 && m_main->JiangHaoGrid()->text(0, 0) == rows.value(1).qiHao)
        m_main->InsertNewestDraw(rows.first());
    else
        m_main->SetDraws(rows);
}

void ShellApp::onLotteryChanged(int index)
{
    // An index outside the list is brought into range, so -1, a combo box without a selection,
    // becomes 0. The cast relies on the list's order matching the values of LotteryKind.
    const auto kind = static_cast<LotteryKind>(std::clamp(index, 0, 2));
    m_feeds->SelectLottery(kind);
    if (kind == LotteryKind::TengXun)
        m_feeds->LoadTX_List(m_main->CountList()->currentText());
    else if (kind == LotteryKind::HaNei)
        m_feeds->LoadHN_List();
}

// Each field of the result stands alone, and an empty one leaves its part of the window as it was.
// Results that arrive during the first sync are dropped, as there is no main window yet.
void ShellApp::apply(const FeedResult &r)
{
    if (!m_main || m_shutDown)
        return;
    if (r.view) {
        m_main->ShowLatestDraw(r.view->caption, r.view->kaiJiangHao);
        m_main->JiangHaoGrid()->setCurrentRowIndex(0);
    }
    if (!r.label.isEmpty())
        m_main->SetCountdownText(r.label);
    if (!r.title.isEmpty())
        m_main->setWindowTitle(r.title);
    if (!r.notice.isEmpty())
        MsgBox::Notice(m_main, r.notice);
    // Setting the interval of a running timer also starts its wait afresh; 0 means keep the
    // present pace.
    if (r.intervalMs > 0)
        m_timer.setInterval(r.intervalMs);
    // The selected plan is shown again a little after a new draw, while its page is on.
    if (r.newDraw && r.kind != LotteryKind::HaNei && m_main->CurPage() == 2)
        m_main->Plans()->StartRefreshDelay();
    // Only stored draws (Chongqing, Hanoi) are checked; the minute lottery's never. The
    // analysis window follows the store's Chongqing rows by itself.
    if (r.newDraw && r.kind != LotteryKind::TengXun)
        DuiJiang();
}

// The feeds decide what a tick means; this only carries it out. The label and interval are set
// before the action runs, so what the action reports through apply comes after them.
void ShellApp::OnTick()
{
    if (!m_main)
        return;
    const TickResult t = m_feeds->Tick();
    if (t.labelChanged)
        m_main->SetCountdownText(t.label);
    if (t.intervalMs > 0)
        m_timer.setInterval(t.intervalMs);
    if (t.action != TickAction::None)
        m_feeds->RunTickAction(t, m_main->CountList()->currentText());
}

void ShellApp::DuiJiang()
{
    // The notice takes the countdown's place on the label until a later tick or feed result writes
    // a new text.
    m_winningChecks.RunAll([this](QWidget *) {
        if (m_main)
            m_main->SetCountdownText(QStringLiteral("正在兑奖..."));
    });
}

// This getter and the similar ones below are defined here because converting a QPointer needs the
// complete class, which the header only declares. A QPointer turns null when its window is
// destroyed, so callers get null and not a dangling pointer.
Frm2Xing *ShellApp::TwoStarWindow() const
{
    return m_two;
}

Frm3Xing *ShellApp::ThreeStarWindow() const
{
    return m_three;
}

Frm4Xing *ShellApp::FourStarWindow() const
{
    return m_four;
}

Frm5Xing *ShellApp::FiveStarWindow() const
{
    return m_five;
}

FrmZhuXuan *ShellApp::GroupWindow() const
{
    return m_group;
}

FrmCheckHaoMa *ShellApp::CheckWindow() const
{
    return m_check;
}

FrmRnd *ShellApp::RandomSetsWindow() const
{
    return m_rnd;
}

FrmJiangHao *ShellApp::AnalysisWindow() const
{
    return m_analysis;
}

FrmPingJie *ShellApp::SpliceWindow() const
{
    return m_splice;
}

FrmJiaoJi *ShellApp::IntersectionWindow() const
{
    return m_intersection;
}

FrmLogin *ShellApp::OpenLogin()
{
    // The signal is connected inside the maker, so once for each window made; raising an existing
    // one adds no second connection.
    return OpenOnce(m_login, [this] {
        auto *w = new FrmLogin({&m_http, m_env.addresses, &m_session, &m_store.login()}, m_main);
        connect(w, &FrmLogin::signUpRequested, this, &ShellApp::OpenSignUp);
        return w;
    });
}

FrmRegUser *ShellApp::OpenSignUp()
{
    return OpenOnce(m_regUser, [this] {
        auto *w = new FrmRegUser({&m_http, m_env.addresses, &m_session, &m_store.login()}, m_main);
        // A finished sign-up opens the login window, or brings back the one already there, and
        // fills in the new account.
        connect(w, &FrmRegUser::signedUp, this,
                [this](const QString &user, const QString &password) { OpenLogin()->Fill(user, password); });
        return w;
    });
}

FrmLogin *ShellApp::LoginWindow() const
{
    return m_login;
}

FrmRegUser *ShellApp::SignUpWindow() const
{
    return m_regUser;
}

bool ShellApp::AnalysisOpen() const
{
    // A window that exists but is hidden does not count as open.
    return m_analysis && m_analysis->isVisible();
}

// False means the user said no and nothing was deleted. Otherwise the main window is closed here,
// which leads to Shutdown through its closing signal, and the caller is left to ask for the quit.
bool ShellApp::ClearAllDraws()
{
    if (!MsgBox::Question(m_main, QStringLiteral("确定要清空所有开奖号码？"), QStringLiteral("清空")))
        return false;
    m_store.draws().ClearAllDraws();
    MsgBox::Information(m_main, QStringLiteral("操作完成，您必须重新启动软件才能正常运行。"));
    // Checked again because the message box ran an event loop in which the window may have gone.
    if (m_main)
        m_main->close();
    return true;
}
