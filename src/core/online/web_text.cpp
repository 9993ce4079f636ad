#include "core/online/web_text.h"

#include "core/model/gbk_codec.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace WebText {

QString EncodeQueryValue(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(value.size());
    const QByteArray utf8 = value.toUtf8();
    for (const char ch : utf8) {
        // Plain char may be signed: without the cast the byte 0xE4 could be negative, pass the
        // ASCII test and go out unencoded.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += QLatin1Char(ch);
        } else {
            out += u'%';
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0x0F]);
        }
    }
    return out;
}

QString EncodeQueryComponent(const QString &value)
{
    return QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

QString CutBody(const QString &reply)
{
    QString s = reply;
    const qsizetype start = s.indexOf(u"<body>");
    if (start >= 0)
        s = s.mid(start + 6);
    // Searched after the front is cut, so a "</body>" ahead of "<body>" does not end the text.
    const qsizetype end = s.indexOf(u"</body>");
    if (end >= 0)
        s.truncate(end);
    return s;
}

bool IsPlainText(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F || u == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

bool IsReadablePage(QStringView text)
{
    qsizetype bad = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return false;
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0x7F ||
            u == QChar::ReplacementCharacter)
            ++bad;
    }
    // one in a hundred
    return bad * 100 <= text.size();
}

namespace {

QByteArray charsetOf(const QByteArray &text)
{
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_\\-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the name can be found before the real charset is
    // known.
    const auto m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLower().toLatin1() : QByteArray();
}

}  // namespace

QString DecodeReply(const QByteArray &bytes, const QByteArray &contentType)
{
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        charset = charsetOf(bytes.left(1024));
    if (charset == "gbk" || charset == "gb2312" || charset == "gb18030" || charset == "x-gbk") {
        return GbkCodec::DecodeLenient(bytes, GbkCodec::Charset::Gb18030);
    } else if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

}  // namespace WebText

QString CMD5::GbkDigest(const QString &text)
{
    // A character GBK lacks leaves the text's UTF-8 form, as the service never sees one.
    const QByteArray bytes = GbkCodec::EncodeGbk(text).value_or(text.toUtf8());
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
