/*
 * Fetches lottery draws from the services and passes them to the store, the grid and the caller.
 * Tick works out from the clock and the awaited period whether something is due, and RunTickAction
 * routes that to a loader or a newest-draw method. These parse the reply, update m_grid, merge
 * into m_store except for Tencent draws, and return a FeedResult for the caller to show. Methods
 * that open a BusyScope share m_busy, so one started while another waits for a page does nothing.
 * m_nextQiHao carries the awaited period from one step to the next Tick.
 */
#include "data/draw_feeds.h"

#include "data/data_store.h"
#include "data/draw_replies.h"

#include <QTimer>

using DrawReplies::ToRecord;

NewestDrawView ShowNewestDraw(LotteryKind kind, const QString &qiHao, const QString &kaiJiangHao)
{
    NewestDrawView v;
    v.qiHao = qiHao;
    v.kaiJiangHao = kaiJiangHao;
    switch (kind) {
    case LotteryKind::ChongQing: v.caption = u"重庆时时彩第 " + qiHao + u" 期"; break;
    case LotteryKind::TengXun: v.caption = u"腾讯分分彩第 " + qiHao + u" 期"; break;
    case LotteryKind::HaNei: v.caption = u"河内第 " + qiHao + u" 期"; break;
    }
    // One picture per character in draw order: "12345" gives images/1.gif to images/5.gif.
    for (QChar c : kaiJiangHao)
        v.pictures << u"images/" + c + u".gif";
    return v;
}

QString CountFromListText(const QString &text)
{
    QString n = text;
    n.remove(u'近');
    n.remove(u'期');
    return n;
}

// Guards against re-entry: only the scope that finds the flag clear becomes its owner and clears
// it on leaving. An inner scope reports Entered() false and leaves the flag set for the outer one.
// m_owner has to be read from the flag before the constructor body sets it.
class DrawFeeds::BusyScope
{
public:
    explicit BusyScope(bool &flag) : m_flag(flag), m_owner(!flag) { m_flag = true; }
    ~BusyScope()
    {
        if (m_owner)
            m_flag = false;
    }
    bool Entered() const { return m_owner; }

private:
    bool &m_flag;
    bool m_owner;
};

namespace {

FeedResult skippedResult()
{
    FeedResult r;
    r.skipped = true;
    return r;
}

QString fourDigitIndex(const QString &index)
{
    // "7" becomes "0007", the form UpdateTX_HaoMa gives its rows, so ids in the grid compare
    // equal. A text that is not numeric is kept as it is.
    return DrawReplies::IsNumeric(index) ? QStringLiteral("%1").arg(index.toInt(), 4, 10, QLatin1Char('0')) : index;
}

// A list reply as the grid shows it and as the store keeps it.
struct ListedDraws
{
    QList<DrawRow> rows;
    QList<KaiJiangRecord> records;
};

// Items whose id is not a period id of the lottery are neither shown nor stored.
ListedDraws listedDraws(const QList<FeedItem> &items, int indexDigits)
{
    ListedDraws d;
    for (const FeedItem &item : items) {
        if (!DrawReplies::IsPeriodId(item.id, indexDigits))
            continue;
        d.rows.append({item.id, item.number});
        d.records.append(ToRecord(item, indexDigits));
    }
    return d;
}

// A draw newer than the grid's first row: shown, followed up, counted.
void markNewDraw(FeedResult &r, LotteryKind kind, const QString &qiHao, const QString &kaiJiangHao)
{
    r.view = ShowNewestDraw(kind, qiHao, kaiJiangHao);
    r.newDraw = true;
    r.refreshStatistics = true;
}

}  // namespace

DrawFeeds::DrawFeeds(DataStore &store, PageFetcher &fetcher, DrawListModel &grid, const Clock &clock,
                     const ServiceAddresses &addresses)
    : m_store(store), m_fetcher(fetcher), m_grid(grid), m_clock(clock), m_addresses(addresses)
{
    InitKaiJiangTime(m_table, LotteryKind::ChongQing);
}

FetchResult DrawFeeds::fetch(const QString &url)
{
    return m_fetcher.Fetch(url);
}

