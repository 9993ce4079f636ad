/*
 * Keeps the lottery draws in the table 开奖表 and answers queries on them, all over the one
 * connection that DataFile owns. The bulk writes do their work in a function handed to
 * InTransaction, so a false return undoes all of it, and their counts stand only if that succeeds.
 * Merging and importing both first read what is stored for the incoming ids through
 * eachStoredBetween, then insert what is new and update what differs. After a successful write
 * drawsChanged is emitted, outside the transaction, so that receivers count again. Failed reads
 * give an empty or negative result and leave the reason with DataFile.
 */
#include "io/store/draw_table.h"

#include "core/draws/draw_import.h"
#include "core/model/digit_attributes.h"
#include "core/model/draw_numbers.h"
#include "io/store/data_file.h"
#include "io/store/raw_statement.h"

#include <algorithm>

#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Pages an import keeps in memory before it may write them into the file.
constexpr int kImportCachePages = 5000;

// The clause starts with a space because it is appended straight to the SELECT text; the order
// only decides ties within one date.
QString drawOrderClause(DrawTable::DrawOrder order)
{
    return order == DrawTable::DrawOrder::ByQiShu ? QStringLiteral(" ORDER BY 日期 DESC, 期数 DESC")
                                                  : QStringLiteral(" ORDER BY 日期 DESC, 期号 DESC");
}

// The names carry the alias b, so the query must join 五星号 AS b. Text column first, ID second:
// RecentSignatures reads them back by position.
QString signatureColumns(DrawTable::Signature kind)
{
    return kind == DrawTable::Signature::Sum ? QStringLiteral("b.二码和组合, b.二码和ID")
                                             : QStringLiteral("b.二码差组合, b.二码差ID");
}

// A merge into a large table touches index pages all over the file, and keeps them
// until it commits (cache_spill is off): with the default cache the clean pages it
// still needs are pushed out and read again. Raised for the merge, then restored.
class MergeCache
{
public:
    MergeCache(const QSqlDatabase &db, qsizetype draws)
        : m_query(db)
    {
        // Below 64 draws, or when the current size can't be read, m_restore stays empty and the
        // destructor changes nothing.
        if (draws < kFewDraws || !m_query.exec(QStringLiteral("PRAGMA cache_size")) || !m_query.next())
            return;
        // Kept exactly as read, since SQLite reports either a page count or a negative number of
        // KiB, and writing the same value back restores both forms.
        m_restore = m_query.value(0).toInt();
        // SQLite takes a negative cache_size as KiB, not pages: -16384 is 16 MiB whatever the page
        // size.
        m_query.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kMergeCacheKiB));
    }
    // MergeDraws holds this object inside its transaction function, so the old size is back before
    // the commit or rollback starts.
    ~MergeCache()
    {
        if (m_restore)
            m_query.exec(QStringLiteral("PRAGMA cache_size = %1").arg(*m_restore));
    }
    MergeCache(const MergeCache &) = delete;
    MergeCache &operator=(const MergeCache &) = delete;

private:
    static constexpr qsizetype kFewDraws = 64;
    static constexpr int kMergeCacheKiB = 16384;
    QSqlQuery m_query;
    std::optional<int> m_restore;
};

}  // namespace

// The stored numbers of the fed ids: one pass over the 期号 index between the lowest
// and the highest of them. Ids far apart would take in a long run of other rows:
// then each id is looked up by itself.
std::optional<QHash<QString, QString>> DrawTable::storedNumbers(const QList<KaiJiangRecord> &fed)
{
    QHash<QString, QString> out;
    if (fed.isEmpty())
        return out;
    // Bounds compared as SQLite compares text: by the UTF-8 bytes.
    QByteArray low = fed.first().qiHao.toUtf8(), high = low;
    for (const KaiJiangRecord &r : fed) {
        const QByteArray id = r.qiHao.toUtf8();
        low = std::min(low, id);
        high = std::max(high, id);
    }
    // Up to this many rows the single range read is accepted: 10 fed draws allow 4 * 10 + 256 =
    // 296. The read asks for one more, 297, so that a full range can be told from one that was cut
    // off.
    const qsizetype most = 4 * fed.size() + 256;
    if (!eachStoredBetween(QString::fromUtf8(low), QString::fromUtf8(high), most + 1,
                           [&out](const QString &id, const QString &number) { out.insert(id, number); }))
        return std::nullopt;
    if (out.size() <= most)
        return out;
    // The range read was cut off at its limit, so what it collected may lack fed ids. It is
    // dropped and built again id by id.
    out.clear();
    QSqlQuery find = m_file.Query();
    find.prepare(QStringLiteral("SELECT 开奖号 FROM 开奖表 WHERE 期号 = ?"));
    for (const KaiJiangRecord &r : fed) {
        find.bindValue(0, r.qiHao);
        if (!m_file.Exec(find))
            return std::nullopt;
        if (find.next())
            out.insert(r.qiHao, find.value(0).toString());
        // Resets the statement, so that it holds no open read and can be bound again for the next
        // id.
        find.finish();
    }
    return out;
}

