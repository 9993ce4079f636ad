#pragma once
// Comma-separated values as RFC 4180 writes them: fields joined by ",", records
// ended by CRLF, a field quoted when it holds a comma, a quote, CR or LF, with its
// quotes doubled. Written as UTF-8 with a byte-order mark so spreadsheets read the
// Chinese headers right.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Csv {

QString Field(const QString &text);
// One record with its CRLF.
QString Record(const QStringList &fields);
// The whole file: byte-order mark, then every record.
QByteArray Document(const QList<QStringList> &records);

struct ParseResult {
    QList<QStringList> records;
    QList<int> lines;  // the line each record starts on, from 1
    int badLine = 0;   // > 0: a quoted field that never ends, opened on this line
};
// Reads records; a lone LF or CR ends a record too, a leading byte-order mark is
// dropped, a line that is wholly empty is no record.
ParseResult Parse(QStringView text, QChar separator = u',');

}  // namespace Csv
