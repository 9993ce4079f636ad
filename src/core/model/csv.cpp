/*
 * Writes string lists as CSV bytes and reads CSV text back into records. Writing nests: each
 * record quotes its fields as needed, and the document encodes the records in turn. Parse goes
 * over the characters once, switching between quoted and plain state, and closes records through
 * one lambda at line breaks and at the end of the text. Field looks for commas only, so its output
 * fits Parse's default separator.
 */
#include "core/model/csv.h"

namespace Csv {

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

QString Record(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        line += Field(fields[i]);
    }
    return line + QStringLiteral("\r\n");
}

QByteArray Document(const QList<QStringList> &records)
{
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList &r : records)
        out += Record(r).toUtf8();
    return out;
}

ParseResult Parse(QStringView text, QChar separator)
{
    ParseResult result;
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    QStringList record;
    QString field;
    bool quoted = false;     // inside a quoted field
    // Still set after the closing quote, so a later quote in the same field is plain text and a
    // final "" counts as a record.
    bool wasQuoted = false;  // the field began with a quote
    int line = 1, recordLine = 1, quoteLine = 0;
    const auto endRecord = [&] {
        record << field;
        field.clear();
        wasQuoted = false;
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
                // Counts CR LF once, at its LF, so line numbers stay right after multi-line
                // fields.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            record << field;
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
    // Records completed before the open quote are still returned.
    if (quoted) {
        result.badLine = quoteLine;
        return result;
    }
    // The last record may lack a line break.
    if (!field.isEmpty() || !record.isEmpty() || wasQuoted)
        endRecord();
    return result;
}

}  // namespace Csv
