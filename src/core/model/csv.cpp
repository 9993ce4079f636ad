#include "core/model/csv.h"

namespace Csv {

namespace {

bool isDigits(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Digits a spreadsheet would not show as written once it takes them for a number.
bool changedAsNumber(QStringView t)
{
    return isDigits(t) && ((t.size() > 1 && t[0] == u'0') || t.size() > 11);
}

// The unquoted ="digits" that Text writes, as the digits; anything else as it is.
QString unwrapped(QString field)
{
    if (field.size() > 3 && field.startsWith(u"=\"") && field.endsWith(u'"') &&
        isDigits(QStringView(field).sliced(2, field.size() - 3)))
        return field.sliced(2, field.size() - 3);
    return field;
}

}  // namespace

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

QString Text(const QList<QStringList> &records)
{
    // A header of digits ("01" over a count) marks no column: only the rows do.
    QList<bool> asText;
    for (qsizetype r = 1; r < records.size(); ++r)
        for (qsizetype c = 0; c < records[r].size(); ++c)
            if (changedAsNumber(records[r][c])) {
                if (asText.size() <= c)
                    asText.resize(c + 1);
                asText[c] = true;
            }
    QString out;
    for (const QStringList &fields : records) {
        for (qsizetype c = 0; c < fields.size(); ++c) {
            if (c > 0)
                out += u',';
            const QString &f = fields[c];
            if ((c < asText.size() && asText[c] && isDigits(f)) || changedAsNumber(f))
                out += QStringLiteral("=\"") + f + u'"';
            else
                out += Field(f);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QByteArray Document(const QList<QStringList> &records)
{
    return "\xEF\xBB\xBF" + Text(records).toUtf8();
}

ParseResult Parse(QStringView text, QChar separator)
{
    ParseResult result;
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
    if (quoted) {
        result.badLine = quoteLine;
        return result;
    }
    if (!field.isEmpty() || !record.isEmpty() || wasQuoted)
        endRecord();
    return result;
}

}  // namespace Csv
