#pragma once
// The draw feeds: start-up sync, list loads and newest-draw fetches of the three
// lotteries, over the store, the grid's model and a page fetcher. The window applies
// what each operation brings (pictures, caption, statistics, winning checks).

#include "core/draws/draw_list_model.h"
#include "core/draws/kaijiang_record.h"
#include "core/draws/lottery_schedule.h"
#include "core/draws/service_addresses.h"
#include "io/feeds/page_fetcher.h"
#include "io/platform/clock.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class DrawTable;
class QTimer;

// "Showing the newest draw": the grid's first row becomes current, the five digit
// pictures and the panel caption change, and the grid's statistics are refreshed.
struct NewestDrawView {
    QString qiHao;
    QString kaiJiangHao;
    QString caption;       // "重庆时时彩第 " / "腾讯分分彩第 " / "河内第 " + id + " 期"
    QStringList pictures;  // "images/<digit>.gif" per digit, relative to the program folder

    bool operator==(const NewestDrawView &) const = default;
};
NewestDrawView ShowNewestDraw(LotteryKind kind, const QString &qiHao, const QString &kaiJiangHao);

// N of the list requests: the count list's text ("近30期") without "近" and "期".
QString CountFromListText(const QString &text);

struct FeedResult {
    LotteryKind kind = LotteryKind::ChongQing;  // the lottery the request was made for
    bool newDraw = false;                       // a newer draw became the grid's first row: run the follow-ups
    std::optional<NewestDrawView> view;         // show this as the newest draw
    bool refreshStatistics = false;             // recompute the grid's statistics columns
    QString label;                              // text for the countdown label (a failed Chongqing fetch)
    QString title;                              // text for the main window's title (a failed Hanoi page)
    QString notice;                             // a list the user asked for did not come: said without waiting
    int intervalMs = 0;                         // the draw timer's new interval; 0 keeps it
};

struct SyncResult {
    enum class Source { Service, Trend, None };
    Source source = Source::None;
    QString message;  // shown, then the program ends, when both sources failed
};

// Every operation starts its request and returns at once; what it brings arrives later
// through fed() (grid feeds) or synced() (start-up sync). The grid feeds share one
// channel: a list load (a user's choice) supersedes whatever is pending, a newest-draw
// fetch is not started while another request of the channel is pending, and choosing
// another lottery drops the old lottery's request, so a reply is only ever applied to
// the lottery it was asked for.
class DrawFeeds : public QObject
{
    Q_OBJECT
public:
    // value, maximum, text ("正在更新开奖数据源1..." ...); text empty keeps the shown one
    using Progress = std::function<void(int value, int maximum, const QString &text)>;
    static constexpr int kRetryMs = 1000;

    DrawFeeds(DrawTable &store, PageFetcher &fetcher, DrawListModel &grid, const Clock &clock,
              const ServiceAddresses &addresses = {}, QObject *parent = nullptr);
    ~DrawFeeds() override;

    void SetAddresses(const ServiceAddresses &a) { m_addresses = a; }
    const ServiceAddresses &Addresses() const { return m_addresses; }
    // The minute lottery's pace between two requests while it waits for its draw;
    // also the first wait of a failing feed.
    void SetRetryMs(int ms) { m_retryMs = m_backoffFirstMs = ms; }
    // While a feed's requests keep failing, the ticks ask less and less often: the
    // first wait is `firstMs`, each failure doubles it up to `maxMs`; the first good
    // reply ends it. Unset (0), the last is the followed lottery's draw interval.
    void SetBackoff(int firstMs, int maxMs = 0)
    {
        m_backoffFirstMs = firstMs;
        m_backoffMaxMs = maxMs;
    }
    // Requests that failed in a row; the ticks ask again after this wait.
    int Failures() const { return m_failures; }
    int BackoffMs() const;

