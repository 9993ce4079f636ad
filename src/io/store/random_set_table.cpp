/*
 * Stores and lists the sets of 随机大底 by type, accepting only the four known type names. A
 * replacement deletes and inserts within one DataFile transaction.
 */
#include "io/store/random_set_table.h"

#include "io/store/data_file.h"

#include <QSqlQuery>
#include <QVariant>

bool RandomSetTable::IsType(const QString &type)
{
    static const QStringList types{QStringLiteral("二星"), QStringLiteral("三星"), QStringLiteral("四星"),
                                   QStringLiteral("五星")};
    return types.contains(type);
}

// An unknown type is refused before anything is deleted. An empty `sets` just clears the type.
bool RandomSetTable::ReplaceRandomSets(const QString &type, const QStringList &sets)
{
    if (!IsType(type))
        return false;
    return m_file.InTransaction([&] {
        QSqlDatabase db = m_file.Database();
        QSqlQuery del(db);
        del.prepare(QStringLiteral("DELETE FROM 随机大底 WHERE 类型 = ?"));
        del.addBindValue(type);
        if (!m_file.Exec(del))
            return false;
        return insertRandomSets(type, sets);
    });
}

// Opens no transaction of its own: it must run inside the caller's, on the same connection, so
// that a false here also brings back the deleted rows.
bool RandomSetTable::insertRandomSets(const QString &type, const QStringList &sets)
{
    QSqlQuery q = m_file.Query();
    q.prepare(QStringLiteral("INSERT INTO 随机大底 (类型, 号码) VALUES (?, ?)"));
    for (const QString &s : sets) {
        q.bindValue(0, type);
        q.bindValue(1, s);
        if (!m_file.Exec(q))
            return false;
    }
    return true;
}

QList<RandomSetTable::RandomSetRow> RandomSetTable::RandomSets(const QString &type)
{
    QList<RandomSetRow> out;
    if (!m_file.IsOpen() || !IsType(type))
        return out;
    QSqlQuery q = m_file.Query();
    q.setForwardOnly(true);
    // Ids grow with each insert, so this order is the order in which the sets were stored.
    q.prepare(QStringLiteral("SELECT id, 类型, 号码 FROM 随机大底 WHERE 类型 = ? ORDER BY id"));
    q.addBindValue(type);
    if (!m_file.Exec(q))
        return out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return out;
}
