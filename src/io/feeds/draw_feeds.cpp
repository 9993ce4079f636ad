#include "io/feeds/draw_feeds.h"

#include "core/draws/draw_replies.h"
#include "core/model/draw_numbers.h"
#include "io/store/draw_table.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

using DrawReplies::ToRecord;

NewestDrawView ShowNewestDraw(LotteryKind kind, const QString &qiHao, const QString &kaiJiangHao)
{
    NewestDrawView v;
    v.qiHao = qiHao;
    v.kaiJiangHao = kaiJiangHao;
    switch (kind) {
    case LotteryKind::ChongQing:
        v.caption = u"重庆时时彩第 " + qiHao + u" 期";
        break;
    case LotteryKind::TengXun:
        v.caption = u"腾讯分分彩第 " + qiHao + u" 期";
        break;
    case LotteryKind::HaNei:
        v.caption = u"河内第 " + qiHao + u" 期";
        break;
    }
    // One picture per character, in order: "12345" gives images/1.gif to images/5.gif, and an
    // empty number gives no pictures.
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

namespace {

QString fourDigitIndex(const QString &index)
{
    // Pads to the form minuteRound() gives its index, so listed and fetched rows carry ids alike:
    // "7" becomes "0007". An id that is not numeric is kept as it came.
    return DrawNumbers::IsNumeric(index) ? QStringLiteral("%1").arg(index.toInt(), 4, 10, QLatin1Char('0')) : index;
}

// A list reply as the grid shows it and as the store keeps it.
struct ListedDraws {
    QList<DrawRow> rows;
    QList<KaiJiangRecord> records;
};

// Items whose id is not a period id of the lottery are neither shown nor stored.
ListedDraws listedDraws(const QList<FeedItem> &items, int indexDigits)
{
    ListedDraws d;
    for (const FeedItem &item : items) {
        // Skipping before either append keeps rows and records in step, so the same position means
        // the same draw in both.
        if (!DrawNumbers::IsPeriodId(item.id, indexDigits))
            continue;
        d.rows.append({item.id, item.number});
        d.records.append(ToRecord(item, indexDigits));
    }
    return d;
}

// Where a request went and what came back, for a message: the address without
// its query, then the status or the transport's error.
QString requestProblem(const QString &url, const FetchResult &f)
{
    const QString address = QUrl(url).adjusted(QUrl::RemoveQuery).toString();
    QString what;
    // The order of the cases matters: a timeout is named first, then an HTTP status such as 503,
    // then the transport's own error. The last case is a request that succeeded but held no draws.
    if (f.timedOut)
        what = QStringLiteral("超时，没有回复");
    else if (f.status > 0 && !f.ok)
        what = QStringLiteral("HTTP %1").arg(f.status);
    else if (!f.ok)
        what = f.error.isEmpty() ? QStringLiteral("没有回复") : f.error;
    else
        what = QStringLiteral("HTTP %1，回复中没有开奖号").arg(f.status > 0 ? f.status : 200);
    return address + QStringLiteral("（") + what + QStringLiteral("）");
}

// The longest wait between two tick requests of a failing feed: its draw interval.
int drawIntervalMs(LotteryKind kind)
{
    switch (kind) {
    case LotteryKind::ChongQing:
        return 20 * 60 * 1000;
    case LotteryKind::HaNei:
        return 5 * 60 * 1000;
    case LotteryKind::TengXun:
        return 60 * 1000;
    }
    return 60 * 1000;
}

// A draw newer than the grid's first row: shown, followed up, counted.
void markNewDraw(FeedResult &r, LotteryKind kind, const QString &qiHao, const QString &kaiJiangHao)
{
    r.view = ShowNewestDraw(kind, qiHao, kaiJiangHao);
    r.newDraw = true;
    r.refreshStatistics = true;
}

}  // namespace

// Store, fetcher, grid and clock are held by reference and must outlive this object, whose
// destructor still calls the fetcher. The addresses are copied.
DrawFeeds::DrawFeeds(DrawTable &store, PageFetcher &fetcher, DrawListModel &grid, const Clock &clock,
                     const ServiceAddresses &addresses, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_fetcher(fetcher)
    , m_grid(grid)
    , m_clock(clock)
    , m_addresses(addresses)
    , m_retry(new QTimer(this))
    , m_creep(new QTimer(this))
{
    // The table has to match the lottery that m_caiZhong starts with, because SelectLottery() sets
    // it up only on a change to Chongqing.
    InitKaiJiangTime(m_table, LotteryKind::ChongQing);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &DrawFeeds::minuteRound);
    // While the trend page is awaited the bar creeps up every 200 ms, up to its maximum.
    m_creep->setInterval(200);
    connect(m_creep, &QTimer::timeout, this, [this] {
        // At 10 the bar stands still though the timer runs on; the trend reply or a cancel stops
        // it.
        if (m_creepValue < 10)
            reportSync(++m_creepValue, 10, {});
    });
}

DrawFeeds::~DrawFeeds()
{
    // The reply handlers capture this object, so both channels are cancelled before its members
    // go.
    Cancel();
}

void DrawFeeds::Cancel()
{
    storeSynced();  // the program is closing: the start's draws are not lost
    dropPending();
    m_fetcher.Cancel(m_syncRequest);
    m_syncRequest = 0;
    m_creep->stop();
}

void DrawFeeds::dropPending()
{
    // The new generation makes an already delivered or queued reply of the old request harmless,
    // even if cancelling comes too late. The sync and the failure count are left alone.
    ++m_generation;
    m_fetcher.Cancel(m_request);
    m_request = 0;
    m_retry->stop();
    m_job = Job::None;
}

void DrawFeeds::begin(Job job, const QString &url, std::function<void(const FetchResult &)> handler,
                      ShowsFirst showsFirst)
{
    dropPending();
    const quint64 generation = m_generation;
    m_job = job;
    m_request =
        m_fetcher.Fetch(url, this, [this, generation, showsFirst, handler = std::move(handler)](const FetchResult &f) {
            if (generation != m_generation)
                return;  // superseded, or its lottery is no longer followed
            m_job = Job::None;
            m_request = 0;
            // Whatever a reply stores comes after the start's draws.
            if (showsFirst == ShowsFirst::No)
                storeSynced();
            handler(f);
        });
}

void DrawFeeds::reportSync(int value, int maximum, const QString &text)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (m_syncProgress)
        m_syncProgress(value, maximum, text);
}