// Both bounds are inclusive and compared as text, so ids of another length can fall between them.
// A negative `most` means no limit, as SQLite's LIMIT defines it. When this returns false, `row`
// has not been called.
bool DrawTable::eachStoredBetween(const QString &low, const QString &high, qsizetype most,
                                  const std::function<void(const QString &qiHao, const QString &haoMa)> &row)
{
    QSqlQuery q = m_file.Query();
    // Rows are read once, front to back; without this Qt would cache each one, which adds up when
    // an import's range covers much of the table.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 期号, 开奖号 FROM 开奖表 WHERE 期号 BETWEEN ? AND ? LIMIT ?"));
    q.addBindValue(low);
    q.addBindValue(high);
    q.addBindValue(most);
    if (!m_file.Exec(q))
        return false;
    while (q.next())
        row(q.value(0).toString(), q.value(1).toString());
    return true;
}

bool DrawTable::IsOpen() const
{
    return m_file.IsOpen();
}

// Deletes the draws of both lotteries. The signal follows a successful statement even if the table
// was already empty.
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

// Expects `insert` prepared with four placeholders in the order 日期, 期号, 期数, 开奖号, so one prepared
// statement serves a whole batch. Nothing is validated here; callers check the number first.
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
    QList<KaiJiangRecord> fed;
    fed.reserve(draws.size());
    for (KaiJiangRecord r : draws) {
        // Unusable draws are passed over silently: they neither fail the merge nor show up in its
        // counts.
        if (r.qiHao.isEmpty() || !r.riQi.isValid() || !DrawNumbers::IsDrawNumber(r.kaiJiangHao))
            continue;
        r.kaiJiangHao = r.kaiJiangHao.trimmed();
        fed.append(std::move(r));
    }
    MergeResult result;
    result.ok = m_file.InTransaction([&] {
        QSqlDatabase db = m_file.Database();
        const MergeCache cache(db, fed.size());
        QSqlQuery drop(db), insert(db), fix(db);
        // The drop has to come before the stored numbers are read. Otherwise the deleted rows
        // would still count as present, and their draws would be updated in vain instead of
        // inserted.
        if (dropLottery) {
            // The length as written, not bound: only so does the Hanoi rows' own index serve.
            drop.prepare(*dropLottery == StoredLottery::ChongQing
                             ? QStringLiteral("DELETE FROM 开奖表 WHERE length(期号) = 9")
                             : QStringLiteral("DELETE FROM 开奖表 WHERE length(期号) = 10"));
            if (!m_file.Exec(drop))
                return false;
        }
        auto stored = storedNumbers(fed);
        if (!stored)
            return false;
        QHash<QString, QString> numbers = std::move(*stored);
        insert.prepare(QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        fix.prepare(QStringLiteral("UPDATE 开奖表 SET 开奖号 = ? WHERE 期号 = ?"));
        for (const KaiJiangRecord &r : fed) {
            // A draw fed twice meets its own first copy, as if that had been stored before.
            const auto at = numbers.find(r.qiHao);
            if (at == numbers.end()) {
                if (!InsertDraw(m_file, insert, r))
                    return false;
                numbers.insert(r.qiHao, r.kaiJiangHao);
                ++result.added;
                continue;
            }
            // With MalformedOnly a well-formed stored number wins: stored 12345 stays although
            // 12346 is fed, while a stored 1234 is replaced because its length is not 5. Otherwise
            // any difference is corrected.
            if (*at == r.kaiJiangHao ||
                (correction == Correction::MalformedOnly && DrawNumbers::IsDrawNumber(*at) && at->size() == 5))
                continue;
            // Only the number is corrected; the stored date and 期数 stay as they were.
            fix.bindValue(0, r.kaiJiangHao);
            fix.bindValue(1, r.qiHao);
            if (!m_file.Exec(fix))
                return false;
            *at = r.kaiJiangHao;
            ++result.corrected;
        }
        return true;
    });
    // The counts were raised while the work ran; once it is rolled back they would describe rows
    // that are not there.
    if (!result.ok)
        result.added = result.corrected = 0;
    if (result.added > 0 || result.corrected > 0 || (result.ok && dropLottery)) {
        // An id of 9 characters marks a Chongqing draw, one of 10 a Hanoi draw. This looks at the
        // draws as handed in, so it can be true although only Hanoi rows changed.
        const bool chongqing = dropLottery == StoredLottery::ChongQing ||
                               std::any_of(draws.begin(), draws.end(),
                                           [](const KaiJiangRecord &r) { return r.qiHao.size() == 9; });
        emit m_file.drawsChanged(chongqing);
    }
    return result;
}

