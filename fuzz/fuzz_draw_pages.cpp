// The trend chart, the Hanoi chart and the per-day award pages: any page, however
// large or deeply nested, parses quickly and yields only whole draws.
#include "core/draws/draw_replies.h"
#include "fuzz_support.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString page = FuzzText(data, size);
    for (const FeedItem &item : DrawReplies::ParseTrendPage(page))
        FUZZ_CHECK(IsDrawNumber(item.number));
    for (const FeedItem &item : DrawReplies::ParseHanoiPage(page))
        FUZZ_CHECK(IsDrawNumber(item.number));
    const DrawReplies::DayPage day = DrawReplies::ParseAwardPage(page, QDate(2026, 12, 1));
    for (const KaiJiangRecord &r : day.draws)
        FUZZ_CHECK(IsDrawNumber(r.kaiJiangHao));
    return 0;
}
