#pragma once
// Text rules of the web requests and replies (pure, QtCore only).

#include <QByteArray>
#include <QString>

namespace WebText {

// Query value: non-ASCII characters as the percent-encoded bytes of their UTF-8 form
// (upper-case hex); ASCII characters unchanged.
QString EncodeQueryValue(const QString &value);
// A value inside a query: every byte but the unreserved ASCII ones (letters, digits,
// "-", ".", "_", "~") percent-encoded, non-ASCII as UTF-8, so that "&", "#", "+", "%"
// or "=" in a value cannot change the request.
QString EncodeQueryComponent(const QString &value);

// The text between the first "<body>" and the next "</body>", each cut only when present.
QString CutBody(const QString &reply);

// True when the text holds no control character but tab and line breaks, and no
// replacement character (bytes that did not decode).
bool IsPlainText(QStringView text);

// True when a page's text can be shown: no NUL, and control characters (but tab, line
// breaks and form feed) and characters that did not decode are rare, as a stray byte in
// a real page is; a binary or mislabelled reply is full of them.
bool IsReadablePage(QStringView text);

// Reply bytes as text: the charset of the Content-Type header, else of a <meta> tag near
// the start, else UTF-8. GBK and GB2312 (and GB18030) are read as GB18030, their superset.
QString DecodeReply(const QByteArray &bytes, const QByteArray &contentType = {});

}  // namespace WebText

// The plan requests' password form.
class CMD5
{
public:
    // Lower-case hex MD5 of the text's GBK bytes.
    static QString GbkDigest(const QString &text);
};