void DrawFeeds::SyncJiangHao(const Progress &progress)
{
    m_fetcher.Cancel(m_syncRequest);
    m_creep->stop();
    m_syncProgress = progress;
    // The sync adds the service's draws to the stored ones and corrects those it
    // gives another number for; the Chongqing history a user downloaded stays.
    const QString url = DrawRequests::SyncList(m_addresses, TickCount());
    m_syncRequest = m_fetcher.Fetch(url, this, [this, url](const FetchResult &f) {
        m_syncRequest = 0;
        const QList<FeedItem> items = DrawReplies::ParseSyncReply(f.Text());
        if (items.isEmpty()) {
            m_syncProblem = requestProblem(url, f);
            syncFromTrend();
            return;
        }
        const QString text = QStringLiteral("正在更新开奖数据源1...");
        QList<KaiJiangRecord> records;
        records.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (DrawNumbers::IsPeriodId(items[i].id, 3))
                records.append(ToRecord(items[i], 3));
            reportSync(int(i + 1), int(items.size()), i == 0 ? text : QString());
        }
        m_unstored = std::move(records);
        SyncResult result;
        result.source = SyncResult::Source::Service;
        const QPointer<DrawFeeds> alive(this);
        emit synced(result);
        // Stored at once unless the first list is on its way (see LoadCQ_List).
        if (alive && !IsBusy())
            storeSynced();
    });
}

