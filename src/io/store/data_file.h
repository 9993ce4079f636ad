#pragma once
// The data file Data/Data.mdb and every statement the program issues against it.
// All SQL text lives in this class; values from outside are bound as parameters.
// No operation throws: failures come back as false, -1, nullopt or empty lists.

#include "core/draws/kaijiang_record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;
class SecretBox;

class DataStore
{
public:
    DataStore();
    ~DataStore();
    DataStore(const DataStore &) = delete;
    DataStore &operator=(const DataStore &) = delete;

    // Opens <dataDir>/Data/Data.mdb, creating it with its tables and lookup rows
    // when it is missing. False when the file cannot be opened or made. A file that
    // exists is never rewritten, moved or deleted: one that is not a whole data file
    // stays closed, and one that may not be written is opened for reading only.
    bool Open(const QString &dataDir);
    bool OpenFile(const QString &filePath);
    void Close();
    bool IsOpen() const;
    QString LastError() const { return m_lastError; }
    QString FilePath() const { return m_filePath; }

    enum class FileState { Ready, ReadOnly, Unusable };
    // What the last Open found; ReadOnly and Unusable store nothing this run.
    FileState State() const { return m_state; }
    // Why the file is not Ready ("不是有效的数据文件", "文件是只读的" ...); empty when Ready.
    QString Problem() const { return m_problem; }
    // The user's notice of a file that is not Ready: its path, the reason, and that
    // nothing is stored; empty when Ready.
    QString ProblemMessage() const;

    // Creates a new data file (tables, indexes and both lookup tables). The file
    // appears only once complete.
    static bool CreateDataFile(const QString &filePath, QString *error = nullptr);

    // Where the remembered password's key lives; tests point it elsewhere.
    void SetSecretBox(const SecretBox &box);

    // ---- 开奖表 -------------------------------------------------------------
    enum class DrawOrder { ByQiShu, ByQiHao };  // 日期 desc, then 期数 / 期号 desc

    bool ClearAllDraws();
    bool ClearDay(const QDate &day);
    // Rows holding this period id; -1 on failure.
    int CountPeriod(const QString &qiHao);
    // Duplicate-checked insert: true only when the row was added.
    bool StoreFedDraw(const KaiJiangRecord &r);
    // Duplicate-checked inserts in one transaction; the number added, or -1 when
    // the batch failed (nothing is kept then).
    int StoreFedDraws(const QList<KaiJiangRecord> &draws);
    // Deletes every draw and stores these, in one transaction.
    bool ReplaceAllDraws(const QList<KaiJiangRecord> &draws);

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
    // Deletes the day's draws and stores these, in one transaction.
    bool ReplaceDay(const QDate &day, const QList<KaiJiangRecord> &draws);
    // Several days at once, each day's draws deleted and its new ones stored, all in
    // one transaction (one commit instead of one per day).
    struct DayDraws
    {
        QDate day;
        QList<KaiJiangRecord> draws;
    };
    bool ReplaceDays(const QList<DayDraws> &days);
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
    int DrawCount();
    // Newest first; n < 0 reads every row.
    QList<KaiJiangRecord> RecentDraws(int n, DrawOrder order);
    // n as a window's count field holds it: a text that is not a whole number reads nothing.
    QList<KaiJiangRecord> RecentDraws(const QString &countText, DrawOrder order);

    enum class Signature { Sum, Difference };  // 二码和 / 二码差
    struct SignatureRow
    {
        QString kaiJiangHao, qiHao, combination;
        int id = 0;
    };
    // Draws from `since` on joined with their 五星号 row, newest first.
    QList<SignatureRow> RecentSignatures(const QDate &since, Signature kind);
    struct ShapeRow
    {
        QString kaiJiangHao, qiHao;
        std::uint8_t shapes = 0;  // bit i: modXingTai::Shape5(i)
        QString zuXuan;
    };
    QList<ShapeRow> RecentShapes(const QDate &since);

    // ---- 配置表 -------------------------------------------------------------
    struct Login
    {
        QString user, password;
    };
    // The remembered login with the password in clear; nullopt when none.
    std::optional<Login> RememberedLogin();
    // Stores the user and the protected password (insert or update every row).
    bool RememberLogin(const QString &user, const QString &password);

    // ---- 随机大底 ----------------------------------------------------------
    struct RandomSetRow
    {
        qint64 id = 0;
        QString type, haoMa;
    };
    // type: "二星", "三星", "四星" or "五星"; any other text is refused.
    bool DeleteRandomSets(const QString &type);
    bool AddRandomSets(const QString &type, const QStringList &sets);
    QList<RandomSetRow> RandomSets(const QString &type);
    // Deletes the sets of the type and stores these, in one transaction: on a
    // failure the earlier sets stay as they were.
    bool ReplaceRandomSets(const QString &type, const QStringList &sets);

    // ---- 四星号 -------------------------------------------------------------
    struct FourDigitRow
    {
        QString haoMa;
        std::uint16_t shapes = 0;  // bit i: Mod4Xing::Shape4(i)
        QString zuXuan;
    };
    QList<FourDigitRow> AllFourDigitRows();
    // Numbers having none of the shapes in the mask (bit i: Mod4Xing::Shape4(i)).
    QStringList FourDigitWithoutShapes(std::uint16_t shapeMask);

    // ---- 五星号 -------------------------------------------------------------
    struct FiveDigitFilter
    {
        std::uint8_t shapesAbsent = 0;  // these flag columns must be 0
        QStringList excludedZuXuan;     // stored forms ("组60", "豹子", ...)
        QString haoMa;                  // when set, only this number
    };
    QStringList FiveDigitSurvivors(const FiveDigitFilter &filter);
    QStringList FiveDigitNumbersOfIds(Signature kind, const QList<int> &ids);
    // The id of a combination in bracket form; -1 when none.
    int IdOfCombination(Signature kind, const QString &combination);
    struct FiveDigitRow
    {
        QString haoMa;
        std::uint8_t shapes = 0;  // bit i: modXingTai::Shape5(i)
        QString zuXuan;
        QString sumCombination;
        int sumId = 0;
        QString diffCombination;
        int diffId = 0;
    };
    // Every row of 五星号 in number order, handed to `row` one at a time (the
    // table is large); false when the table cannot be read.
    bool ForEachFiveDigitRow(const std::function<void(const FiveDigitRow &)> &row);

private:
    bool exec(QSqlQuery &q);
    bool insertDraw(QSqlQuery &insert, const KaiJiangRecord &r);
    bool inTransaction(const std::function<bool()> &work);
    QList<KaiJiangRecord> readDraws(const QString &sql);
    bool insertRandomSets(const QString &type, const QStringList &sets);
    bool refuse(FileState state, const QString &problem);
    QString checkDatabase();

    QString m_connection;
    QString m_filePath;
    QString m_lastError;
    FileState m_state = FileState::Unusable;
    QString m_problem;
    std::unique_ptr<SecretBox> m_secrets;
};
