#pragma once
// 开奖表: the stored draws, and the newest draws joined with their 五星号 rows.

#include "core/draws/draw_import.h"
#include "core/draws/draw_rows.h"
#include "core/draws/kaijiang_record.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class DataFile;
class QSqlQuery;

class DrawTable
{
public:
    explicit DrawTable(DataFile &file) : m_file(file) {}

    bool IsOpen() const;
    DataFile &File() const { return m_file; }

    using DrawOrder = DrawRows::Order;

    bool ClearAllDraws();

    // How a fed draw meets a stored draw of the same id.
    enum class Correction {
        Always,          // the reply is the authority: a different number replaces it
        MalformedOnly,   // only a stored number that is not five digits is replaced
    };
    // Which lottery a stored row belongs to, by its id's form.
    enum class StoredLottery { ChongQing, HaNei };
    struct MergeResult
    {
        bool ok = false;
        int added = 0;
        int corrected = 0;
    };
    // Adds the draws whose id is not stored and corrects stored ones as `correction`
    // says, after deleting the rows of `dropLottery` when given; all in one
    // transaction. Draws without a five-digit number are skipped. Never deletes a
    // row of the lottery being fed.
    MergeResult MergeDraws(const QList<KaiJiangRecord> &draws, Correction correction = Correction::Always,
                           std::optional<StoredLottery> dropLottery = std::nullopt);
    // The history download's form: each day's Chongqing rows are replaced by its
    // draws, except the ids in `keep` (draws the page has no number for yet), whose
    // stored rows stay; other lotteries' rows are untouched. One transaction.
    struct ChongqingDay
    {
        QDate day;
        QList<KaiJiangRecord> draws;
        QStringList keep;
    };
    bool ReplaceChongqingDays(const QList<ChongqingDay> &days);
    // A checked file's draws against the stored rows, in one pass over those in the
    // file's range of 期号: each row new, identical or conflicting (in file order).
    struct StoredSort {
        enum Kind : quint8 { Fresh, Identical, Conflict };
        std::vector<Kind> kinds;  // one per draw of the file
        int fresh = 0;
        int identical = 0;
        QList<DrawImport::Conflict> conflicts;
    };
    // nullopt when the file cannot be read.
    std::optional<StoredSort> SortAgainstStored(const DrawImport::CheckedFile &file);
    // Imported draws: sorted against the stored rows inside the transaction (so a
    // draw stored meanwhile is not added twice), new ones added, conflicting ones
    // replaced only when asked. One transaction: all or nothing. `progress` is told
    // the rows written; returning false stops the write and rolls it back.
    struct ImportResult
    {
        bool ok = false;
        bool stopped = false;  // told to stop: nothing written
        int added = 0;
        int identical = 0;
        int conflicts = 0;  // stored with another number
        int replaced = 0;   // of those, replaced
        QList<DrawImport::Conflict> conflictRows;  // as they stood before the write
    };
    using Progress = std::function<bool(qsizetype done, qsizetype total)>;
    ImportResult ImportDraws(const DrawImport::CheckedFile &file, bool replaceConflicts, const Progress &progress = {});
    int DrawCount();
    // Newest first; n < 0 reads every row.
    QList<KaiJiangRecord> RecentDraws(int n, DrawOrder order);
    // n as a window's count field holds it: a text that is not a whole number reads nothing.
    QList<KaiJiangRecord> RecentDraws(const QString &countText, DrawOrder order);

    using Signature = DrawRows::Signature;
    using SignatureRow = DrawRows::SignatureRow;
    // Draws from `since` on joined with their 五星号 row, newest first.
    QList<SignatureRow> RecentSignatures(const QDate &since, Signature kind);
    using ShapeRow = DrawRows::ShapeRow;
    QList<ShapeRow> RecentShapes(const QDate &since);

    // Stores one row through a prepared INSERT of (日期, 期号, 期数, 开奖号).
    static bool InsertDraw(DataFile &file, QSqlQuery &insert, const KaiJiangRecord &r);

private:
    // 期号 → 开奖号 of the fed ids that are stored.
    std::optional<QHash<QString, QString>> storedNumbers(const QList<KaiJiangRecord> &fed);
    // Each stored row with 期号 from `low` to `high`, in one pass over the 期号 index, at
    // most `most` of them (-1: all); false when the rows cannot be read.
    bool eachStoredBetween(const QString &low, const QString &high, qsizetype most,
                           const std::function<void(const QString &qiHao, const QString &haoMa)> &row);

    DataFile &m_file;
};
