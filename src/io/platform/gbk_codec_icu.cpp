// Linux: Qt's codecs come from ICU.
#include "core/model/gbk_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace GbkCodec {

bool HasFourByteSequences()
{
    return true;
}

std::optional<QString> Decode(const QByteArray &bytes, Charset charset)
{
    // Stateless: a sequence cut off at the end is an error, not kept for more bytes.
    QStringDecoder decoder(charset == Charset::Gbk ? "GBK" : "GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> EncodeGbk(const QString &text)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

}  // namespace GbkCodec
