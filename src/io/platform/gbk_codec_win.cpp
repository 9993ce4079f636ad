// Windows: no ICU in the build; the system's code pages 936 (GBK) and 54936 (GB18030).
#include "core/model/gbk_codec.h"

#include <windows.h>

namespace GbkCodec {

namespace {

constexpr UINT kGbk = 936;
constexpr UINT kGb18030 = 54936;

}  // namespace

bool HasFourByteSequences()
{
    return IsValidCodePage(kGb18030);
}

std::optional<QString> Decode(const QByteArray &bytes, Charset charset)
{
    if (bytes.isEmpty())
        return QString();
    // Without 54936 (Wine) the GBK page still reads every two-byte sequence.
    const UINT page = charset == Charset::Gb18030 && HasFourByteSequences() ? kGb18030 : kGbk;
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS makes a byte that does not decode fail the call.
    const int wide = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.constData(), size, nullptr, 0);
    if (wide <= 0)
        return std::nullopt;
    QString text(wide, Qt::Uninitialized);
    if (MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.constData(), size,
                            reinterpret_cast<wchar_t *>(text.data()), wide) != wide)
        return std::nullopt;
    return text;
}

std::optional<QByteArray> EncodeGbk(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    if (!text.isValidUtf16())
        return std::nullopt;
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = static_cast<int>(text.size());
    BOOL lacking = FALSE;
    const int n = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr, &lacking);
    if (n <= 0 || lacking)
        return std::nullopt;
    QByteArray bytes(n, Qt::Uninitialized);
    if (WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), n, nullptr, &lacking) != n || lacking)
        return std::nullopt;
    return bytes;
}

}  // namespace GbkCodec