void DrawFeeds::syncFromTrend()
{
    emit syncFallback();
    // The trend page, asked with the code of an empty table.
    reportSync(0, 10, {});
    // An earlier sync may have left the bar part way, so the creep starts from zero each time.
    m_creepValue = 0;
    m_creep->start();
    const QString url = DrawRequests::TrendPage(m_addresses, 7, TickCount());
    m_syncRequest = m_fetcher.Fetch(url, this, [this, url](const FetchResult &page) {
        m_syncRequest = 0;
        m_creep->stop();
        SyncResult result;
        // A page refused before parsing, or one without a single draw, counts as no page.
        const QList<FeedItem> rows = page.Text().isEmpty() || !DrawReplies::PageRefusal(page.text).isEmpty()
                                         ? QList<FeedItem>()
                                         : DrawReplies::ParseTrendPage(page.text);
        // The source stays None here, which tells the receiver that both addresses failed.
        if (rows.isEmpty()) {
            // Which addresses were asked and what they answered, under the usual words.
            result.message = QStringLiteral("数据下载失败，请检查网络是否通畅。\n") + m_syncProblem + u'\n' +
                             requestProblem(url, page);
            emit synced(result);
            return;
        }
        QList<KaiJiangRecord> records;
        // Progress counts from zero here: 30 rows report 0 to 29 against a maximum of 29, where
        // the service list counts from 1 to its size.
        const int maximum = int(rows.size()) - 1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            records.append(ToRecord(rows[i], 3));
            reportSync(int(qMin<qsizetype>(i, maximum)), maximum,
                       i == 0 ? QStringLiteral("正在更新开奖数据源2...") : QString());
        }
        // A public page only fills gaps and mends rows that are not five digits.
        m_store.MergeDraws(records, DrawTable::Correction::MalformedOnly, DrawTable::StoredLottery::HaNei);
        result.source = SyncResult::Source::Trend;
        emit synced(result);
    });
}

void DrawFeeds::storeSynced()
{
    m_storePosted = false;
    if (!m_unstored)
        return;
    const QList<KaiJiangRecord> records = std::move(*m_unstored);
    m_unstored.reset();
    m_store.MergeDraws(records, DrawTable::Correction::Always, DrawTable::StoredLottery::HaNei);
}

// The start's draws go into the file once the window has painted its first list (10 ms
// for 400 000 stored draws): behind the paint events, which are posted at low priority.
void DrawFeeds::postStore()
{
    if (!m_unstored || m_storePosted)
        return;
    m_storePosted = true;
    QCoreApplication::postEvent(this, new QEvent(kStoreEvent), Qt::LowEventPriority - 1);
}

bool DrawFeeds::event(QEvent *e)
{
    if (e->type() != kStoreEvent)
        return QObject::event(e);
    storeSynced();
    return true;
}

void DrawFeeds::LoadCQ_List(const QString &count)
{
    const QString url = DrawRequests::CQ_List(m_addresses, count, TickCount());
    begin(
        Job::List, url,
        [this, url, user = !m_tickAsked](const FetchResult &f) {
            noteReply(f);
            // A failed request leaves the grid as it was, and says so.
            if (!f.ok) {
                emit fed(listFailed(LotteryKind::ChongQing, url, f, user));
                postStore();
                return;
            }
            m_grid.Reset();
            FeedResult r;
            r.kind = LotteryKind::ChongQing;
            r.refreshStatistics = true;
            const ListedDraws d = listedDraws(DrawReplies::ParseListReply(f.Text()), 3);
            if (!d.rows.isEmpty()) {
                // The Chongqing list drops the Hanoi rows; stored Chongqing draws stay.
                if (m_unstored)
                    *m_unstored += d.records;  // after the sync's, so that the list's numbers win
                else
                    m_store.MergeDraws(d.records, DrawTable::Correction::Always, DrawTable::StoredLottery::HaNei);
                m_grid.SetDraws(d.rows);
                m_nextQiHao = NextQiHaoCQ(d.rows.first().qiHao, m_clock.Now());
                r.view = ShowNewestDraw(LotteryKind::ChongQing, d.rows.first().qiHao, d.rows.first().kaiJiangHao);
            }
            emit fed(r);
            postStore();
        },
        ShowsFirst::Yes);
}

