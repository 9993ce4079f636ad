#pragma once
// Download of past Chongqing draws, one award page per day, into the draw table.

#include "core/draws/lottery_schedule.h"
#include "io/platform/clock.h"
#include "io/feeds/page_fetcher.h"
#include "core/draws/service_addresses.h"

#include "io/store/draw_table.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

// One day page after the other, each asked once the previous one has been handled;
// the outcome arrives through finished(). Destroying it cancels the pending page and
// keeps the days already handled.
class HistoryDownload : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        bool ok = false;
        int days = 0;     // days fetched
        QString message;  // "历史奖号已下载完毕。" or the failure's description
    };

    HistoryDownload(DrawTable &store, PageFetcher &fetcher, const Clock &clock, const ServiceAddresses &addresses,
                    QObject *parent = nullptr);
    ~HistoryDownload() override;

    // "1000期" ... "50000期", the first one selected at load.
    static QStringList Entries();
    // Whole days back of an entry: its count / 59, rounded; -1 for a text without a count.
    static int DaysBack(const QString &entry);

    // Starts the download of an entry; false (and nothing started) while one runs.
    bool Start(const QString &entry);
    bool IsRunning() const { return m_running; }

signals:
    // value, maximum, status text ("正在下载：yyyy-MM-dd"); status empty keeps the shown one
    void progressed(int value, int maximum, const QString &status);
    void finished(const HistoryDownload::Result &result);

private:
    static constexpr int kDaysPerCommit = 32;
    static constexpr int kCommitAfterMs = 1000;

    void fetchDay();
    void onPage(const FetchResult &page);
    bool commit();
    void end(bool ok, const QString &message);

    DrawTable &m_store;
    PageFetcher &m_fetcher;
    const Clock &m_clock;
    ServiceAddresses m_addresses;

    bool m_running = false;
    RequestId m_request = 0;
    QDate m_day, m_today;
    int m_maximum = 0;
    int m_value = 0;
    Result m_result;
    // Each day is replaced atomically and only from a whole page; days are committed
    // in batches because a commit costs more than a page.
    QList<DrawTable::ChongqingDay> m_pending;
    QElapsedTimer m_batchAge;
};
