#include "io/store/draw_table.h"

#include "core/draws/draw_import.h"
#include "core/model/digit_attributes.h"
#include "core/model/draw_numbers.h"
#include "io/store/data_file.h"

#include <algorithm>

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString drawOrderClause(DrawTable::DrawOrder order)
{
    return order == DrawTable::DrawOrder::ByQiShu ? QStringLiteral(" ORDER BY 日期 DESC, 期数 DESC")
                                                  : QStringLiteral(" ORDER BY 日期 DESC, 期号 DESC");
}

QString signatureColumns(DrawTable::Signature kind)
{
    return kind == DrawTable::Signature::Sum ? QStringLiteral("b.二码和组合, b.二码和ID")
                                             : QStringLiteral("b.二码差组合, b.二码差ID");
}

}  // namespace

bool DrawTable::IsOpen() const
{
    return m_file.IsOpen();
}

bool DrawTable::ClearAllDraws()
{
    if (!m_file.IsOpen())
        return false;
    QSqlQuery q = m_file.Query();
    q.prepare(QStringLiteral("DELETE FROM 开奖表"));
    const bool ok = m_file.Exec(q);
    if (ok)
        emit m_file.drawsChanged(true);
    return ok;
}

bool DrawTable::InsertDraw(DataFile &file, QSqlQuery &insert, const KaiJiangRecord &r)
{
    insert.bindValue(0, DataFile::DateText(r.riQi));
    insert.bindValue(1, r.qiHao);
    insert.bindValue(2, r.qiShu);
    insert.bindValue(3, r.kaiJiangHao);
    return file.Exec(insert);
}

DrawTable::MergeResult DrawTable::MergeDraws(const QList<KaiJiangRecord> &draws, Correction correction,
                                             std::optional<StoredLottery> dropLottery)
{
    MergeResult result;
    result.ok = m_file.InTransaction([&] {
        QSqlDatabase db = m_file.Database();
        QSqlQuery drop(db), find(db), insert(db), fix(db);
        if (dropLottery) {
            drop.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE length(期号) = ?"));
            drop.addBindValue(*dropLottery == StoredLottery::ChongQing ? 9 : 10);
            if (!m_file.Exec(drop))
                return false;
        }
        find.prepare(QStringLiteral("SELECT 开奖号 FROM 开奖表 WHERE 期号 = ?"));
        insert.prepare(QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        fix.prepare(QStringLiteral("UPDATE 开奖表 SET 开奖号 = ? WHERE 期号 = ?"));
        for (KaiJiangRecord r : draws) {
            if (r.qiHao.isEmpty() || !r.riQi.isValid() || !DrawNumbers::IsDrawNumber(r.kaiJiangHao))
                continue;
            r.kaiJiangHao = r.kaiJiangHao.trimmed();
            find.bindValue(0, r.qiHao);
            if (!m_file.Exec(find))
                return false;
            const bool stored = find.next();
            const QString storedNumber = stored ? find.value(0).toString() : QString();
            find.finish();
            if (!stored) {
                if (!InsertDraw(m_file, insert, r))
                    return false;
                ++result.added;
                continue;
            }
            if (storedNumber == r.kaiJiangHao
                || (correction == Correction::MalformedOnly && DrawNumbers::IsDrawNumber(storedNumber)
                    && storedNumber.size() == 5))
                continue;
            fix.bindValue(0, r.kaiJiangHao);
            fix.bindValue(1, r.qiHao);
            if (!m_file.Exec(fix))
                return false;
            ++result.corrected;
        }
        return true;
    });
    if (!result.ok)
        result.added = result.corrected = 0;
    if (result.added > 0 || result.corrected > 0 || (result.ok && dropLottery)) {
        const bool chongqing = dropLottery == StoredLottery::ChongQing ||
                               std::any_of(draws.begin(), draws.end(),
                                           [](const KaiJiangRecord &r) { return r.qiHao.size() == 9; });
        emit m_file.drawsChanged(chongqing);
    }
    return result;
}

bool DrawTable::ReplaceChongqingDays(const QList<ChongqingDay> &days)
{
    const bool ok = m_file.InTransaction([&] {
        QSqlDatabase db = m_file.Database();
        QSqlQuery del(db), insert(db);
        // A day's Chongqing rows: by date, or by an id of that day filed under another date.
        del.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE length(期号) = 9 AND (日期 = ? OR substr(期号, 1, 6) = ?)"
                                   " AND instr(?, ',' || 期号 || ',') = 0"));
        insert.prepare(QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const ChongqingDay &d : days) {
            del.bindValue(0, DataFile::DateText(d.day));
            del.bindValue(1, d.day.toString(QStringLiteral("yyMMdd")));
            del.bindValue(2, QString(u',' + d.keep.join(u',') + u','));
            if (!m_file.Exec(del))
                return false;
            for (const KaiJiangRecord &r : d.draws)
                if (DrawNumbers::IsDrawNumber(r.kaiJiangHao) && !InsertDraw(m_file, insert, r))
                    return false;
        }
        return true;
    });
    if (ok)
        emit m_file.drawsChanged(true);
    return ok;
}

