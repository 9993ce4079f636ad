#pragma once
// Chongqing draws read from a CSV or text file: every row checked (期号 of the
// program's form, a five-digit 开奖号, a 日期 that agrees with the 期号), then
// sorted against the stored draws into new, identical and conflicting rows.
// Shared by the import dialog and cuisun-cli import.

#include "core/draws/kaijiang_record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace DrawImport {

// Files larger than this are refused unread: 50 000 draws take about 1.5 MB.
inline constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

struct BadRow {
    int line = 0;  // from 1
    QString text;  // the row as read, fields joined by ","
    QString reason;
};

struct FileRows {
    QString error;                // not empty: the whole file is refused (no row is used)
    QList<KaiJiangRecord> draws;  // valid rows in file order, each 期号 once
    QList<BadRow> bad;  // in line order; the first few only when the read was told so
    int badCount = 0;   // every bad row
    int repeated = 0;  // rows that repeat an earlier row of the file exactly
};

// The whole-file messages.
QString TooLargeMessage();
QString NotTextMessage();
QString NoValidRowMessage();
// NoValidRowMessage() followed by the first few bad rows with their reasons, so
// the user sees why; "文件是空的" when the file held no row at all.
// `count`: all bad rows, when `bad` lists only the first few.
QString NoValidRowMessage(const QList<BadRow> &bad, qsizetype count = -1);

// What the import reads, for the dialog's hint and the command line's help.
QString AcceptedForms();

// A 期号 field as read: the program's form (yyMMdd + 001..059) or a long form that
// names one Chongqing draw without doubt ("2026-11-24-001", "20261124-001",
// "20261124001"). Either the program's 期号 or why the field is not one.
struct QiHaoField {
    QString qiHao;   // "261124001"; empty when the field is not a 期号
    QString reason;  // "期号序号超过059" ...; empty when qiHao is set
};
QiHaoField ReadQiHao(const QString &field);

// Told every few thousand rows while a file is read: rows checked and all rows.
// Returning false stops the read (the result is then empty).
using Progress = std::function<bool(qsizetype done, qsizetype total)>;

// A checked row kept small (12 bytes), so that a file of 500 000 draws is held in a
// few MB while it is checked and written.
struct CheckedDraw {
    quint32 qiHao = 0;   // 261124001
    quint32 number = 0;  // 开奖号 0..99999
    int line = 0;        // from 1
    QString QiHaoText() const;
    QString NumberText() const;
    KaiJiangRecord Record() const;
};

// Where each 期号 of a file stands among its rows: one block of slots per year,
// made when the year is first met (88 KB a year).
class QiHaoIndex
{
public:
    // The row of `qiHao`, or -1; any number may be asked.
    qsizetype Find(quint32 qiHao) const;
    void Insert(quint32 qiHao, qsizetype row);
    void Clear() { m_years.clear(); }
    // A 期号 of nine digits as a number; nullopt for any other text.
    static std::optional<quint32> Key(QStringView qiHao);

private:
    static qsizetype slot(quint32 qiHao);
    std::vector<std::vector<qint32>> m_years;  // row + 1, 0 where absent
};

struct CheckedFile {
    QString error;                   // not empty: the whole file is refused (no row is used)
    std::vector<CheckedDraw> draws;  // valid rows in file order, each 期号 once
    QiHaoIndex index;                // 期号 -> position in draws
    QList<BadRow> bad;               // in line order; the first few only when the read was told so
    int badCount = 0;                // every bad row
    int repeated = 0;                // rows that repeat an earlier row of the file exactly
};

// As Read, keeping the valid rows small. The bytes are decoded and split a piece at
// a time, so no more than one piece's text is held besides the rows.
CheckedFile Check(const QByteArray &bytes, const Progress &progress = {}, int keepBad = -1);

// Reads file bytes: UTF-8 (with or without byte-order mark) or GBK text, fields
// separated by commas (quoted as in CSV, a spreadsheet's ="03325" as 03325), tabs or blanks. A first row naming
// 期号 and 开奖号 (and 日期) places the columns; without one a row is
// "期号 开奖号" or "日期 期号 开奖号". Safe on any thread. `keepBad` >= 0 keeps
// only the first that many bad rows (a preview of millions), counting all.
FileRows Read(const QByteArray &bytes, const Progress &progress = {}, int keepBad = -1);

struct Conflict {
    KaiJiangRecord draw;
    QString stored;  // the stored 开奖号
};

}  // namespace DrawImport