SyncResult DrawFeeds::SyncJiangHao(const Progress &progress)
{
    SyncResult result;
    BusyScope busy(m_busy);
    if (!busy.Entered())
        return result;
    const auto report = [&](int value, int maximum, const QString &text) {
        if (progress)
            progress(value, maximum, text);
    };

    // The sync adds the service's draws to the stored ones and corrects those it
    // gives another number for; the Chongqing history a user downloaded stays.
    const QList<FeedItem> items = DrawReplies::ParseSyncReply(fetch(DrawRequests::SyncList(m_addresses, TickCount())).Text());
    if (!items.isEmpty()) {
        const QString text = QStringLiteral("正在更新开奖数据源1...");
        QList<KaiJiangRecord> records;
        records.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            // A skipped item still moves the bar, so it ends at items.size(). The text goes out
            // with the first step only; later steps pass an empty one.
            if (DrawReplies::IsPeriodId(items[i].id, 3))
                records.append(ToRecord(items[i], 3));
            report(int(i + 1), int(items.size()), i == 0 ? text : QString());
        }
        m_store.MergeDraws(records, DataStore::Correction::Always, DataStore::StoredLottery::HaNei);
        result.source = SyncResult::Source::Service;
        return result;
    }

    // Fallback: the trend page, asked with the code of an empty table.
    // While the page is awaited the bar creeps up every 200 ms, up to its maximum.
    report(0, 10, {});
    // Declared before the timer, whose handler refers to it. At 200 ms a step the bar is full
    // after 2 seconds and then stands still.
    int waited = 0;
    QTimer creep;
    QObject::connect(&creep, &QTimer::timeout, &creep, [&] {
        if (waited < 10)
            report(++waited, 10, {});
    });
    creep.start(200);
    const FetchResult page = fetch(DrawRequests::TrendPage(m_addresses, 7, TickCount()));
    creep.stop();
    // A page refused before parsing counts as no page.
    if (page.Text().isEmpty() || !DrawReplies::PageRefusal(page.text).isEmpty()) {
        result.message = QStringLiteral("数据下载失败，请检查网络是否通畅。");
        return result;
    }
    const QList<FeedItem> rows = DrawReplies::ParseTrendPage(page.text);
    QList<KaiJiangRecord> records;
    const int maximum = int(rows.size()) - 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        records.append(ToRecord(rows[i], 3));
        report(int(qMin<qsizetype>(i, maximum)), maximum, i == 0 ? QStringLiteral("正在更新开奖数据源2...") : QString());
    }
    // A public page only fills gaps and mends rows that are not five digits.
    if (!records.isEmpty())
        m_store.MergeDraws(records, DataStore::Correction::MalformedOnly, DataStore::StoredLottery::HaNei);
    result.source = SyncResult::Source::Trend;
    return result;
}

FeedResult DrawFeeds::LoadCQ_List(const QString &count)
{
    BusyScope busy(m_busy);
    if (!busy.Entered())
        return skippedResult();
    FeedResult r;
    r.refreshStatistics = true;
    // Cleared before the fetch, so the grid stays empty while the page is awaited and when the
    // reply has no usable draw.
    m_grid.Reset();
    const QList<FeedItem> items = DrawReplies::ParseListReply(fetch(DrawRequests::CQ_List(m_addresses, count, TickCount())).Text());
    if (items.isEmpty())
        return r;
    const ListedDraws d = listedDraws(items, 3);
    if (d.rows.isEmpty())
        return r;
    // The Chongqing list drops the Hanoi rows; stored Chongqing draws stay.
    m_store.MergeDraws(d.records, DataStore::Correction::Always, DataStore::StoredLottery::HaNei);
    m_grid.SetDraws(d.rows);
    m_nextQiHao = NextQiHaoCQ(d.rows.first().qiHao, m_clock.Now());
    r.view = ShowNewestDraw(LotteryKind::ChongQing, d.rows.first().qiHao, d.rows.first().kaiJiangHao);
    return r;
}