// For each day, deletes its Chongqing rows except the ids in `keep`, then inserts the given draws.
// All days share one transaction, so one failing statement leaves every day as it was.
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
            // Chongqing ids begin with their day: 2024-03-05 gives 240305, which matches the id
            // 240305017.
            del.bindValue(1, d.day.toString(QStringLiteral("yyMMdd")));
            // Commas at both ends let each id match only as a whole entry, as in
            // ",240305001,240305002,". An empty list becomes ",,", which contains no id, so all
            // the day's rows go.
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

// Classifies each draw of the file as fresh, identical or conflicting without writing anything.
// ImportDraws calls it inside its transaction, so its inserts rest on the same stored rows that
// were compared here.
std::optional<DrawTable::StoredSort> DrawTable::SortAgainstStored(const DrawImport::CheckedFile &file)
{
    if (!m_file.IsOpen())
        return std::nullopt;
    StoredSort out;
    // `kinds` runs parallel to file.draws. Each entry starts as Fresh and changes only when a
    // stored row with the same id turns up.
    out.kinds.assign(file.draws.size(), StoredSort::Fresh);
    std::vector<std::pair<qsizetype, QString>> conflicts;
    if (!file.draws.empty()) {
        // Only the stored rows within the file's range of 期号, through its index.
        const auto [low, high] = std::minmax_element(
            file.draws.begin(), file.draws.end(),
            [](const DrawImport::CheckedDraw &a, const DrawImport::CheckedDraw &b) { return a.qiHao < b.qiHao; });
        const bool read = eachStoredBetween(
            low->QiHaoText(), high->QiHaoText(), -1, [&](const QString &id, const QString &stored) {
                const auto key = DrawImport::QiHaoIndex::Key(id);
                // The text range can bring in rows the file doesn't have, such as a 10-character
                // id sorting between two 9-character ones. Those without a key or an index entry
                // are ignored.
                const qsizetype at = key ? file.index.Find(*key) : -1;
                if (at < 0)
                    return;
                if (stored == file.draws[at].NumberText()) {
                    out.kinds[at] = StoredSort::Identical;
                } else {
                    out.kinds[at] = StoredSort::Conflict;
                    conflicts.emplace_back(at, stored);
                }
            });
        if (!read)
            return std::nullopt;
    }
    // Stored rows arrive in whatever order the query yields; sorting by position lists the
    // conflicts in the file's order.
    std::sort(conflicts.begin(), conflicts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[at, stored] : conflicts)
        out.conflicts.append({file.draws[at].Record(), stored});
    out.identical = static_cast<int>(std::count(out.kinds.begin(), out.kinds.end(), StoredSort::Identical));
    // What is left over is new: of 100 draws with 90 identical and 3 conflicting, 7 are fresh.
    out.fresh = static_cast<int>(out.kinds.size()) - out.identical - static_cast<int>(out.conflicts.size());
    return out;
}

