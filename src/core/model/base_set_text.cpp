/*
 * Converts base sets between text and flags indexed by number value, and counts, tidies and checks
 * the text. EntryFlags reads text into flags and JoinFlagged writes flags back, so going through
 * both sorts the numbers and drops duplicates; FanJi does so with the flags inverted. Counting and
 * flagging split at every entry separator, but the form check accepts single spaces alone, so
 * tidied text that still holds commas fails it.
 */
#include "core/model/base_set_text.h"

namespace {

// Length in characters: a surrogate pair is one character.
qsizetype charLength(QStringView piece)
{
    qsizetype n = piece.size();
    for (QChar c : piece)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// Value of a piece of exactly `width` ASCII digits, else -1.
int digitValue(QStringView piece, int width)
{
    // Without the length test, "12" at width 3 would pass as 12.
    return piece.size() == width ? ModFunction::DigitsValue(piece) : -1;
}

}  // namespace

namespace ModFunction {

std::int32_t GetZhuShu(const QString &text, std::int16_t width)
{
    std::int32_t count = 0;
    bool bad = false;
    ForEachEntry(text, [&](QStringView piece) {
        if (charLength(piece) != width) {
            bad = true;
            // One entry of the wrong length ends the walk and turns the whole count into -1.
            // Repeated entries are each counted.
            return false;
        }
        ++count;
        return true;
    });
    return bad ? -1 : count;
}

QString FormatDaDi(QString text)
{
    // The tidied text is never longer, so it is written over the text as it is read.
    const qsizetype n = text.size();
    if (n == 0)
        return text;
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = p[i];
        // A CR LF pair becomes one blank; a lone CR or LF is kept.
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') {
            ++i;
            c = u' ';
        } else if (c == u'$' || c == u'|' || c == u'&' || c == u'*' || c == u'%' || c == u'^') {
            c = u' ';
        }
        if (c == u' ' && (w == 0 || p[w - 1] == u' '))
            continue;  // collapses runs and drops leading spaces
        p[w++] = c;
    }
    if (w > 0 && p[w - 1] == u' ')
        --w;
    text.truncate(w);
    return text;
}

bool IsWellFormedDaDi(const QString &text, int width)
{
    if (text.isEmpty())
        return true;
    // tokenize yields empty pieces too, so a leading, trailing or doubled space fails at any
    // positive width.
    for (QStringView piece : QStringView(text).tokenize(u' '))
        if (digitValue(piece, width) < 0)
            return false;
    return true;
}

std::vector<std::uint8_t> EntryFlags(QStringView text, int width)
{
    if (width < 1 || width > 5)
        return {};
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(PowerOfTen(width)), 0);
    ForEachEntry(text, [&](QStringView piece) {
        const int v = digitValue(piece, width);
        if (v >= 0)
            flags[static_cast<std::size_t>(v)] = 1;
        return true;
    });
    return flags;
}

void AppendNumber(StringBulider &sb, int value, int width)
{
    // Room for the space and five digits, so width must not exceed 5.
    char16_t buf[6];
    buf[0] = u' ';
    // Filling from the right pads with zeros: 7 at width 3 gives " 007".
    for (int i = width; i >= 1; --i) {
        buf[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    sb.Append(QStringView(buf, width + 1));
}

QString JoinFlagged(const std::vector<std::uint8_t> &flags, int width, bool invert)
{
    const int total = static_cast<int>(flags.size());
    int kept = 0;
    for (std::uint8_t f : flags)
        kept += (f != 0) != invert;
    if (kept == 0)
        return {};
    StringBulider sb;
    sb.Capacity(kept * (width + 1));
    for (int v = 0; v < total; ++v)
        if ((flags[static_cast<std::size_t>(v)] != 0) != invert)
            AppendNumber(sb, v, width);
    // Dropping the leading space in place keeps the one buffer.
    QString s = sb.ToString();
    sb = StringBulider();
    s.remove(0, 1);
    return s;
}

QString FanJi(const QString &text, int width)
{
    if (width < 1 || width > 5)
        return {};
    // An empty text gives all 10^width numbers; a complete set gives an empty text.
    return JoinFlagged(EntryFlags(text, width), width, true);
}

}  // namespace ModFunction