FeedResult DrawFeeds::GetCQ_HaoMa()
{
    BusyScope busy(m_busy);
    if (!busy.Entered())
        return skippedResult();
    FeedResult r;
    const FetchResult reply = fetch(DrawRequests::CQ_Newest(m_addresses, TickCount()));
    if (!reply.ok) {
        r.label = reply.error;
        return r;
    }
    const QList<FeedItem> items = DrawReplies::ParseListReply(reply.text);
    if (items.isEmpty())
        return r;
    const FeedItem &d = items.first();
    // Only the awaited period is taken. Another period, a draw already at the top or an odd id
    // leaves the grid, the store and m_nextQiHao alone, so a later tick can ask again.
    if (d.id != m_nextQiHao || d.id == m_grid.NewestId() || !DrawReplies::IsPeriodId(d.id, 3))
        return r;
    m_grid.InsertNewest({d.id, d.number});
    m_nextQiHao = NextQiHaoCQ(d.id, m_clock.Now());
    r.intervalMs = 1000;
    m_store.MergeDraws({ToRecord(d, 3)});
    markNewDraw(r, LotteryKind::ChongQing, d.id, d.number);
    return r;
}

FeedResult DrawFeeds::LoadHN_List()
{
    BusyScope busy(m_busy);
    if (!busy.Entered())
        return skippedResult();
    FeedResult r;
    r.refreshStatistics = true;
    const QList<FeedItem> items = DrawReplies::ParseListReply(fetch(DrawRequests::HN_List(m_addresses, TickCount())).Text());
    // Unlike the Chongqing list, the old rows stay until the reply is in. The table switches to
    // Hanoi even when the reply is empty.
    m_grid.Reset();
    InitKaiJiangTime(m_table, LotteryKind::HaNei);
    if (items.isEmpty())
        return r;
    const ListedDraws d = listedDraws(items, 4);
    if (d.rows.isEmpty())
        return r;
    m_store.MergeDraws(d.records);
    m_grid.SetDraws(d.rows);
    m_nextQiHao = NextQiHaoHN(d.rows.first().qiHao, m_clock.Now());
    r.view = ShowNewestDraw(LotteryKind::HaNei, d.rows.first().qiHao, d.rows.first().kaiJiangHao);
    return r;
}

QString DrawFeeds::GetHN_HaoMa(int count, bool *failed)
{
    // Assumed failed until the draws are merged, so the early return below needs no handling of
    // its own.
    if (failed)
        *failed = true;
    const QList<FeedItem> items = DrawReplies::ParseHanoiPage(fetch(DrawRequests::HanoiPage(m_addresses, count, TickCount())).Text());
    QList<KaiJiangRecord> records;
    QStringList parts;
    for (const FeedItem &item : items) {
        // One draw reads "id|number|date" and draws are joined by commas; UpdateHN_HaoMa takes the
        // text apart by the same two characters.
        parts << item.id + u'|' + item.number + u'|' + item.date;
        records.append(ToRecord(item, 4));
    }
    // A page without draws keeps NextQiHao, so the next tick asks again.
    if (records.isEmpty())
        return {};
    m_nextQiHao = NextQiHaoHN(records.first().qiHao, m_clock.Now());
    m_store.MergeDraws(records, DataStore::Correction::MalformedOnly);
    if (failed)
        *failed = false;
    return parts.join(u',');
}

FeedResult DrawFeeds::UpdateHN_HaoMa()
{
    BusyScope busy(m_busy);
    if (!busy.Entered())
        return skippedResult();
    FeedResult r;
    bool failed = false;
    const QString text = GetHN_HaoMa(1, &failed);
    if (failed) {
        r.title = QStringLiteral("获取开奖号错误。。。。。");
        return r;
    }
    // The fields are views into text, which therefore has to outlive them; id and number are
    // copied out.
    const auto fields = QStringView(text).split(u',').first().split(u'|');
    const QString id = fields[0].toString();
    const QString number = fields.size() > 1 ? fields[1].toString() : QString();
    // The draw is already on top. GetHN_HaoMa has by now merged it and set the next period, so
    // only the display is left out.
    if (id == m_grid.NewestId())
        return r;
    m_grid.InsertNewest({id, number});
    markNewDraw(r, LotteryKind::HaNei, id, number);
    return r;
}