std::optional<QHash<QString, QString>> DrawTable::StoredNumbers(const QStringList &ids)
{
    QHash<QString, QString> out;
    if (!m_file.IsOpen())
        return std::nullopt;
    if (ids.isEmpty())
        return out;
    // One pass over the table (tens of thousands of rows at most) beats a lookup per id.
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QSqlQuery q = m_file.Query();
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 期号, 开奖号 FROM 开奖表"));
    if (!m_file.Exec(q))
        return std::nullopt;
    while (q.next()) {
        const QString id = q.value(0).toString();
        if (wanted.contains(id))
            out.insert(id, q.value(1).toString());
    }
    return out;
}

DrawTable::ImportResult DrawTable::ImportDraws(const QList<KaiJiangRecord> &draws, bool replaceConflicts)
{
    ImportResult result;
    result.ok = m_file.InTransaction([&] {
        QStringList ids;
        for (const KaiJiangRecord &d : draws)
            ids << d.qiHao;
        const auto stored = StoredNumbers(ids);
        if (!stored)
            return false;
        const DrawImport::Sorted sorted = DrawImport::Sort(draws, *stored);
        QSqlDatabase db = m_file.Database();
        QSqlQuery insert(db), replace(db);
        insert.prepare(QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const KaiJiangRecord &d : sorted.fresh)
            if (!InsertDraw(m_file, insert, d))
                return false;
        if (replaceConflicts) {
            replace.prepare(QStringLiteral("UPDATE 开奖表 SET 日期 = ?, 期数 = ?, 开奖号 = ? WHERE 期号 = ?"));
            for (const DrawImport::Conflict &c : sorted.conflicts) {
                replace.bindValue(0, DataFile::DateText(c.draw.riQi));
                replace.bindValue(1, c.draw.qiShu);
                replace.bindValue(2, c.draw.kaiJiangHao);
                replace.bindValue(3, c.draw.qiHao);
                if (!m_file.Exec(replace))
                    return false;
            }
        }
        result.added = static_cast<int>(sorted.fresh.size());
        result.identical = static_cast<int>(sorted.identical.size());
        result.conflicts = static_cast<int>(sorted.conflicts.size());
        result.replaced = replaceConflicts ? result.conflicts : 0;
        return true;
    });
    if (!result.ok)
        result = ImportResult{};
    if (result.added > 0 || result.replaced > 0)
        emit m_file.drawsChanged(true);
    return result;
}

int DrawTable::DrawCount()
{
    if (!m_file.IsOpen())
        return -1;
    QSqlQuery q = m_file.Query();
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM 开奖表"));
    if (!m_file.Exec(q) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QList<KaiJiangRecord> DrawTable::RecentDraws(int n, DrawOrder order)
{
    QList<KaiJiangRecord> out;
    if (!m_file.IsOpen())
        return out;
    QSqlQuery q = m_file.Query();
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 日期, 期号, 期数, 开奖号 FROM 开奖表") + drawOrderClause(order)
              + QStringLiteral(" LIMIT ?"));
    q.addBindValue(n < 0 ? -1 : n);
    if (!m_file.Exec(q))
        return out;
    while (q.next())
        out.append({QDate::fromString(q.value(0).toString(), QLatin1String(DataFile::kDateFormat)), q.value(1).toString(),
                    q.value(2).toInt(), q.value(3).toString()});
    return out;
}

QList<KaiJiangRecord> DrawTable::RecentDraws(const QString &countText, DrawOrder order)
{
    bool ok = false;
    const int n = countText.toInt(&ok);
    if (!ok || n < 0)
        return {};
    return RecentDraws(n, order);
}

QList<DrawTable::SignatureRow> DrawTable::RecentSignatures(const QDate &since, Signature kind)
{
    QList<SignatureRow> out;
    if (!m_file.IsOpen())
        return out;
    QSqlQuery q = m_file.Query();
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.开奖号, a.期号, ") + signatureColumns(kind)
              + QStringLiteral(" FROM 开奖表 AS a, 五星号 AS b WHERE a.开奖号 = b.号码 AND a.日期 >= ?")
              + QStringLiteral(" ORDER BY a.日期 DESC, a.期数 DESC"));
    q.addBindValue(DataFile::DateText(since));
    if (!m_file.Exec(q))
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    return out;
}

QList<DrawTable::ShapeRow> DrawTable::RecentShapes(const QDate &since)
{
    QList<ShapeRow> out;
    if (!m_file.IsOpen())
        return out;
    QString columns;
    for (const char *c : modXingTai::kShape5Columns)
        columns += QStringLiteral(", b.") + QString::fromUtf8(c);
    QSqlQuery q = m_file.Query();
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.开奖号, a.期号") + columns
              + QStringLiteral(", b.组选 FROM 开奖表 AS a, 五星号 AS b WHERE a.开奖号 = b.号码 AND a.日期 >= ?")
              + QStringLiteral(" ORDER BY a.日期 DESC, a.期数 DESC"));
    q.addBindValue(DataFile::DateText(since));
    if (!m_file.Exec(q))
        return out;
    const int shapeCount = static_cast<int>(modXingTai::Shape5::Count);
    while (q.next()) {
        ShapeRow r{q.value(0).toString(), q.value(1).toString(), 0, {}};
        for (int b = 0; b < shapeCount; ++b)
            if (q.value(2 + b).toInt() != 0)
                r.shapes |= static_cast<std::uint8_t>(1u << b);
        r.zuXuan = q.value(2 + shapeCount).toString();
        out.append(r);
    }
    return out;
}
