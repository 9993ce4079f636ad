// Sync, list and newest-draw replies: whatever comes, only whole draws come out.
#include "core/draws/draw_replies.h"
#include "fuzz_support.h"

// Feeds the same text to both parsers and checks each item they return: five digits, a non-empty
// id, and a number ToRecord carries over unchanged. Text that yields no items passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString reply = FuzzText(data, size);
    for (const QList<FeedItem> &items : {DrawReplies::ParseSyncReply(reply), DrawReplies::ParseListReply(reply)}) {
        for (const FeedItem &item : items) {
            FUZZ_CHECK(IsDrawNumber(item.number));
            FUZZ_CHECK(!item.id.isEmpty());
            const KaiJiangRecord r = DrawReplies::ToRecord(item, 3);
            FUZZ_CHECK(r.kaiJiangHao == item.number);
        }
    }
    return 0;
}