FeedResult DrawFeeds::listFailed(LotteryKind kind, const QString &url, const FetchResult &f, bool user) const
{
    FeedResult r;
    r.kind = kind;
    r.label = QStringLiteral("开奖列表没有更新：") + (f.status > 0 ? QStringLiteral("HTTP %1").arg(f.status) : f.error);
    // A tick's failure changes the label only; the notice is kept for a load the user asked for,
    // or it would come up again with each failed retry.
    if (user)
        r.notice = QStringLiteral("开奖列表没有取到：%1\n表格保持原样。").arg(requestProblem(url, f));
    return r;
}

void DrawFeeds::noteReply(const FetchResult &f)
{
    // Only the request's success counts. A good reply without the awaited draw also resets the
    // count, so asking goes on at the normal pace.
    if (f.ok) {
        m_failures = 0;
        return;
    }
    ++m_failures;
    // The count is raised first because BackoffMs() works from it; the first failure already gives
    // the first wait.
    m_nextTry = QDeadlineTimer(BackoffMs());
}

int DrawFeeds::BackoffMs() const
{
    if (m_failures == 0)
        return 0;
    const qint64 most = m_backoffMaxMs > 0 ? m_backoffMaxMs : drawIntervalMs(m_caiZhong);
    qint64 wait = m_backoffFirstMs;
    // With a first wait of 1000 ms and a limit of 60000, failures one to six give 1000, 2000,
    // 4000, 8000, 16000 and 32000; the seventh reaches 64000 and is cut to 60000. Stopping at the
    // limit also keeps the doubling from overflowing in a long outage.
    for (int i = 1; i < m_failures && wait < most; ++i)
        wait *= 2;
    return static_cast<int>(std::min(wait, most));
}

bool DrawFeeds::waitingAfterFailure() const
{
    return m_failures > 0 && !m_nextTry.hasExpired();
}

void DrawFeeds::GetCQ_HaoMa()
{
    if (IsBusy())
        return;
    begin(Job::Newest, DrawRequests::CQ_Newest(m_addresses, TickCount()), [this](const FetchResult &reply) {
        noteReply(reply);
        FeedResult r;
        r.kind = LotteryKind::ChongQing;
        if (!reply.ok) {
            r.label = reply.error;
            emit fed(r);
            return;
        }
        const QList<FeedItem> items = DrawReplies::ParseListReply(reply.text);
        if (items.isEmpty())
            return;
        const FeedItem &d = items.first();
        // Only the awaited period is accepted. A draw with another id, one already on top of the
        // grid or a malformed id changes nothing and sends no signal, and the awaited id stays.
        if (d.id != m_nextQiHao || d.id == m_grid.NewestId() || !DrawNumbers::IsPeriodId(d.id, 3))
            return;
        m_grid.InsertNewest({d.id, d.number});
        m_nextQiHao = NextQiHaoCQ(d.id, m_clock.Now());
        r.intervalMs = 1000;
        m_store.MergeDraws({ToRecord(d, 3)});
        markNewDraw(r, LotteryKind::ChongQing, d.id, d.number);
        emit fed(r);
    });
}

