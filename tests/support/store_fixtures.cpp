/*
 * Runs SQL straight on the data file's tables through the connection that DataFile holds, to set
 * up draws and random sets and to read the lookup tables back. The batch writers do their work
 * inside InTransaction and return false from the callback at the first failed statement, which
 * fails the whole batch. Values go in as bound parameters, while column names are spliced into the
 * text from fixed names. The list queries answer a failure with an empty list, so a caller cannot
 * tell it from no match; the count and id queries use -1 instead.
 */
#include "support/store_fixtures.h"

#include "core/model/digit_attributes.h"
#include "io/store/random_set_table.h"

#include <QSqlQuery>
#include <QVariant>

namespace StoreFixtures {

namespace {

// Three values give "?,?,?" and none gives an empty text, so callers test for an empty list before
// building an IN clause.
QString placeholders(qsizetype n)
{
    QStringList marks(n, QStringLiteral("?"));
    return marks.join(u',');
}

// Opens no transaction of its own: rows inserted before a failure are left to the caller's
// transaction. One prepared statement serves the whole list, with both values bound again for each
// row.
bool insertRandomSets(DataFile &file, const QString &type, const QStringList &sets)
{
    QSqlQuery q = file.Query();
    q.prepare(QStringLiteral("INSERT INTO 随机大底 (类型, 号码) VALUES (?, ?)"));
    for (const QString &s : sets) {
        q.bindValue(0, type);
        q.bindValue(1, s);
        if (!file.Exec(q))
            return false;
    }
    return true;
}

}  // namespace

bool ClearDay(DataFile &file, const QDate &day)
{
    if (!file.IsOpen())
        return false;
    QSqlQuery q = file.Query();
    // The day must be bound in DateText's form, because the comparison is made on the stored text.
    // A day without rows is no error, since a DELETE that matches nothing still succeeds.
    q.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE 日期 = ?"));
    q.addBindValue(DataFile::DateText(day));
    return file.Exec(q);
}

int CountPeriod(DataFile &file, const QString &qiHao)
{
    if (!file.IsOpen())
        return -1;
    QSqlQuery q = file.Query();
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM 开奖表 WHERE 期号 = ?"));
    q.addBindValue(qiHao);
    // A COUNT query yields one row even when nothing matches, so 0 means no such period and -1
    // means the query failed.
    if (!file.Exec(q) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool StoreFedDraw(DataFile &file, const KaiJiangRecord &r)
{
    // A duplicate gives 0 and a failure gives -1, so both come back as false.
    return StoreFedDraws(file, {r}) == 1;
}

int StoreFedDraws(DataFile &file, const QList<KaiJiangRecord> &draws)
{
    int added = 0;
    const bool ok = file.InTransaction([&] {
        QSqlDatabase db = file.Database();
        QSqlQuery count(db), insert(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM 开奖表 WHERE 期号 = ?"));
        insert.prepare(QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        // The count runs before each insert inside the same transaction, so it also sees rows
        // added earlier in this batch. Two draws with the same new period id give one row, and
        // added ends at 1.
        for (const KaiJiangRecord &r : draws) {
            count.bindValue(0, r.qiHao);
            if (!file.Exec(count) || !count.next())
                return false;
            const int n = count.value(0).toInt();
            // Ends the SELECT before the insert runs, so that no read stays active on the
            // connection and the query can be bound again for the next draw.
            count.finish();
            if (n != 0)
                continue;
            if (!DrawTable::InsertDraw(file, insert, r))
                return false;
            ++added;
        }
        return true;
    });
    // The counter lives outside the callback and may already be above 0 when a later draw fails,
    // so it counts only if the transaction succeeded.
    return ok ? added : -1;
}

bool ReplaceAllDraws(DataFile &file, const QList<KaiJiangRecord> &draws)
{
    return file.InTransaction([&] {
        QSqlDatabase db = file.Database();
        QSqlQuery del(db), insert(db);
        del.prepare(QStringLiteral("DELETE FROM 开奖表"));
        if (!file.Exec(del))
            return false;
        // OR IGNORE skips a row that breaks a uniqueness rule of the table instead of failing the
        // batch, so fewer rows than draws may be stored.
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const KaiJiangRecord &r : draws)
            if (!DrawTable::InsertDraw(file, insert, r))
                return false;
        return true;
    });
}

// Only rows dated on the given day are deleted. The draws' own dates are not compared with it, so
// the caller must pass draws of that day.
bool ReplaceDay(DataFile &file, const QDate &day, const QList<KaiJiangRecord> &draws)
{
    return file.InTransaction([&] {
        QSqlDatabase db = file.Database();
        QSqlQuery del(db), insert(db);
        del.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE 日期 = ?"));
        del.addBindValue(DataFile::DateText(day));
        if (!file.Exec(del))
            return false;
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const KaiJiangRecord &r : draws)
            if (!DrawTable::InsertDraw(file, insert, r))
                return false;
        return true;
    });
}

bool ReplaceDays(DataFile &file, const QList<DayDraws> &days)
{
    return file.InTransaction([&] {
        QSqlDatabase db = file.Database();
        QSqlQuery del(db), insert(db);
        del.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE 日期 = ?"));
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        // Each day is cleared just before its own draws go in. If a day is listed twice, the
        // second entry deletes what the first one stored for it.
        for (const DayDraws &d : days) {
            del.bindValue(0, DataFile::DateText(d.day));
            if (!file.Exec(del))
                return false;
            for (const KaiJiangRecord &r : d.draws)
                if (!DrawTable::InsertDraw(file, insert, r))
                    return false;
        }
        return true;
    });
}

bool DeleteRandomSets(DataFile &file, const QString &type)
{
    // An unknown type is refused with false rather than reported as a delete that matched nothing.
    if (!file.IsOpen() || !RandomSetTable::IsType(type))
        return false;
    QSqlQuery q = file.Query();
    q.prepare(QStringLiteral("DELETE FROM 随机大底 WHERE 类型 = ?"));
    q.addBindValue(type);
    return file.Exec(q);
}

bool AddRandomSets(DataFile &file, const QString &type, const QStringList &sets)
{
    if (!RandomSetTable::IsType(type))
        return false;
    return file.InTransaction([&] { return insertRandomSets(file, type, sets); });
}

QStringList FourDigitWithoutShapes(DataFile &file, std::uint16_t shapeMask)
{
    QStringList out;
    if (!file.IsOpen())
        return out;
    // Column names come only from the table's own flag columns.
    QStringList conditions;
    // Bit b of the mask picks column b: mask 5 asks for columns 0 and 2 to be 0, joined by AND.
    // Bits from Count upwards are ignored, and mask 0 adds no WHERE, so the whole table is
    // returned.
    for (int b = 0; b < static_cast<int>(Mod4Xing::Shape4::Count); ++b)
        if (shapeMask & (1u << b))
            conditions << QString::fromUtf8(Mod4Xing::kShape4Columns[static_cast<std::size_t>(b)]) + QStringLiteral("=0");
    QString sql = QStringLiteral("SELECT 号码 FROM 四星号");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery q = file.Query();
    // Rows are read once from first to last, so the query need not cache them; this has to be set
    // before the query is executed.
    q.setForwardOnly(true);
    q.prepare(sql + QStringLiteral(" ORDER BY 号码"));
    if (!file.Exec(q))
        return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList FiveDigitSurvivors(DataFile &file, const FiveDigitFilter &filter)
{
    QStringList out;
    if (!file.IsOpen())
        return out;
    QStringList conditions;
    for (int b = 0; b < static_cast<int>(modXingTai::Shape5::Count); ++b)
        if (filter.shapesAbsent & (1u << b))
            conditions << QString::fromUtf8(modXingTai::kShape5Columns[static_cast<std::size_t>(b)]) + QStringLiteral("=0");
    // The order of the conditions fixes the order of the placeholders. Two excluded forms and a
    // number give "组选 NOT IN (?,?) AND 号码 = ?", so the binds below must supply the forms first and
    // the number last.
    if (!filter.excludedZuXuan.isEmpty())
        conditions << QStringLiteral("组选 NOT IN (") + placeholders(filter.excludedZuXuan.size()) + u')';
    if (!filter.haoMa.isEmpty())
        conditions << QStringLiteral("号码 = ?");
    QString sql = QStringLiteral("SELECT 号码 FROM 五星号");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery q = file.Query();
    q.setForwardOnly(true);
    q.prepare(sql + QStringLiteral(" ORDER BY 号码"));
    for (const QString &z : filter.excludedZuXuan)
        q.addBindValue(z);
    if (!filter.haoMa.isEmpty())
        q.addBindValue(filter.haoMa);
    if (!file.Exec(q))
        return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList FiveDigitNumbersOfIds(DataFile &file, Signature kind, const QList<int> &ids)
{
    QStringList out;
    if (!file.IsOpen() || ids.isEmpty())
        return out;
    // A column name cannot be a bound parameter, so it is chosen from two fixed names; the ids
    // themselves are bound.
    const QString column = kind == Signature::Sum ? QStringLiteral("二码和ID") : QStringLiteral("二码差ID");
    QSqlQuery q = file.Query();
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 号码 FROM 五星号 WHERE ") + column + QStringLiteral(" IN (")
              + placeholders(ids.size()) + QStringLiteral(") ORDER BY 号码"));
    for (int id : ids)
        q.addBindValue(id);
    if (!file.Exec(q))
        return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

int IdOfCombination(DataFile &file, Signature kind, const QString &combination)
{
    if (!file.IsOpen())
        return -1;
    QSqlQuery q = file.Query();
    // One matching row is enough, as rows with the same combination are taken to carry the same
    // id.
    q.prepare(kind == Signature::Sum
                  ? QStringLiteral("SELECT 二码和ID FROM 五星号 WHERE 二码和组合 = ? LIMIT 1")
                  : QStringLiteral("SELECT 二码差ID FROM 五星号 WHERE 二码差组合 = ? LIMIT 1"));
    q.addBindValue(combination);
    if (!file.Exec(q) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool SetDiskFull(DataFile &file, bool full)
{
    QSqlQuery q = file.Query();
    int limit = 1073741823;  // SQLite's default
    if (full) {
        // Capping the file at its present page count, say 300 of 300, makes a write that needs
        // page 301 fail as on a full disk. Writes that fit into existing pages can still succeed.
        if (!q.exec(QStringLiteral("PRAGMA page_count")) || !q.next())
            return false;
        limit = q.value(0).toInt();
        q.finish();
    }
    return q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(limit));
}

}  // namespace StoreFixtures
