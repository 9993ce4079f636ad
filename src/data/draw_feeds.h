#pragma once
// The draw feeds: start-up sync, list loads and newest-draw fetches of the three
// lotteries, over the store, the grid's model and a page fetcher. The window applies
// what each operation returns (pictures, caption, statistics, winning checks).

#include "data/draw_list_model.h"
#include "data/lottery_schedule.h"
#include "data/page_fetcher.h"
#include "data/service_addresses.h"

#include <QStringList>
#include <functional>
#include <optional>

class DataStore;

// "Showing the newest draw": the grid's first row becomes current, the five digit
// pictures and the panel caption change, and the grid's statistics are refreshed.
struct NewestDrawView
{
    QString qiHao;
    QString kaiJiangHao;
    QString caption;       // "重庆时时彩第 " / "腾讯分分彩第 " / "河内第 " + id + " 期"
    QStringList pictures;  // "images/<digit>.gif" per digit, relative to the program folder

    bool operator==(const NewestDrawView &) const = default;
};
NewestDrawView ShowNewestDraw(LotteryKind kind, const QString &qiHao, const QString &kaiJiangHao);

// N of the list requests: the count list's text ("近30期") without "近" and "期".
QString CountFromListText(const QString &text);

struct FeedResult
{
    bool skipped = false;   // another feed request was still waiting; nothing was done
    bool newDraw = false;   // a newer draw became the grid's first row: run the follow-ups
    std::optional<NewestDrawView> view;  // show this as the newest draw
    bool refreshStatistics = false;  // recompute the grid's statistics columns
    QString label;          // text for the countdown label (a failed Chongqing fetch)
    QString title;          // text for the main window's title (a failed Hanoi page)
    int intervalMs = 0;     // the draw timer's new interval; 0 keeps it
};

struct SyncResult
{
    enum class Source { Service, Trend, None };
    Source source = Source::None;
    QString message;        // shown, then the program ends, when both sources failed
};

class DrawFeeds
{
public:
    // value, maximum, text ("正在更新开奖数据源1..." ...); text empty keeps the shown one
    using Progress = std::function<void(int value, int maximum, const QString &text)>;

    DrawFeeds(DataStore &store, PageFetcher &fetcher, DrawListModel &grid, const Clock &clock,
              const ServiceAddresses &addresses = {});

    void SetAddresses(const ServiceAddresses &a) { m_addresses = a; }
    const ServiceAddresses &Addresses() const { return m_addresses; }

    SyncResult SyncJiangHao(const Progress &progress = {});
    FeedResult LoadCQ_List(const QString &count);
    FeedResult GetCQ_HaoMa();
    FeedResult LoadHN_List();
    // Stores the page's draws, recomputes NextQiHao and returns "id|number|date,..."
    // newest first; empty, with *failed set, when the page gave no draw.
    QString GetHN_HaoMa(int count, bool *failed = nullptr);
    // The Hanoi tick's fetch: GetHN_HaoMa(1) and, for a newer id, the grid and view.
    FeedResult UpdateHN_HaoMa();
    FeedResult LoadTX_List(const QString &count);
    FetchResult GetTX_HaoMa();
    FeedResult UpdateTX_HaoMa();

    // Lottery switch: state part (tables, NextQiHao, CaiZhong).
    void SelectLottery(LotteryKind kind);
    LotteryKind CaiZhong() const { return m_caiZhong; }

    // One draw-timer tick; NextQiHao follows the result. The window shows the label,
    // sets the interval and runs the action (RunTickAction does that for the feeds).
    TickResult Tick();
    FeedResult RunTickAction(const TickResult &tick, const QString &count);

    QString NextQiHao() const { return m_nextQiHao; }
    void SetNextQiHao(const QString &id) { m_nextQiHao = id; }
    const KaiJiangTime &Table() const { return m_table; }
    KaiJiangTime &Table() { return m_table; }

    // True while a request of these feeds is waiting; feeds asked meanwhile are skipped.
    bool IsBusy() const { return m_busy; }
    // Ends the minute lottery's waiting loops (the program is closing).
    void Stop() { m_stopped = true; }

private:
    class BusyScope;
    FetchResult fetch(const QString &url);

    DataStore &m_store;
    PageFetcher &m_fetcher;
    DrawListModel &m_grid;
    const Clock &m_clock;
    ServiceAddresses m_addresses;
    LotteryKind m_caiZhong = LotteryKind::ChongQing;
    QString m_nextQiHao;
    KaiJiangTime m_table;
    bool m_busy = false;
    bool m_stopped = false;
};
