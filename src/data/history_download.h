#pragma once
// Download of past Chongqing draws, one award page per day, into the draw table.

#include "data/lottery_schedule.h"
#include "data/page_fetcher.h"
#include "data/service_addresses.h"

#include <QStringList>
#include <functional>

class DataStore;

class HistoryDownload
{
public:
    // value, maximum, status text ("正在下载：yyyy-MM-dd")
    using Progress = std::function<void(int value, int maximum, const QString &status)>;

    struct Result
    {
        bool ok = false;
        int days = 0;     // days fetched
        QString message;  // "历史奖号已下载完毕。" or the failure's description
    };

    HistoryDownload(DataStore &store, PageFetcher &fetcher, const Clock &clock, const ServiceAddresses &addresses)
        : m_store(store), m_fetcher(fetcher), m_clock(clock), m_addresses(addresses)
    {
    }

    // "1000期" ... "50000期", the first one selected at load.
    static QStringList Entries();
    // Whole days back of an entry: its count / 59, rounded; -1 for a text without a count.
    static int DaysBack(const QString &entry);

    Result Run(const QString &entry, const Progress &progress = {});

private:
    static constexpr int kDaysPerCommit = 32;
    static constexpr int kCommitAfterMs = 1000;

    DataStore &m_store;
    PageFetcher &m_fetcher;
    const Clock &m_clock;
    ServiceAddresses m_addresses;
};