void DrawFeeds::LoadHN_List()
{
    const QString url = DrawRequests::HN_List(m_addresses, TickCount());
    begin(Job::List, url, [this, url, user = !m_tickAsked](const FetchResult &f) {
        noteReply(f);
        if (!f.ok) {
            emit fed(listFailed(LotteryKind::HaNei, url, f, user));
            return;
        }
        FeedResult r;
        r.kind = LotteryKind::HaNei;
        r.refreshStatistics = true;
        m_grid.Reset();
        // The Hanoi times are set up here, when the list arrives, since SelectLottery() prepares
        // the table for Chongqing alone.
        InitKaiJiangTime(m_table, LotteryKind::HaNei);
        const ListedDraws d = listedDraws(DrawReplies::ParseListReply(f.Text()), 4);
        if (!d.rows.isEmpty()) {
            m_store.MergeDraws(d.records);
            m_grid.SetDraws(d.rows);
            m_nextQiHao = NextQiHaoHN(d.rows.first().qiHao, m_clock.Now());
            r.view = ShowNewestDraw(LotteryKind::HaNei, d.rows.first().qiHao, d.rows.first().kaiJiangHao);
        }
        emit fed(r);
    });
}

void DrawFeeds::GetHN_HaoMa(int count, std::function<void(const QString &text, bool failed)> done)
{
    // There is no busy check here, so a direct call replaces a pending request. If this one is
    // itself replaced, done is not called at all, so a caller must not count on an answer.
    begin(Job::Newest, DrawRequests::HanoiPage(m_addresses, count, TickCount()),
          [this, done = std::move(done)](const FetchResult &f) {
              noteReply(f);
              const QList<FeedItem> items = DrawReplies::ParseHanoiPage(f.Text());
              QList<KaiJiangRecord> records;
              QStringList parts;
              for (const FeedItem &item : items) {
                  parts << item.id + u'|' + item.number + u'|' + item.date;
                  records.append(ToRecord(item, 4));
              }
              // A page without draws keeps NextQiHao, so the next tick asks again.
              if (records.isEmpty()) {
                  // A failed request and a page without draws both end here; done may be empty, so
                  // it is tested before each call.
                  if (done)
                      done({}, true);
                  return;
              }
              // The next id and the store are brought up to date before done runs, so the callback
              // already sees the new state.
              m_nextQiHao = NextQiHaoHN(records.first().qiHao, m_clock.Now());
              m_store.MergeDraws(records, DrawTable::Correction::MalformedOnly);
              if (done)
                  done(parts.join(u','), false);
          });
}

void DrawFeeds::UpdateHN_HaoMa()
{
    if (IsBusy())
        return;
    GetHN_HaoMa(1, [this](const QString &text, bool failed) {
        FeedResult r;
        r.kind = LotteryKind::HaNei;
        if (failed) {
            r.title = QStringLiteral("获取开奖号错误。。。。。");
            emit fed(r);
            return;
        }
        // The text is "id|number|date" per draw, joined by commas, newest first. The part before
        // the first comma is the newest draw, and its first two fields are the id and the number.
        const auto fields = QStringView(text).split(u',').first().split(u'|');
        const QString id = fields[0].toString();
        const QString number = fields.size() > 1 ? fields[1].toString() : QString();
        // The draw is already stored at this point; a repeated id only spares the grid a double
        // row and the window a second round of follow-ups.
        if (id == m_grid.NewestId())
            return;
        m_grid.InsertNewest({id, number});
        markNewDraw(r, LotteryKind::HaNei, id, number);
        emit fed(r);
    });
}

void DrawFeeds::LoadTX_List(const QString &count)
{
    const QString url = DrawRequests::TX_List(m_addresses, count, TickCount());
    begin(Job::List, url, [this, url, user = !m_tickAsked](const FetchResult &f) {
        noteReply(f);
        if (!f.ok) {
            emit fed(listFailed(LotteryKind::TengXun, url, f, user));
            return;
        }
        FeedResult r;
        r.kind = LotteryKind::TengXun;
        r.refreshStatistics = true;
        const QList<FeedItem> items = DrawReplies::ParseListReply(f.Text());
        m_grid.Reset();
        if (!items.isEmpty()) {
            QList<DrawRow> rows;
            // These draws go to the grid alone: neither this list nor minuteRound() writes to the
            // store or sets the next id.
            for (const FeedItem &item : items)
                rows.append({fourDigitIndex(item.id), item.number});
            m_grid.SetDraws(rows);
            // The view takes its id from the padded rows, not from the raw items, so the caption
            // and the grid agree.
            r.view = ShowNewestDraw(LotteryKind::TengXun, rows.first().qiHao, rows.first().kaiJiangHao);
        }
        emit fed(r);
    });
}