FeedResult DrawFeeds::LoadTX_List(const QString &count)
{
    BusyScope busy(m_busy);
    if (!busy.Entered())
        return skippedResult();
    FeedResult r;
    r.refreshStatistics = true;
    const QList<FeedItem> items = DrawReplies::ParseListReply(fetch(DrawRequests::TX_List(m_addresses, count, TickCount())).Text());
    m_grid.Reset();
    if (items.isEmpty())
        return r;
    // These draws go to the grid only and m_nextQiHao is not touched; ids are padded to four
    // digits and not checked as period ids.
    QList<DrawRow> rows;
    for (const FeedItem &item : items)
        rows.append({fourDigitIndex(item.id), item.number});
    m_grid.SetDraws(rows);
    r.view = ShowNewestDraw(LotteryKind::TengXun, rows.first().qiHao, rows.first().kaiJiangHao);
    return r;
}

FetchResult DrawFeeds::GetTX_HaoMa()
{
    // Asks again a second after each failure until a reply succeeds. A stop also ends the loop,
    // possibly with a failed reply, so the caller has to look at m_stopped before using it.
    for (;;) {
        FetchResult reply = fetch(DrawRequests::TX_Newest(m_addresses, TickCount()));
        if (reply.ok || m_stopped)
            return reply;
        m_fetcher.Wait(1000);
    }
}

FeedResult DrawFeeds::UpdateTX_HaoMa()
{
    BusyScope busy(m_busy);
    if (!busy.Entered())
        return skippedResult();
    FeedResult r;
    // Waits until the service serves the current minute's draw; the minute is
    // recomputed on every round.
    int m = 0;
    QString number;
    for (;;) {
        m = TxCurrentIndex(m_clock.Now());
        const FetchResult reply = GetTX_HaoMa();
        if (m_stopped)
            return r;
        const QList<FeedItem> items = DrawReplies::ParseListReply(reply.text);
        // The numeric test comes first because toInt gives 0 for other text, which would match an
        // index of 0. Comparing as numbers lets "0615" match 615.
        if (!items.isEmpty() && DrawReplies::IsNumeric(items.first().id) && items.first().id.toInt() == m) {
            number = items.first().number;
            break;
        }
        m_fetcher.Wait(1000);
        if (m_stopped)
            return r;
    }
    const QString index = QStringLiteral("%1").arg(m, 4, 10, QLatin1Char('0'));
    m_grid.InsertNewest({index, number});
    markNewDraw(r, LotteryKind::TengXun, index, number);
    r.intervalMs = 1000;
    return r;
}

void DrawFeeds::SelectLottery(LotteryKind kind)
{
    // Returning to Chongqing restores its timetable and forgets the awaited period; choosing it
    // again while active changes neither. The Hanoi table is set in LoadHN_List.
    if (kind == LotteryKind::ChongQing && m_caiZhong != LotteryKind::ChongQing) {
        InitKaiJiangTime(m_table, LotteryKind::ChongQing);
        m_nextQiHao.clear();
    }
    m_caiZhong = kind;
}

TickResult DrawFeeds::Tick()
{
    const TickResult t = DrawTick(m_caiZhong, m_nextQiHao, m_grid.NewestId(), m_table, m_clock.Now());
    m_nextQiHao = t.nextQiHao;
    return t;
}

FeedResult DrawFeeds::RunTickAction(const TickResult &tick, const QString &count)
{
    // A list load asked for by a tick is the Chongqing one whatever lottery is selected; count
    // matters only here.
    if (tick.action == TickAction::LoadList)
        return LoadCQ_List(count);
    if (tick.action != TickAction::FetchNewest)
        return {};
    // The lottery is read now, not at the time of the tick, so a SelectLottery between the two
    // calls changes the method run.
    switch (m_caiZhong) {
    case LotteryKind::ChongQing: return GetCQ_HaoMa();
    case LotteryKind::TengXun: return UpdateTX_HaoMa();
    case LotteryKind::HaNei: return UpdateHN_HaoMa();
    }
    return {};
}