// Inserts the fresh draws and, if asked, overwrites the conflicting ones, all or nothing.
// `progress` may be empty; when it returns false the import stops and is rolled back.
DrawTable::ImportResult DrawTable::ImportDraws(const DrawImport::CheckedFile &file, bool replaceConflicts,
                                               const Progress &progress)
{
    ImportResult result;
    // Kept outside `result`, which is reset on failure, so that a stop can still be told from an
    // error.
    bool stopped = false;
    // Not a failure of the file: rolled back without a notice.
    const auto stop = [&] {
        stopped = true;
        m_file.SetLastError(QStringLiteral("已停止"));
        return false;
    };
    // Every page of a long write held until it commits is 40 MB for 400 000 draws:
    // past about 20 MB the import writes pages into the file before it commits, and
    // readers then wait for the rest of it (well under their lock wait) instead.
    QSqlQuery spill = m_file.Query();
    spill.exec(QStringLiteral("PRAGMA cache_spill = %1").arg(kImportCachePages));
    // Runs on every way out, after the transaction has ended, and brings back the setting that
    // MergeCache counts on.
    const auto spillOff = qScopeGuard([&spill] { spill.exec(QStringLiteral("PRAGMA cache_spill = OFF")); });
    result.ok = m_file.InTransaction([&] {
        const auto sorted = SortAgainstStored(file);
        if (!sorted)
            return false;
        RawStatement insert(RawStatement::Handle(m_file.Database()),
                            QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        if (!insert.ok()) {
            m_file.Failed(insert.error());
            return false;
        }
        const qsizetype total = sorted->fresh;
        qsizetype done = 0;
        constexpr qsizetype kProgressStep = 4096;
        // Each row's texts made from its digits into fixed buffers: no allocation per row.
        char date[10] = {'2', '0', 0, 0, '-', 0, 0, '-', 0, 0};
        char id[9], number[5];
        for (std::size_t i = 0; i < file.draws.size(); ++i) {
            if (sorted->kinds[i] != StoredSort::Fresh)
                continue;
            // Asked before the first fresh row and then every 4096: 10000 fresh rows give calls at
            // 0, 4096 and 8192, plus the closing one below.
            if (progress && done % kProgressStep == 0 && !progress(done, total))
                return stop();
            const DrawImport::CheckedDraw &d = file.draws[i];
            quint32 v = d.qiHao;
            // Digits are filled in from the right, so leading zeros are kept; the loop for the
            // number likewise turns 42 into 00042.
            for (int k = 8; k >= 0; --k, v /= 10)
                id[k] = char('0' + v % 10);
            v = d.number;
            for (int k = 4; k >= 0; --k, v /= 10)
                number[k] = char('0' + v % 10);
            // The id's first six digits are the date: 240305017 gives 2024-03-05. The century is
            // fixed at 20.
            date[2] = id[0], date[3] = id[1], date[5] = id[2], date[6] = id[3], date[8] = id[4], date[9] = id[5];
            // Parameters count from 1 here, unlike bindValue's 0. The buffers have no terminating
            // zero, hence the explicit lengths.
            insert.bind(1, QByteArrayView(date, 10));
            insert.bind(2, QByteArrayView(id, 9));
            // The last three digits are the 期数: 240305017 gives 17.
            insert.bind(3, static_cast<int>(d.qiHao % 1000));
            insert.bind(4, QByteArrayView(number, 5));
            if (!insert.step()) {
                // step() bypasses DataFile::Exec, so the error has to be handed over for
                // LastError() and the notice to work.
                m_file.Failed(insert.error());
                return false;
            }
            ++done;
        }
        if (replaceConflicts && !sorted->conflicts.isEmpty()) {
            QSqlQuery replace(m_file.Database());
            // Unlike a merge's correction, this also rewrites the date and 期数, taking the file's
            // whole record.
            replace.prepare(QStringLiteral("UPDATE 开奖表 SET 日期 = ?, 期数 = ?, 开奖号 = ? WHERE 期号 = ?"));
            for (const DrawImport::Conflict &c : sorted->conflicts) {
                replace.bindValue(0, DataFile::DateText(c.draw.riQi));
                replace.bindValue(1, c.draw.qiShu);
                replace.bindValue(2, c.draw.kaiJiangHao);
                replace.bindValue(3, c.draw.qiHao);
                if (!m_file.Exec(replace))
                    return false;
            }
        }
        // The last chance to stop: false still undoes all inserts and replacements. With nothing
        // fresh this is the only call, as progress(0, 0), so a receiver must not divide by the
        // total.
        if (progress && !progress(total, total))
            return stop();
        result.added = sorted->fresh;
        result.identical = sorted->identical;
        result.conflicts = static_cast<int>(sorted->conflicts.size());
        result.replaced = replaceConflicts ? result.conflicts : 0;
        result.conflictRows = sorted->conflicts;
        return true;
    });
    if (!result.ok) {
        result = ImportResult{};
        result.stopped = stopped;
    }
    // An import that found only identical rows, or conflicts it was not to replace, changed
    // nothing and stays silent.
    if (result.added > 0 || result.replaced > 0)
        emit m_file.drawsChanged(true);
    return result;
}

// -1 means closed or failed, which keeps it apart from 0 for an empty table.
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
    // A negative n asks for all draws, since LIMIT -1 sets no bound; 0 gives none.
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
    // A negative count is refused here because the other overload would take it as "all draws".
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
    // A draw whose number has no row in 五星号 drops out of the join. `since` itself is included, and
    // comparing dates as text works because yyyy-MM-dd sorts like the calendar.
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
    // The columns must stand in the order of Shape5 and number exactly Shape5::Count: below,
    // position decides the bit, and 组选 is read right after them.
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
