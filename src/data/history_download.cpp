/*
 * Downloads past draws day by day, from the oldest day up to today, and stores them in batches.
 * Run turns the chosen entry into a number of days, fetches and parses one page for each, and
 * collects the days until the batch is large or old enough to commit. Result.ok is set only after
 * the last batch is stored.
 */
#include "data/history_download.h"

#include "data/data_store.h"
#include "data/draw_replies.h"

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
    // "1000期" gives 1000 / 59 = 16.9, so 17 days back; Run adds today and fetches 18 pages.
    return qRound(count / 59.0);
}

HistoryDownload::Result HistoryDownload::Run(const QString &entry, const Progress &progress)
{
    Result result;
    const int d = DaysBack(entry);
    if (d < 0) {
        result.message = QStringLiteral("请选择最近期数。");
        return result;
    }
    // Each day is replaced atomically and only from a whole page; days are committed
    // in batches because a commit costs more than a page. A failure commits the days
    // handled before it.
    QList<DataStore::ChongqingDay> pending;
    QElapsedTimer batchAge;
    const auto commit = [&]() -> bool {
        if (pending.isEmpty())
            return true;
        const bool ok = m_store.ReplaceChongqingDays(pending);
        // Emptied after a failed commit too, so the same days are not tried twice.
        pending.clear();
        if (!ok)
            result.message = m_store.LastError();
        return ok;
    };

    const QDate today = m_clock.Now().date();
    const QDate first = today.addDays(-d);
    int value = 0;
    if (progress)
        progress(0, d, {});
    for (QDate day = first; day <= today; day = day.addDays(1)) {
        // There are d + 1 days but the maximum is d, so the last step is capped.
        value = qMin(value + 1, d);
        const FetchResult page = m_fetcher.Fetch(DrawRequests::AwardPage(m_addresses, day));
        const QString status = u"正在下载：" + day.toString(QStringLiteral("yyyy-MM-dd"));
        if (progress)
            progress(value, d, status);
        if (!page.ok) {
            result.message = day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 的开奖页面下载失败：") + page.error;
            // If this commit fails as well, the store's error replaces the message just set.
            commit();
            return result;
        }
        ++result.days;
        DrawReplies::DayPage parsed = DrawReplies::ParseAwardPage(page.text, day, day == today);
        if (!parsed.error.isEmpty()) {
            result.message = parsed.error;
            commit();
            return result;
        }
        if (pending.isEmpty())
            batchAge.start();
        pending.append({day, std::move(parsed.draws), std::move(parsed.pending)});
        // The commit runs only once a limit is reached.
        if ((pending.size() >= kDaysPerCommit || batchAge.elapsed() >= kCommitAfterMs) && !commit())
            return result;
    }
    if (!commit())
        return result;
    result.ok = true;
    result.message = QStringLiteral("历史奖号已下载完毕。");
    return result;
}
