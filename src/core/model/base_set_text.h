#pragma once
// Base sets (大底) as text: numbers of one width separated by single spaces.

#include "core/model/string_bulider.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace ModFunction {

// Entries of a base-set text are separated by what counting treats as a
// separator: blank, line breaks, ",", "|" and "$"; runs count as one.
inline bool IsEntrySeparator(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u',' || c == u'|' || c == u'$';
}

// Value of a text of ASCII digits only (0 for an empty one), else -1. Callers
// bound the length first: up to nine digits fit.
inline int DigitsValue(QStringView digits)
{
    int v = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return -1;
        v = v * 10 + (u - u'0');
    }
    return v;
}

// Calls f(entry) for every entry; stops early when f returns false.
template <typename F>
void ForEachEntry(QStringView text, F f)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && IsEntrySeparator(p[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !IsEntrySeparator(p[i]))
            ++i;
        if (i > start && !f(text.sliced(start, i - start)))
            return;
    }
}

// Number of entries; 0 for an empty text, -1 when an entry's length (in
// characters) differs from the width.
std::int32_t GetZhuShu(const QString &text, std::int16_t width);

// Tidy-up of a typed or pasted base set, done in the text's own buffer: a text handed
// over with std::move is not copied.
QString FormatDaDi(QString text);

// True when the text is empty or every piece between single spaces is a number
// of exactly `width` digits.
bool IsWellFormedDaDi(const QString &text, int width);

// Every number of the width, ascending, that is not an entry of the text.
QString FanJi(const QString &text, int width);

// Marks the entries of the text that are numbers of exactly `width` digits: the
// result has 10^width flags, indexed by value. Entries are split at the separators
// that counting uses (space, line breaks, ",", "|", "$").
std::vector<std::uint8_t> EntryFlags(QStringView text, int width);

// Writes the flagged values (or the unflagged ones when `invert`) as a base set.
QString JoinFlagged(const std::vector<std::uint8_t> &flags, int width, bool invert = false);

// Appends " " + the number written with `width` digits to the builder.
void AppendNumber(StringBulider &sb, int value, int width);

inline int PowerOfTen(int width)
{
    int p = 1;
    for (int i = 0; i < width; ++i)
        p *= 10;
    return p;
}

}  // namespace ModFunction
