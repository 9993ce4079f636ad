#pragma once
// Stored draws for tests and benchmarks: the numbers given, newest first, as
// Chongqing draws counting down from 2026-12-13 period 059.

#include "core/draws/kaijiang_record.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QSqlDatabase>
#include <QSqlQuery>

inline QList<KaiJiangRecord> StoredDraws(const QStringList &numbersNewestFirst)
{
    QList<KaiJiangRecord> out;
    QDate day(2026, 12, 13);
    int index = 59;
    for (const QString &number : numbersNewestFirst) {
        const QString id = day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
        out.append({day, id, index, number});
        if (--index == 0) {
            index = 59;
            day = day.addDays(-1);
        }
    }
    return out;
}

// `count` numbers spread over the five-digit range, the first ones given.
inline QStringList SpreadNumbers(int count, const QStringList &first = {})
{
    QStringList out = first.mid(0, count);
    for (int i = static_cast<int>(out.size()); i < count; ++i)
        out << QStringLiteral("%1").arg((i * 7919 + 13) % 100000, 5, 10, QLatin1Char('0'));
    return out;
}

// Runs one statement on a data file beside the program's own connection.
inline bool RawSql(const QString &file, const QString &sql)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-sql"));
        db.setDatabaseName(file);
        ok = db.open() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw-sql"));
    return ok;
}

// A data file that is no database: <dataDir>/Data/Data.mdb of 4 KiB of "x".
inline bool WriteJunkDataFile(const QString &dataDir)
{
    QDir().mkpath(QDir(dataDir).filePath(QStringLiteral("Data")));
    QFile junk(QDir(dataDir).filePath(QStringLiteral("Data/Data.mdb")));
    return junk.open(QIODevice::WriteOnly) && junk.write(QByteArray(4096, 'x')) == 4096;
}
