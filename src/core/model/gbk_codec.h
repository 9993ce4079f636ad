#pragma once
// GBK and GB18030 text: the public sites' pages, import files saved on a Chinese
// Windows, the plan requests' password form. Linux reads them through ICU; the
// Windows build has no ICU and asks the system's code pages (io/platform/gbk_codec_*.cpp).

#include <QByteArray>
#include <QString>
#include <optional>

namespace GbkCodec {

// GB2312 is a subset of GBK, GBK of GB18030.
enum class Charset { Gbk, Gb18030 };

// The text, or nullopt when any byte sequence is not of the charset.
std::optional<QString> Decode(const QByteArray &bytes, Charset charset);

// As Decode, but each sequence that does not decode becomes U+FFFD and the rest is
// kept: the same text on every platform.
QString DecodeLenient(const QByteArray &bytes, Charset charset);

// False where the system lacks GB18030's four-byte sequences (Wine has no code page
// 54936): they then count as bytes not of the charset.
bool HasFourByteSequences();

// The text's GBK bytes, or nullopt when it holds a character GBK lacks.
std::optional<QByteArray> EncodeGbk(const QString &text);

}  // namespace GbkCodec
