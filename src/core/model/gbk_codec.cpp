#include "core/model/gbk_codec.h"

namespace GbkCodec {

namespace {

bool isLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool isDigit(unsigned char b)
{
    return b >= 0x30 && b <= 0x39;
}

// Length of the sequence at i by the charset's byte ranges; 0 when none starts there.
qsizetype sequenceAt(const QByteArray &bytes, qsizetype i, Charset charset)
{
    const auto at = [&](qsizetype k) -> unsigned char {
        return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0;
    };
    const unsigned char b = at(i);
    if (b < 0x80)
        return 1;
    if (!isLead(b))
        return 0;
    const unsigned char t = at(i + 1);
    if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE))
        return 2;
    if (charset == Charset::Gb18030 && isDigit(t) && isLead(at(i + 2)) && isDigit(at(i + 3)))
        return 4;
    return 0;
}

}  // namespace

QString DecodeLenient(const QByteArray &bytes, Charset charset)
{
    if (const auto whole = Decode(bytes, charset))
        return *whole;
    // Each sequence on its own, so that one bad byte costs one character and the
    // result does not depend on how the platform resynchronises.
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype n = sequenceAt(bytes, i, charset);
        if (n == 0) {
            out += QChar::ReplacementCharacter;
            ++i;
            continue;
        }
        const auto one = Decode(bytes.mid(i, n), charset);
        out += one ? *one : QString(QChar::ReplacementCharacter);
        i += n;
    }
    return out;
}

}  // namespace GbkCodec
