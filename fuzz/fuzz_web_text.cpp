// Reply bytes in any declared charset, and the body cut of the plan replies.
#include "fuzz_support.h"
#include "core/online/web_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte picks the content type, so an empty input has nothing to pick with.
    if (size == 0)
        return 0;
    static const QByteArray kTypes[] = {QByteArray(), QByteArrayLiteral("text/html; charset=gb2312"),
                                        QByteArrayLiteral("text/plain; charset=utf-8"),
                                        QByteArrayLiteral("text/html; charset=gbk")};
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    // A first byte of 5 gives 5 % 4 = 1, the gb2312 type; 4 gives 0, the empty type.
    const QString text = WebText::DecodeReply(bytes, kTypes[data[0] % 4]);
    const QString body = WebText::CutBody(text);
    FUZZ_CHECK(body.size() <= text.size());
    const QString encoded = WebText::EncodeQueryValue(text);
    // Whatever the decoded text held, its query form must be pure ASCII.
    for (QChar c : encoded)
        FUZZ_CHECK(c.unicode() < 0x80);
    return 0;
}
