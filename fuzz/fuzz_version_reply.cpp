// The version-check reply and the Date header it comes with.
#include "fuzz_support.h"
#include "core/update/update_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString body = FuzzText(data, size);
    const UpdateCheck::Reply reply = UpdateCheck::ParseReply(body, QStringLiteral("0.1.0"));
    for (const QString &notice : reply.notices)
        FUZZ_CHECK(!notice.isEmpty());
    const bool offers = UpdateCheck::OffersUpdate(reply, QStringLiteral("0.1.0"));
    // An offer that names the very version passed in fails the run; without an offer, any ver
    // passes.
    FUZZ_CHECK(!offers || reply.ver != QStringLiteral("0.1.0"));
    const QByteArray bytes = FuzzBytes(data, size);
    // The same bytes serve as the Date value: yielding no time is acceptable, but a returned time
    // must be valid.
    if (const auto t = UpdateCheck::ServiceTime({{QByteArrayLiteral("Date"), bytes}}))
        FUZZ_CHECK(t->isValid());
    return 0;
}