void DrawFeeds::UpdateTX_HaoMa()
{
    // A waiting round keeps the job at MinuteWait, so later ticks stop here and do not start a
    // second chain of requests.
    if (IsBusy())
        return;
    minuteRound();
}

// One request for the current minute's draw; until it comes, another follows a
// retry period later, for the minute of that moment. Failed requests are repeated too.
void DrawFeeds::minuteRound()
{
    // The minute is fixed when the request goes out, and the reply is compared with that value
    // even if the clock has moved on.
    const int m = TxCurrentIndex(m_clock.Now());
    begin(Job::MinuteWait, DrawRequests::TX_Newest(m_addresses, TickCount()), [this, m](const FetchResult &reply) {
        noteReply(reply);
        const QList<FeedItem> items = DrawReplies::ParseListReply(reply.Text());
        // The ids are compared as numbers, so "0815" matches 815. If 815 is awaited and "0814"
        // comes, the round waits and asks again for whichever minute it is then.
        if (items.isEmpty() || !DrawNumbers::IsNumeric(items.first().id) || items.first().id.toInt() != m) {
            // begin() has just cleared the job; without setting it again the channel would look
            // free during the pause. After a good reply the backoff is 0 and the retry period
            // decides; with the default settings a third failure in a row waits 4000 ms.
            m_job = Job::MinuteWait;
            // A failing service is asked less and less often, its draw not yet served every round.
            m_retry->start(std::max(m_retryMs, BackoffMs()));
            return;
        }
        const QString index = QStringLiteral("%1").arg(m, 4, 10, QLatin1Char('0'));
        FeedResult r;
        r.kind = LotteryKind::TengXun;
        m_grid.InsertNewest({index, items.first().number});
        markNewDraw(r, LotteryKind::TengXun, index, items.first().number);
        r.intervalMs = 1000;
        emit fed(r);
    });
}

void DrawFeeds::SelectLottery(LotteryKind kind)
{
    // Choosing the lottery already followed keeps its pending request running.
    if (kind != m_caiZhong)
        dropPending();
    // The old lottery's next id means nothing for Chongqing, so it is cleared until the Chongqing
    // list or a tick supplies one.
    if (kind == LotteryKind::ChongQing && m_caiZhong != LotteryKind::ChongQing) {
        InitKaiJiangTime(m_table, LotteryKind::ChongQing);
        m_nextQiHao.clear();
    }
    m_caiZhong = kind;
}

TickResult DrawFeeds::Tick()
{
    // This only works out the next step and starts no request; the caller passes the result to
    // RunTickAction() for that.
    const TickResult t = DrawTick(m_caiZhong, m_nextQiHao, m_grid.NewestId(), m_table, m_clock.Now());
    m_nextQiHao = t.nextQiHao;
    return t;
}

void DrawFeeds::RunTickAction(const TickResult &tick, const QString &count)
{
    // A pending request answers this tick's question too; after failures the
    // ticks wait their turn.
    if (IsBusy() || waitingAfterFailure())
        return;
    if (tick.action == TickAction::LoadList) {
        // The flag needs to hold only during the call, as LoadCQ_List() copies it into its
        // handler. Cleared at once, it cannot mark a later load by the user as a tick's.
        m_tickAsked = true;
        LoadCQ_List(count);
        m_tickAsked = false;
        return;
    }
    if (tick.action != TickAction::FetchNewest)
        return;
    switch (m_caiZhong) {
    case LotteryKind::ChongQing:
        GetCQ_HaoMa();
        break;
    case LotteryKind::TengXun:
        UpdateTX_HaoMa();
        break;
    case LotteryKind::HaNei:
        UpdateHN_HaoMa();
        break;
    }
}
