#pragma once
// Comma-separated values as RFC 4180 writes them: fields joined by ",", records
// ended by CRLF, a field quoted when it holds a comma, a quote, CR or LF, with its
// quotes doubled. Written as UTF-8 with a byte-order mark so spreadsheets read the
// Chinese headers right.
//
// Digits that a spreadsheet would change when it reads them as a number (03325
// loses its zero, more than 11 digits turn to exponent form) are written in its
// text form ="03325". A column whose rows hold such digits writes all its digit
// cells so, that it sorts as one kind. Parse reads the form back as the digits.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Csv {

QString Field(const QString &text);
// Digits a spreadsheet would not show as written once it takes them for a number.
bool ChangedAsNumber(QStringView text);

// Records written field by field straight into the file's bytes (UTF-8, no
// byte-order mark), as Text writes them; a big table need not be held twice.
// The columns whose digit cells take the text form are known beforehand: those
// where any record but the header has ChangedAsNumber digits.
class Writer
{
public:
    explicit Writer(QList<bool> digitColumns);
    // The next field of the record; `column` counts from 0 in each record.
    void Add(QStringView field, qsizetype column);
    void EndRecord();
    // The bytes written since the last Take.
    QByteArray Take();
    // Columns where digits a spreadsheet would change were met outside the digit
    // columns, and where digits were written as a number: a writer that guessed
    // the digit columns from some of the records knows whether it guessed right.
    const QList<bool> &Found() const { return m_found; }
    const QList<bool> &Plain() const { return m_plain; }

private:
    // Where the next `bytes` go.
    char *room(qsizetype bytes)
    {
        if (m_used + bytes > m_out.size())
            grow(bytes);
        return m_out.data() + m_used;
    }
    void grow(qsizetype bytes);

    QList<bool> m_digitColumns, m_found, m_plain;
    QByteArray m_out;  // m_used bytes written, the rest room
    qsizetype m_used = 0;
};

// Every record with its CRLF; the first record is the header.
QString Text(const QList<QStringList> &records);
// The whole file: byte-order mark, then Text(records).
QByteArray Document(const QList<QStringList> &records);

struct ParseResult {
    QList<QStringList> records;
    QList<int> lines;  // the line each record starts on, from 1
    int badLine = 0;   // > 0: a quoted field that never ends, opened on this line
};
// Reads records; a lone LF or CR ends a record too, a leading byte-order mark is
// dropped, a line that is wholly empty is no record, an unquoted ="03325" is 03325.
ParseResult Parse(QStringView text, QChar separator = u',');

}  // namespace Csv
