/*
 * Converts between lists of text fields and CSV bytes. Text and Document share one encoder, which
 * first scans the rows for digit cells a spreadsheet would alter, then hands every field to a
 * Writer that appends to one growing buffer. Parse goes the other way in a single pass, tracking
 * whether it stands inside quotes, and undoes both the quoting and the ="digits" form.
 */
#include "core/model/csv.h"

#include <algorithm>
#include <utility>

namespace Csv {

namespace {

bool isDigits(QStringView t)
{
    // Empty is not digits, so a blank cell never takes the text form and ChangedAsNumber may read
    // t[0].
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The unquoted ="digits" that Text writes, as the digits; anything else as it is.
QString unwrapped(QString field)
{
    // At least one digit must stand between the three marks: ="03325" has 8 characters, and the
    // slice from 2 takes 8 - 3 = 5 of them.
    if (field.size() > 3 && field.startsWith(u"=\"") && field.endsWith(u'"') &&
        isDigits(QStringView(field).sliced(2, field.size() - 3)))
        return field.sliced(2, field.size() - 3);
    return field;
}

}  // namespace

bool ChangedAsNumber(QStringView t)
{
    // A lone 0 and 11 digits stay plain; 03325 and 12 digits do not.
    return isDigits(t) && ((t.size() > 1 && t[0] == u'0') || t.size() > 11);
}

Writer::Writer(QList<bool> digitColumns)
    : m_digitColumns(std::move(digitColumns))
{}

void Writer::grow(qsizetype bytes)
{
    // Doubling keeps the copying rare; the second term covers an empty buffer or a field larger
    // than the doubled size. Pointers got from room() before this are stale.
    m_out.resize(std::max(2 * m_out.size(), m_used + bytes + 4096));
}

void Writer::EndRecord()
{
    char *d = room(2);
    d[0] = '\r';
    d[1] = '\n';
    m_used += 2;
}

QByteArray Writer::Take()
{
    // The spare room must go before the bytes are handed out. Found and Plain are kept across
    // calls.
    m_out.truncate(m_used);
    m_used = 0;
    return std::exchange(m_out, {});
}

void Writer::Add(QStringView f, qsizetype column)
{
    // Written in place: a cell is most often a digit or two, so every step counts.
    // No UTF-16 unit takes more than 3 bytes, a doubled quote included.
    const qsizetype n = f.size();
    // The 4 covers the longest framing: a comma, then =" and the closing quote.
    char *const start = room(3 * n + 4);
    char *d = start;
    if (column > 0)
        *d++ = ',';
    const char16_t *u = f.utf16();
    bool digits = n > 0;
    // The cast wraps characters below 0 to large values, so one comparison checks both ends of the
    // range.
    for (qsizetype i = 0; i < n; ++i)
        digits &= static_cast<char16_t>(u[i] - u'0') <= 9;
    if (digits) {
        // The same rule as ChangedAsNumber, repeated because the digits are already checked; the
        // two must stay in step.
        const bool changed = (n > 1 && u[0] == u'0') || n > 11;
        const bool marked = column < m_digitColumns.size() && m_digitColumns[column];
        if (!marked) {
            QList<bool> &seen = changed ? m_found : m_plain;
            if (seen.size() <= column)
                seen.resize(column + 1);
            seen[column] = true;
        }
        const bool textForm = marked || changed;
        if (textForm) {
            *d++ = '=';
            *d++ = '"';
        }
        // The field stays unquoted despite the quotes in its text form, since Parse unwraps only
        // unquoted fields.
        for (qsizetype i = 0; i < n; ++i)
            *d++ = static_cast<char>(u[i]);
        if (textForm)
            *d++ = '"';
        m_used += d - start;
        return;
    }
    bool quote = false, ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        quote |= c == u',' || c == u'"' || c == u'\r' || c == u'\n';
        ascii &= c < 0x80;
    }
    if (quote)
        *d++ = '"';
    if (ascii) {
        for (qsizetype i = 0; i < n; ++i) {
            if (u[i] == u'"')
                *d++ = '"';
            *d++ = static_cast<char>(u[i]);
        }
    } else {
        // Testing single bytes is enough: in UTF-8 every byte of a multi-byte character is 0x80 or
        // above, so none equals a quote.
        for (const char b : f.toUtf8()) {
            if (b == '"')
                *d++ = '"';
            *d++ = b;
        }
    }
    if (quote)
        *d++ = '"';
    m_used += d - start;
}

QString Field(const QString &text)
{
    bool quote = false;
    for (QChar c : text)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    if (!quote)
        return text;
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

namespace {

QByteArray encoded(const QList<QStringList> &records)
{
    // A header of digits ("01" over a count) marks no column: only the rows do.
    QList<bool> asText;
    for (qsizetype r = 1; r < records.size(); ++r)
        for (qsizetype c = 0; c < records[r].size(); ++c)
            if (ChangedAsNumber(records[r][c])) {
                if (asText.size() <= c)
                    asText.resize(c + 1);
                asText[c] = true;
            }
    Writer w(std::move(asText));
    for (const QStringList &fields : records) {
        for (qsizetype c = 0; c < fields.size(); ++c)
            w.Add(fields[c], c);
        w.EndRecord();
    }
    return w.Take();
}

}  // namespace

QString Text(const QList<QStringList> &records)
{
    return QString::fromUtf8(encoded(records));
}

QByteArray Document(const QList<QStringList> &records)
{
    return "\xEF\xBB\xBF" + encoded(records);
}

ParseResult Parse(QStringView text, QChar separator)
{
    ParseResult result;
    // Left in, the mark would join the first field and keep a quote there from opening it.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    QStringList record;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    int line = 1, recordLine = 1, quoteLine = 0;
    // Only an unquoted field can be the text form: a quoted one was written as such.
    const auto take = [&] { return wasQuoted ? field : unwrapped(field); };
    const auto endRecord = [&] {
        record << take();
        field.clear();
        wasQuoted = false;
        // A line holding just "" counts as empty too.
        const bool empty = record.size() == 1 && record.first().isEmpty();
        if (!empty) {
            result.records << record;
            result.lines << recordLine;
        }
        record.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // CRLF inside quotes counts once, at its LF.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote further into a field is plain text, which lets ="03325" reach unwrapped whole.
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            record << take();
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRecord();
            recordLine = ++line;
        } else {
            field += c;  // text after a closing quote is kept as it stands
        }
    }
    // Records finished before the open quote are still returned; the unfinished one is dropped.
    if (quoted) {
        result.badLine = quoteLine;
        return result;
    }
    // Input may end without a line break: after "a," the field is empty but the record is not, so
    // the last empty field is kept.
    if (!field.isEmpty() || !record.isEmpty() || wasQuoted)
        endRecord();
    return result;
}

}  // namespace Csv
