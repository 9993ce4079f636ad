#pragma once
// The start-up chain and the running program's draw timer: start-up window,
// version check, first draw sync, main window, and the feeds each tick.

#include "io/store/data_store.h"
#include "io/feeds/draw_feeds.h"
#include "core/draws/draw_list_model.h"
#include "core/draws/lottery_schedule.h"
#include "io/platform/clock.h"
#include "io/platform/updater_launch.h"
#include "core/generation/kit/condition_records.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "io/net/account_session.h"
#include "io/net/http_client.h"
#include "gui/shell/main_window.h"
#include "gui/shell/startup_window.h"
#include "gui/widgets/winning_check_registry.h"

class Frm2Xing;
class Frm3Xing;
class Frm4Xing;
class Frm5Xing;
class FrmCheckHaoMa;
class FrmZhuXuan;
class FrmLogin;
class FrmRegUser;
class FrmJiangHao;
class FrmJiaoJi;
class FrmPingJie;
class FrmRnd;

struct VersionFetch
{
    QString body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

struct ShellEnvironment
{
    QString version;                   // major.minor.revision
    QString dataDir;
    ServiceAddresses addresses;
    bool demo = false;                 // the addresses point at the local stand-in
    PageFetcher *fetcher = nullptr;
    // Asks for the version reply; done runs later unless context is gone by then.
    std::function<void(const QString &url, QObject *context, std::function<void(const VersionFetch &)> done)>
        fetchVersion;
    // Starts the updater with its two arguments, each one whole argument; a message when
    // the program is to go on without it.
    std::function<UpdaterLaunch::Outcome(const QStringList &arguments)> startUpdater;
    std::function<void()> openServiceSettings;
};

class ShellApp : public QObject
{
    Q_OBJECT
public:
    explicit ShellApp(ShellEnvironment env, QObject *parent = nullptr);
    ~ShellApp() override;

    // Starts the chain and returns; it ends with started() once the main window is up,
    // or with quitRequested() when the program ends without one (update accepted, no
    // draws from any source, start-up window closed).
    void Start();
    bool IsStarted() const { return m_started; }
    // Stops the timer and drops every pending request (the program is closing).
    void Shutdown();

    FrmMain *MainWindow() const { return m_main; }
    FrmMainDownload *StartupWindow() const { return m_startup; }
    DataStore &Store() { return m_store; }
    DrawFeeds &Feeds() { return *m_feeds; }
    DrawListModel &Draws() { return m_draws; }
    Clock &NowClock() { return m_clock; }
    QTimer &DrawTimer() { return m_timer; }

    // One tick of the draw timer (the timer calls it; tests call it directly).
    void OnTick();
    // Runs the winning check of every generation window that has been opened.
    void DuiJiang();
    // Deletes every stored draw after the question; true when the program must end.
    bool ClearAllDraws();

    // The generation windows, each made on its first opening and kept, hidden, when
    // closed; null until then.
    Frm2Xing *TwoStarWindow() const;
    Frm3Xing *ThreeStarWindow() const;
    Frm4Xing *FourStarWindow() const;
    Frm5Xing *FiveStarWindow() const;
    FrmZhuXuan *GroupWindow() const;
    // The generation windows' winning checks, run by DuiJiang.
    WinningCheckRegistry &WinningChecks() { return m_winningChecks; }

    // The one-instance windows opened from the navigation bar; null while closed.
    FrmCheckHaoMa *CheckWindow() const;
    FrmRnd *RandomSetsWindow() const;
    FrmJiangHao *AnalysisWindow() const;
    FrmPingJie *SpliceWindow() const;
    FrmJiaoJi *IntersectionWindow() const;
    // The analysis window is open: a new stored draw presses its "刷新".
    bool AnalysisOpen() const;

    // Account windows (one each, discarded on close) and the login of this run.
    FrmLogin *OpenLogin();
    FrmRegUser *OpenSignUp();
    FrmLogin *LoginWindow() const;
    FrmRegUser *SignUpWindow() const;
    AccountSession &Session() { return m_session; }

signals:
    void started();
    void quitRequested();

private:
    void checkVersion();
    void onVersion(const VersionFetch &raw);
    void syncFirstDraws();
    void onSynced(const SyncResult &r);
    void endStartup();
    void loadMainWindow();
    void apply(const FeedResult &r);
    void onLotteryChanged(int index);
    void mirrorDraws();

    ShellEnvironment m_env;
    DataStore m_store;
    DrawListModel m_draws;
    ConditionRecords m_records;  // the generation windows' records, for the whole run
    WinningCheckRegistry m_winningChecks;
    Clock m_clock;
    std::unique_ptr<DrawFeeds> m_feeds;
    QPointer<FrmMainDownload> m_startup;
    QPointer<FrmMain> m_main;
    QTimer m_timer;
    std::optional<QDateTime> m_serviceTime;
    QPointer<Frm2Xing> m_two;
    QPointer<Frm3Xing> m_three;
    QPointer<Frm4Xing> m_four;
    QPointer<Frm5Xing> m_five;
    QPointer<FrmZhuXuan> m_group;
    QPointer<FrmCheckHaoMa> m_check;
    QPointer<FrmRnd> m_rnd;
    QPointer<FrmJiangHao> m_analysis;
    QPointer<FrmPingJie> m_splice;
    QPointer<FrmJiaoJi> m_intersection;
    AccountSession m_session;
    HttpClient m_http;  // requests answered without waiting (account, plans)
    QPointer<FrmLogin> m_login;
    QPointer<FrmRegUser> m_regUser;
    bool m_started = false;
    bool m_shutDown = false;
};
