/*
 * Downloads the award pages of a range of days, oldest first and today last, and stores their
 * draws in batches. Start() works out the range and asks for the first day; each reply reaches
 * onPage(), which parses it, adds it to m_pending and asks for the next day, so one request at a
 * time is open. commit() writes the batch, and end() closes the run with finished().
 */
#include "io/feeds/history_download.h"

#include "io/store/data_file.h"
#include "io/store/draw_table.h"
#include "core/draws/draw_replies.h"

#include <QElapsedTimer>

QStringList HistoryDownload::Entries()
{
    return {QStringLiteral("1000期"), QStringLiteral("1500期"), QStringLiteral("2000期"), QStringLiteral("3000期"),
            QStringLiteral("5000期"), QStringLiteral("10000期"), QStringLiteral("20000期"), QStringLiteral("50000期")};
}

int HistoryDownload::DaysBack(const QString &entry)
{
    QString n = entry;
    n.remove(u'期');
    bool ok = false;
    const int count = n.trimmed().toInt(&ok);
    if (!ok || count < 0)
        return -1;
    // 1000 / 59 = 16.9 gives 17, which makes 18 pages: 17 days back and today.
    return qRound(count / 59.0);
}

HistoryDownload::HistoryDownload(DrawTable &store, PageFetcher &fetcher, const Clock &clock,
                                 const ServiceAddresses &addresses, QObject *parent)
    : QObject(parent), m_store(store), m_fetcher(fetcher), m_clock(clock), m_addresses(addresses)
{
}

HistoryDownload::~HistoryDownload()
{
    // Left part-way: the days handled so far stay.
    m_fetcher.Cancel(m_request);
    if (m_running)
        commit();
}

bool HistoryDownload::Start(const QString &entry)
{
    if (m_running)
        return false;
    m_result = {};
    m_pending.clear();
    const int d = DaysBack(entry);
    if (d < 0) {
        // A text without a count is reported through finished() before Start() returns; false is
        // kept for a run in progress.
        m_result.message = QStringLiteral("请选择最近期数。");
        emit finished(m_result);
        return true;
    }
    m_running = true;
    // Read once, so a run that passes midnight keeps its last day.
    m_today = m_clock.Now().date();
    m_day = m_today.addDays(-d);
    m_maximum = d;
    m_value = 0;
    emit progressed(0, d, {});
    fetchDay();
    return true;
}

void HistoryDownload::fetchDay()
{
    // With a maximum of 17 and 18 pages, the last two pages both report 17.
    m_value = qMin(m_value + 1, m_maximum);
    m_request = m_fetcher.Fetch(DrawRequests::AwardPage(m_addresses, m_day), this,
                                [this](const FetchResult &page) { onPage(page); });
}

void HistoryDownload::onPage(const FetchResult &page)
{
    m_request = 0;
    const QString date = m_day.toString(QStringLiteral("yyyy-MM-dd"));
    emit progressed(m_value, m_maximum, u"正在下载：" + date);
    if (!page.ok) {
        // The failed day was never added to the batch; the whole days before it are still written.
        commit();
        end(false, date + QStringLiteral(" 的开奖页面下载失败：") + page.error);
        return;
    }
    ++m_result.days;
    DrawReplies::DayPage parsed = DrawReplies::ParseAwardPage(page.text, m_day, m_day == m_today);
    if (!parsed.error.isEmpty()) {
        commit();
        end(false, parsed.error);
        return;
    }
    if (m_pending.isEmpty())
        m_batchAge.start();
    m_pending.append({m_day, std::move(parsed.draws), std::move(parsed.pending)});
    // The age counts from the batch's first page and is looked at only when a page arrives.
    if ((m_pending.size() >= kDaysPerCommit || m_batchAge.elapsed() >= kCommitAfterMs) && !commit()) {
        end(false, m_result.message);
        return;
    }
    m_day = m_day.addDays(1);
    if (m_day <= m_today) {
        fetchDay();
        return;
    }
    if (!commit()) {
        end(false, m_result.message);
        return;
    }
    end(true, QStringLiteral("历史奖号已下载完毕。"));
}

bool HistoryDownload::commit()
{
    if (m_pending.isEmpty())
        return true;
    const bool ok = m_store.ReplaceChongqingDays(m_pending);
    m_pending.clear();
    if (!ok)
        m_result.message = m_store.File().LastError();
    return ok;
}

void HistoryDownload::end(bool ok, const QString &message)
{
    // Cleared before the signal, so its slots already see IsRunning() as false.
    m_running = false;
    m_result.ok = ok;
    m_result.message = message;
    emit finished(m_result);
}
