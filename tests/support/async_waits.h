#pragma once
// Waiting, in a test, for what an asynchronous operation brings: the feeds, the
// history download, a request and the program's start-up.

#include "io/feeds/draw_feeds.h"
#include "io/feeds/history_download.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <optional>

namespace TestSupport {

// Runs the event loop of a test or benchmark until done() holds or the time is up.
template <class Done>
bool WaitUntil(Done done, int ms = 20000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Runs one feed operation; the result it brought, or nothing when its request ended
// without one (a repeated id, an unawaited id, an empty newest reply).
template <class Start>
std::optional<FeedResult> Feed(DrawFeeds &feeds, Start start, int ms = 20000)
{
    std::optional<FeedResult> got;
    const auto c = QObject::connect(&feeds, &DrawFeeds::fed, [&got](const FeedResult &r) { got = r; });
    start();
    WaitUntil([&] { return !feeds.IsBusy(); }, ms);
    QObject::disconnect(c);
    return got;
}

inline SyncResult Sync(DrawFeeds &feeds, const DrawFeeds::Progress &progress = {})
{
    std::optional<SyncResult> got;
    const auto c = QObject::connect(&feeds, &DrawFeeds::synced, [&got](const SyncResult &r) { got = r; });
    feeds.SyncJiangHao(progress);
    WaitUntil([&] { return got.has_value(); });
    QObject::disconnect(c);
    return got.value_or(SyncResult{});
}

// GetHN_HaoMa: the text it handed over, failed set when the page gave no draw.
inline QString HanoiPage(DrawFeeds &feeds, int count, bool *failed = nullptr)
{
    QString text;
    bool bad = true;
    feeds.GetHN_HaoMa(count, [&](const QString &t, bool f) {
        text = t;
        bad = f;
    });
    WaitUntil([&] { return !feeds.IsBusy(); });
    if (failed)
        *failed = bad;
    return text;
}

inline HistoryDownload::Result Download(HistoryDownload &download, const QString &entry, int ms = 120000)
{
    std::optional<HistoryDownload::Result> got;
    const auto c = QObject::connect(&download, &HistoryDownload::finished,
                                    [&got](const HistoryDownload::Result &r) { got = r; });
    download.Start(entry);
    WaitUntil([&] { return got.has_value(); }, ms);
    QObject::disconnect(c);
    return got.value_or(HistoryDownload::Result{});
}

}  // namespace TestSupport