    void SyncJiangHao(const Progress &progress = {});
    void LoadCQ_List(const QString &count);
    void GetCQ_HaoMa();
    void LoadHN_List();
    // Stores the page's draws, recomputes NextQiHao and hands over "id|number|date,..."
    // newest first; empty, with failed set, when the page gave no draw.
    void GetHN_HaoMa(int count, std::function<void(const QString &text, bool failed)> done);
    // The Hanoi tick's fetch: GetHN_HaoMa(1) and, for a newer id, the grid and view.
    void UpdateHN_HaoMa();
    void LoadTX_List(const QString &count);
    // Asks for the current minute's draw, a request a second, until it is served.
    void UpdateTX_HaoMa();

    // Lottery switch: state part (tables, NextQiHao, CaiZhong); drops the pending request.
    void SelectLottery(LotteryKind kind);
    LotteryKind CaiZhong() const { return m_caiZhong; }

    // One draw-timer tick; NextQiHao follows the result. The window shows the label,
    // sets the interval and runs the action (RunTickAction does that for the feeds).
    TickResult Tick();
    // A tick's fetch or list load; skipped while the channel has a request pending.
    void RunTickAction(const TickResult &tick, const QString &count);

    QString NextQiHao() const { return m_nextQiHao; }
    void SetNextQiHao(const QString &id) { m_nextQiHao = id; }
    const KaiJiangTime &Table() const { return m_table; }
    KaiJiangTime &Table() { return m_table; }

    // A grid feed's request or the minute lottery's next round is pending, or the start's
    // draws are still to be stored.
    bool IsBusy() const { return m_job != Job::None || m_storePosted; }
    bool IsSyncing() const { return m_syncRequest != 0; }
    // Drops every pending request and timer (the program is closing).
    void Cancel();

signals:
    void fed(const FeedResult &result);
    void synced(const SyncResult &result);
    // The service gave no start-up draws; the trend page is asked instead.
    void syncFallback();

private:
    enum class Job { None, List, Newest, MinuteWait };
    // ShowsFirst::Yes: the handler shows its list before the start's draws are stored.
    enum class ShowsFirst { No, Yes };
    void begin(Job job, const QString &url, std::function<void(const FetchResult &)> handler,
               ShowsFirst showsFirst = ShowsFirst::No);
    void storeSynced();
    void postStore();
    bool event(QEvent *e) override;
    // Only ever posted to this object, so the first user type cannot meet another.
    static constexpr QEvent::Type kStoreEvent = QEvent::User;
    void dropPending();
    void minuteRound();
    void syncFromTrend();
    void reportSync(int value, int maximum, const QString &text);
    // A tick's request came back: a failure lengthens the wait, a reply ends it.
    void noteReply(const FetchResult &f);
    bool waitingAfterFailure() const;
    FeedResult listFailed(LotteryKind kind, const QString &url, const FetchResult &f, bool user) const;

    DrawTable &m_store;
    PageFetcher &m_fetcher;
    DrawListModel &m_grid;
    const Clock &m_clock;
    ServiceAddresses m_addresses;
    LotteryKind m_caiZhong = LotteryKind::ChongQing;
    QString m_nextQiHao;
    KaiJiangTime m_table;

    Job m_job = Job::None;
    RequestId m_request = 0;
    quint64 m_generation = 0;  // a reply of an older generation is dropped
    QTimer *m_retry;
    int m_retryMs = kRetryMs;
    int m_backoffFirstMs = kRetryMs;
    int m_backoffMaxMs = 0;
    int m_failures = 0;
    QDeadlineTimer m_nextTry;  // no tick request before this, after a failure
    bool m_tickAsked = false;  // the list load running was asked by a tick, not the user
    QString m_syncProblem;     // how the service's start-up request went, for the message

    RequestId m_syncRequest = 0;
    // The start-up sync's draws (and the first list's), until the window shows that list.
    std::optional<QList<KaiJiangRecord>> m_unstored;
    bool m_storePosted = false;
    Progress m_syncProgress;
    QTimer *m_creep;
    int m_creepValue = 0;
};
