#include "io/store/data_store.h"

#include "core/model/draw_numbers.h"
#include "io/store/lookup_tables.h"
#include "io/store/secret_box.h"
#include "core/model/digit_attributes.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr auto kDateFormat = "yyyy-MM-dd";

QString uniqueConnectionName()
{
    static QAtomicInteger<int> next = 0;
    return QStringLiteral("cuisun-store-%1").arg(next.fetchAndAddRelaxed(1));
}

QString dateText(const QDate &d)
{
    return d.toString(QLatin1String(kDateFormat));
}

const QStringList &randomSetTypes()
{
    static const QStringList types{QStringLiteral("二星"), QStringLiteral("三星"),
                                   QStringLiteral("四星"), QStringLiteral("五星")};
    return types;
}

QString drawOrderClause(DataStore::DrawOrder order)
{
    return order == DataStore::DrawOrder::ByQiShu ? QStringLiteral(" ORDER BY 日期 DESC, 期数 DESC")
                                                  : QStringLiteral(" ORDER BY 日期 DESC, 期号 DESC");
}

QString signatureColumns(DataStore::Signature kind)
{
    return kind == DataStore::Signature::Sum ? QStringLiteral("b.二码和组合, b.二码和ID")
                                             : QStringLiteral("b.二码差组合, b.二码差ID");
}

QString placeholders(qsizetype n)
{
    QStringList marks(n, QStringLiteral("?"));
    return marks.join(u',');
}

// Schema of a new data file. Column names are the program's own; every search
// column is indexed.
QStringList schemaStatements()
{
    QStringList s{
        QStringLiteral("CREATE TABLE 开奖表 (日期 DATE, 期号 TEXT, 期数 INTEGER, 开奖号 TEXT)"),
        QStringLiteral("CREATE UNIQUE INDEX 开奖表_期号 ON 开奖表 (期号)"),
        QStringLiteral("CREATE INDEX 开奖表_日期_期数 ON 开奖表 (日期, 期数)"),
        QStringLiteral("CREATE INDEX 开奖表_开奖号 ON 开奖表 (开奖号)"),
        QStringLiteral("CREATE TABLE 配置表 (账号 TEXT, 密码 TEXT)"),
        QStringLiteral("CREATE TABLE 随机大底 (id INTEGER PRIMARY KEY AUTOINCREMENT, 类型 TEXT, 号码 TEXT)"),
        QStringLiteral("CREATE INDEX 随机大底_类型 ON 随机大底 (类型)"),
    };
    QString four = QStringLiteral("CREATE TABLE 四星号 (号码 TEXT");
    for (const char *c : Mod4Xing::kShape4Columns)
        four += u", " + QString::fromUtf8(c) + u" INTEGER";
    s << four + QStringLiteral(", 组选 TEXT)");
    QString five = QStringLiteral("CREATE TABLE 五星号 (号码 TEXT");
    for (const char *c : modXingTai::kShape5Columns)
        five += u", " + QString::fromUtf8(c) + u" INTEGER";
    s << five + QStringLiteral(", 组选 TEXT, 二码和组合 TEXT, 二码和ID INTEGER, 二码差组合 TEXT, 二码差ID INTEGER)");
    return s;
}

QStringList indexStatements()
{
    QStringList s;
    auto index = [&s](const QString &table, const QString &column, bool unique = false) {
        s << QStringLiteral("CREATE %1INDEX %2_%3 ON %2 (%3)")
                 .arg(unique ? QStringLiteral("UNIQUE ") : QString(), table, column);
    };
    const QString four = QStringLiteral("四星号"), five = QStringLiteral("五星号");
    index(four, QStringLiteral("号码"), true);
    for (const char *c : Mod4Xing::kShape4Columns)
        index(four, QString::fromUtf8(c));
    index(five, QStringLiteral("号码"), true);
    for (const char *c : modXingTai::kShape5Columns)
        index(five, QString::fromUtf8(c));
    for (const char *c : {"组选", "二码和组合", "二码和ID", "二码差组合", "二码差ID"})
        index(five, QString::fromUtf8(c));
    return s;
}

// The lookup rows go in through SQLite's own interface: 110 000 rows through the
// Qt layer cost twice as long, and creating the file is on the first start's path.
class RawDb
{
public:
    explicit RawDb(const QString &file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            fail();
    }
    ~RawDb()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    bool exec(const QString &sql)
    {
        if (ok() && sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
        return ok();
    }
    bool prepare(const QString &sql)
    {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        if (ok() && sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            fail();
        return ok();
    }
    void bind(int i, const QString &text)
    {
        sqlite3_bind_text16(m_stmt, i, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
    }
    void bind(int i, int v) { sqlite3_bind_int(m_stmt, i, v); }
    bool step()
    {
        if (!ok())
            return false;
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail();
        sqlite3_reset(m_stmt);
        return ok();
    }

private:
    void fail() { m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"); }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

bool fillLookupTables(RawDb &db)
{
    if (!db.prepare(QStringLiteral("INSERT INTO 四星号 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")))
        return false;
    for (const auto &r : LookupTables::BuildFourDigitRows()) {
        int i = 1;
        db.bind(i++, r.haoMa);
        for (int b = 0; b < static_cast<int>(Mod4Xing::Shape4::Count); ++b)
            db.bind(i++, (r.shapes >> b) & 1);
        db.bind(i++, r.zuXuan);
        if (!db.step())
            return false;
    }
    if (!db.prepare(QStringLiteral("INSERT INTO 五星号 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)")))
        return false;
    bool ok = true;
    LookupTables::ForEachFiveDigitRow([&](const LookupTables::FiveDigitRow &r) {
        if (!ok)
            return;
        int i = 1;
        db.bind(i++, r.haoMa);
        for (int b = 0; b < static_cast<int>(modXingTai::Shape5::Count); ++b)
            db.bind(i++, (r.shapes >> b) & 1);
        db.bind(i++, r.zuXuan);
        db.bind(i++, r.sumCombination);
        db.bind(i++, r.sumId);
        db.bind(i++, r.diffCombination);
        db.bind(i++, r.diffId);
        ok = db.step();
    });
    return ok;
}

// What SQLite's 100-byte file header shows about a file; empty when it may be opened.
QString headerProblem(const QString &path, qint64 size)
{
    const QString notData = QStringLiteral("不是有效的数据文件");
    if (size == 0)
        return notData + QStringLiteral("（文件是空的）");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("文件无法读取（%1）").arg(f.errorString());
    const QByteArray h = f.read(100);
    static const char magic[] = "SQLite format 3";  // with its closing NUL: 16 bytes
    if (h.size() < 100 || memcmp(h.constData(), magic, sizeof magic) != 0)
        return notData;
    const auto byte = [&h](int i) { return quint32(quint8(h[i])); };
    const auto be32 = [&byte](int i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
    quint32 pageSize = byte(16) << 8 | byte(17);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return notData;
    // A crash in the middle of a commit leaves a journal that puts the file right
    // again on the first read; only a file without one must match its header.
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() > 0)
        return {};
    const quint32 pages = be32(28);
    const bool pagesValid = pages > 0 && be32(24) == be32(92);
    if (size % pageSize != 0 || (pagesValid && size < qint64(pages) * pageSize))
        return QStringLiteral("数据文件不完整（已被截断）");
    return {};
}

// Write permission as the file's mode says: an administrator may write any file,
// but a file its user made read-only must stay as it is.
bool mayWrite(const QString &path)
{
    const QFileInfo info(path);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 && (info.permissions() & anyWrite);
}

}  // namespace

DataStore::DataStore()
    : m_connection(uniqueConnectionName())
    , m_secrets(std::make_unique<SecretBox>())
{
}

DataStore::~DataStore()
{
    Close();
}

void DataStore::SetSecretBox(const SecretBox &box)
{
    m_secrets = std::make_unique<SecretBox>(box);
}

bool DataStore::CreateDataFile(const QString &filePath, QString *error)
{
    const QString part = filePath + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QFile::remove(part);
    bool ok = false;
    {
        RawDb db(part);
        // Nothing to protect until the file is complete: the rename below publishes it.
        db.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        db.exec(QStringLiteral("PRAGMA cache_size=-131072"));  // the whole file fits: no spills while indexing
        db.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        db.exec(QStringLiteral("BEGIN"));
        for (const QString &sql : schemaStatements())
            db.exec(sql);
        if (db.ok())
            fillLookupTables(db);
        for (const QString &sql : indexStatements())
            db.exec(sql);
        db.exec(QStringLiteral("COMMIT"));
        ok = db.ok();
        if (!ok && error)
            *error = db.error();
    }
    if (ok && !QFile::rename(part, filePath)) {
        if (error)
            *error = QStringLiteral("cannot rename %1").arg(part);
        ok = false;
    }
    if (!ok)
        QFile::remove(part);
    return ok;
}

bool DataStore::Open(const QString &dataDir)
{
    return OpenFile(QDir(dataDir).filePath(QStringLiteral("Data/Data.mdb")));
}

bool DataStore::OpenFile(const QString &filePath)
{
    Close();
    m_filePath = filePath;
    m_state = FileState::Unusable;
    m_problem.clear();
    m_lastError.clear();
    const QFileInfo info(filePath);
    if (info.isDir())
        return refuse(FileState::Unusable, QStringLiteral("不是有效的数据文件（这是一个文件夹）"));
    if (!info.exists() && !info.isSymLink()) {
        QString error;
        if (!CreateDataFile(filePath, &error))
            return refuse(FileState::Unusable, QStringLiteral("无法创建数据文件（%1）").arg(error));
    }
    const QString header = headerProblem(filePath, QFileInfo(filePath).size());
    if (!header.isEmpty())
        return refuse(FileState::Unusable, header);

    // The journal is made beside the file, so its folder must be writable too.
    const bool writable = mayWrite(filePath) && mayWrite(QFileInfo(filePath).absolutePath());
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(filePath);
        db.setConnectOptions(writable ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_READONLY"));
        problem = db.open() ? checkDatabase()
                            : QStringLiteral("无法打开数据文件（%1）").arg(db.lastError().text());
    }
    if (!problem.isEmpty())
        return refuse(FileState::Unusable, problem);
    if (!writable) {
        m_state = FileState::ReadOnly;
        m_problem = QStringLiteral("文件是只读的");
        return true;
    }
    // Whether a write could start now; nothing is written.
    QSqlQuery probe(QSqlDatabase::database(m_connection, false));
    if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_state = FileState::ReadOnly;
        m_problem = probe.lastError().nativeErrorCode() == u"5" ? QStringLiteral("文件被其他程序锁定")
                                                                  : probe.lastError().text();
        return true;
    }
    probe.exec(QStringLiteral("ROLLBACK"));
    m_state = FileState::Ready;
    return true;
}

QString DataStore::checkDatabase()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const QString code = q.lastError().nativeErrorCode();
        if (code == u"5" || code == u"6")
            return QStringLiteral("文件被其他程序锁定");
        if (code == u"26" || code == u"11")
            return QStringLiteral("不是有效的数据文件");
        return QStringLiteral("文件无法读取（%1）").arg(q.lastError().text());
    }
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    for (const char *t : {"开奖表", "配置表", "随机大底", "四星号", "五星号"})
        if (!tables.contains(QString::fromUtf8(t)))
            return QStringLiteral("不是有效的数据文件（缺少表 %1）").arg(QString::fromUtf8(t));
    return {};
}

bool DataStore::refuse(FileState state, const QString &problem)
{
    Close();
    m_state = state;
    m_problem = problem;
    m_lastError = problem;
    return false;
}

QString DataStore::ProblemMessage() const
{
    const QString path = QDir::toNativeSeparators(m_filePath);
    switch (m_state) {
    case FileState::Ready: return {};
    case FileState::ReadOnly:
        return QStringLiteral("数据文件无法写入：%1\n原因：%2\n本次运行不保存开奖号，该文件保持原样。").arg(path, m_problem);
    case FileState::Unusable:
        return QStringLiteral("数据文件无法使用：%1\n原因：%2\n本次运行不读取也不保存开奖号，该文件保持原样。").arg(path, m_problem);
    }
    return {};
}

void DataStore::Close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool DataStore::IsOpen() const
{
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

bool DataStore::exec(QSqlQuery &q)
{
    if (q.exec())
        return true;
    m_lastError = q.lastError().text();
    return false;
}

bool DataStore::inTransaction(const std::function<bool()> &work)
{
    if (!IsOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        m_lastError = db.lastError().text();
        return false;
    }
    if (work() && db.commit())
        return true;
    if (m_lastError.isEmpty())
        m_lastError = db.lastError().text();
    db.rollback();
    return false;
}

// ---- 开奖表 -----------------------------------------------------------------

bool DataStore::ClearAllDraws()
{
    if (!IsOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM 开奖表"));
    return exec(q);
}

bool DataStore::ClearDay(const QDate &day)
{
    if (!IsOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE 日期 = ?"));
    q.addBindValue(dateText(day));
    return exec(q);
}

int DataStore::CountPeriod(const QString &qiHao)
{
    if (!IsOpen())
        return -1;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM 开奖表 WHERE 期号 = ?"));
    q.addBindValue(qiHao);
    if (!exec(q) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool DataStore::insertDraw(QSqlQuery &insert, const KaiJiangRecord &r)
{
    insert.bindValue(0, dateText(r.riQi));
    insert.bindValue(1, r.qiHao);
    insert.bindValue(2, r.qiShu);
    insert.bindValue(3, r.kaiJiangHao);
    return exec(insert);
}

bool DataStore::StoreFedDraw(const KaiJiangRecord &r)
{
    return StoreFedDraws({r}) == 1;
}

int DataStore::StoreFedDraws(const QList<KaiJiangRecord> &draws)
{
    int added = 0;
    const bool ok = inTransaction([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery count(db), insert(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM 开奖表 WHERE 期号 = ?"));
        insert.prepare(QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const KaiJiangRecord &r : draws) {
            count.bindValue(0, r.qiHao);
            if (!exec(count) || !count.next())
                return false;
            const int n = count.value(0).toInt();
            count.finish();
            if (n != 0)
                continue;
            if (!insertDraw(insert, r))
                return false;
            ++added;
        }
        return true;
    });
    return ok ? added : -1;
}

bool DataStore::ReplaceAllDraws(const QList<KaiJiangRecord> &draws)
{
    return inTransaction([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery del(db), insert(db);
        del.prepare(QStringLiteral("DELETE FROM 开奖表"));
        if (!exec(del))
            return false;
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const KaiJiangRecord &r : draws)
            if (!insertDraw(insert, r))
                return false;
        return true;
    });
}

bool DataStore::ReplaceDay(const QDate &day, const QList<KaiJiangRecord> &draws)
{
    return inTransaction([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery del(db), insert(db);
        del.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE 日期 = ?"));
        del.addBindValue(dateText(day));
        if (!exec(del))
            return false;
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const KaiJiangRecord &r : draws)
            if (!insertDraw(insert, r))
                return false;
        return true;
    });
}

bool DataStore::ReplaceDays(const QList<DayDraws> &days)
{
    return inTransaction([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery del(db), insert(db);
        del.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE 日期 = ?"));
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const DayDraws &d : days) {
            del.bindValue(0, dateText(d.day));
            if (!exec(del))
                return false;
            for (const KaiJiangRecord &r : d.draws)
                if (!insertDraw(insert, r))
                    return false;
        }
        return true;
    });
}

DataStore::MergeResult DataStore::MergeDraws(const QList<KaiJiangRecord> &draws, Correction correction,
                                             std::optional<StoredLottery> dropLottery)
{
    MergeResult result;
    result.ok = inTransaction([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery drop(db), find(db), insert(db), fix(db);
        if (dropLottery) {
            drop.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE length(期号) = ?"));
            drop.addBindValue(*dropLottery == StoredLottery::ChongQing ? 9 : 10);
            if (!exec(drop))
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
            if (!exec(find))
                return false;
            const bool stored = find.next();
            const QString storedNumber = stored ? find.value(0).toString() : QString();
            find.finish();
            if (!stored) {
                if (!insertDraw(insert, r))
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
            if (!exec(fix))
                return false;
            ++result.corrected;
        }
        return true;
    });
    if (!result.ok)
        result.added = result.corrected = 0;
    return result;
}

bool DataStore::ReplaceChongqingDays(const QList<ChongqingDay> &days)
{
    return inTransaction([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery del(db), insert(db);
        // A day's Chongqing rows: by date, or by an id of that day filed under another date.
        del.prepare(QStringLiteral("DELETE FROM 开奖表 WHERE length(期号) = 9 AND (日期 = ? OR substr(期号, 1, 6) = ?)"
                                   " AND instr(?, ',' || 期号 || ',') = 0"));
        insert.prepare(QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
        for (const ChongqingDay &d : days) {
            del.bindValue(0, dateText(d.day));
            del.bindValue(1, d.day.toString(QStringLiteral("yyMMdd")));
            del.bindValue(2, QString(u',' + d.keep.join(u',') + u','));
            if (!exec(del))
                return false;
            for (const KaiJiangRecord &r : d.draws)
                if (DrawNumbers::IsDrawNumber(r.kaiJiangHao) && !insertDraw(insert, r))
                    return false;
        }
        return true;
    });
}

int DataStore::DrawCount()
{
    if (!IsOpen())
        return -1;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM 开奖表"));
    if (!exec(q) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QList<KaiJiangRecord> DataStore::RecentDraws(int n, DrawOrder order)
{
    QList<KaiJiangRecord> out;
    if (!IsOpen())
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 日期, 期号, 期数, 开奖号 FROM 开奖表") + drawOrderClause(order)
              + QStringLiteral(" LIMIT ?"));
    q.addBindValue(n < 0 ? -1 : n);
    if (!exec(q))
        return out;
    while (q.next())
        out.append({QDate::fromString(q.value(0).toString(), QLatin1String(kDateFormat)), q.value(1).toString(),
                    q.value(2).toInt(), q.value(3).toString()});
    return out;
}

QList<KaiJiangRecord> DataStore::RecentDraws(const QString &countText, DrawOrder order)
{
    bool ok = false;
    const int n = countText.toInt(&ok);
    if (!ok || n < 0)
        return {};
    return RecentDraws(n, order);
}

QList<DataStore::SignatureRow> DataStore::RecentSignatures(const QDate &since, Signature kind)
{
    QList<SignatureRow> out;
    if (!IsOpen())
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.开奖号, a.期号, ") + signatureColumns(kind)
              + QStringLiteral(" FROM 开奖表 AS a, 五星号 AS b WHERE a.开奖号 = b.号码 AND a.日期 >= ?")
              + QStringLiteral(" ORDER BY a.日期 DESC, a.期数 DESC"));
    q.addBindValue(dateText(since));
    if (!exec(q))
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    return out;
}

QList<DataStore::ShapeRow> DataStore::RecentShapes(const QDate &since)
{
    QList<ShapeRow> out;
    if (!IsOpen())
        return out;
    QString columns;
    for (const char *c : modXingTai::kShape5Columns)
        columns += QStringLiteral(", b.") + QString::fromUtf8(c);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.开奖号, a.期号") + columns
              + QStringLiteral(", b.组选 FROM 开奖表 AS a, 五星号 AS b WHERE a.开奖号 = b.号码 AND a.日期 >= ?")
              + QStringLiteral(" ORDER BY a.日期 DESC, a.期数 DESC"));
    q.addBindValue(dateText(since));
    if (!exec(q))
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

// ---- 配置表 -----------------------------------------------------------------

std::optional<DataStore::Login> DataStore::RememberedLogin()
{
    if (!IsOpen())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT 账号, 密码 FROM 配置表 LIMIT 1"));
    if (!exec(q) || !q.next())
        return std::nullopt;
    const auto clear = m_secrets->Unprotect(q.value(1).toString());
    return Login{q.value(0).toString(), clear.value_or(QString())};
}

bool DataStore::RememberLogin(const QString &user, const QString &password)
{
    const auto protectedPassword = m_secrets->Protect(password);
    if (!protectedPassword) {
        m_lastError = QStringLiteral("no key to protect the password");
        return false;  // never store it in clear
    }
    return inTransaction([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery count(db), write(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) AS a FROM 配置表"));
        if (!exec(count) || !count.next())
            return false;
        const int rows = count.value(0).toInt();
        count.finish();
        write.prepare(rows == 0 ? QStringLiteral("INSERT INTO 配置表 (账号, 密码) VALUES (?, ?)")
                                : QStringLiteral("UPDATE 配置表 SET 账号 = ?, 密码 = ?"));
        write.addBindValue(user);
        write.addBindValue(*protectedPassword);
        return exec(write);
    });
}

// ---- 随机大底 ---------------------------------------------------------------

bool DataStore::DeleteRandomSets(const QString &type)
{
    if (!IsOpen() || !randomSetTypes().contains(type))
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM 随机大底 WHERE 类型 = ?"));
    q.addBindValue(type);
    return exec(q);
}

bool DataStore::ReplaceRandomSets(const QString &type, const QStringList &sets)
{
    if (!randomSetTypes().contains(type))
        return false;
    return inTransaction([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery del(db);
        del.prepare(QStringLiteral("DELETE FROM 随机大底 WHERE 类型 = ?"));
        del.addBindValue(type);
        if (!exec(del))
            return false;
        return insertRandomSets(type, sets);
    });
}

bool DataStore::insertRandomSets(const QString &type, const QStringList &sets)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO 随机大底 (类型, 号码) VALUES (?, ?)"));
    for (const QString &s : sets) {
        q.bindValue(0, type);
        q.bindValue(1, s);
        if (!exec(q))
            return false;
    }
    return true;
}

bool DataStore::AddRandomSets(const QString &type, const QStringList &sets)
{
    if (!randomSetTypes().contains(type))
        return false;
    return inTransaction([&] { return insertRandomSets(type, sets); });
}

QList<DataStore::RandomSetRow> DataStore::RandomSets(const QString &type)
{
    QList<RandomSetRow> out;
    if (!IsOpen() || !randomSetTypes().contains(type))
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, 类型, 号码 FROM 随机大底 WHERE 类型 = ? ORDER BY id"));
    q.addBindValue(type);
    if (!exec(q))
        return out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

// ---- 四星号 -----------------------------------------------------------------

QList<DataStore::FourDigitRow> DataStore::AllFourDigitRows()
{
    QList<FourDigitRow> out;
    if (!IsOpen())
        return out;
    QString columns;
    for (const char *c : Mod4Xing::kShape4Columns)
        columns += QStringLiteral(", ") + QString::fromUtf8(c);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 号码") + columns + QStringLiteral(", 组选 FROM 四星号 ORDER BY 号码"));
    if (!exec(q))
        return out;
    const int shapeCount = static_cast<int>(Mod4Xing::Shape4::Count);
    out.reserve(10000);
    while (q.next()) {
        FourDigitRow r{q.value(0).toString(), 0, q.value(1 + shapeCount).toString()};
        for (int b = 0; b < shapeCount; ++b)
            if (q.value(1 + b).toInt() != 0)
                r.shapes |= static_cast<std::uint16_t>(1u << b);
        out.append(r);
    }
    return out;
}

QStringList DataStore::FourDigitWithoutShapes(std::uint16_t shapeMask)
{
    QStringList out;
    if (!IsOpen())
        return out;
    // Column names come only from the table's own flag columns.
    QStringList conditions;
    for (int b = 0; b < static_cast<int>(Mod4Xing::Shape4::Count); ++b)
        if (shapeMask & (1u << b))
            conditions << QString::fromUtf8(Mod4Xing::kShape4Columns[static_cast<std::size_t>(b)]) + QStringLiteral("=0");
    QString sql = QStringLiteral("SELECT 号码 FROM 四星号");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(sql + QStringLiteral(" ORDER BY 号码"));
    if (!exec(q))
        return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// ---- 五星号 -----------------------------------------------------------------

QStringList DataStore::FiveDigitSurvivors(const FiveDigitFilter &filter)
{
    QStringList out;
    if (!IsOpen())
        return out;
    QStringList conditions;
    for (int b = 0; b < static_cast<int>(modXingTai::Shape5::Count); ++b)
        if (filter.shapesAbsent & (1u << b))
            conditions << QString::fromUtf8(modXingTai::kShape5Columns[static_cast<std::size_t>(b)]) + QStringLiteral("=0");
    if (!filter.excludedZuXuan.isEmpty())
        conditions << QStringLiteral("组选 NOT IN (") + placeholders(filter.excludedZuXuan.size()) + u')';
    if (!filter.haoMa.isEmpty())
        conditions << QStringLiteral("号码 = ?");
    QString sql = QStringLiteral("SELECT 号码 FROM 五星号");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(sql + QStringLiteral(" ORDER BY 号码"));
    for (const QString &z : filter.excludedZuXuan)
        q.addBindValue(z);
    if (!filter.haoMa.isEmpty())
        q.addBindValue(filter.haoMa);
    if (!exec(q))
        return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList DataStore::FiveDigitNumbersOfIds(Signature kind, const QList<int> &ids)
{
    QStringList out;
    if (!IsOpen() || ids.isEmpty())
        return out;
    const QString column = kind == Signature::Sum ? QStringLiteral("二码和ID") : QStringLiteral("二码差ID");
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 号码 FROM 五星号 WHERE ") + column + QStringLiteral(" IN (")
              + placeholders(ids.size()) + QStringLiteral(") ORDER BY 号码"));
    for (int id : ids)
        q.addBindValue(id);
    if (!exec(q))
        return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

int DataStore::IdOfCombination(Signature kind, const QString &combination)
{
    if (!IsOpen())
        return -1;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(kind == Signature::Sum
                  ? QStringLiteral("SELECT 二码和ID FROM 五星号 WHERE 二码和组合 = ? LIMIT 1")
                  : QStringLiteral("SELECT 二码差ID FROM 五星号 WHERE 二码差组合 = ? LIMIT 1"));
    q.addBindValue(combination);
    if (!exec(q) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool DataStore::ForEachFiveDigitRow(const std::function<void(const FiveDigitRow &)> &row)
{
    if (!IsOpen())
        return false;
    QString columns;
    for (const char *c : modXingTai::kShape5Columns)
        columns += QStringLiteral(", ") + QString::fromUtf8(c);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 号码") + columns
              + QStringLiteral(", 组选, 二码和组合, 二码和ID, 二码差组合, 二码差ID FROM 五星号 ORDER BY 号码"));
    if (!exec(q))
        return false;
    const int shapeCount = static_cast<int>(modXingTai::Shape5::Count);
    FiveDigitRow r;
    while (q.next()) {
        r.haoMa = q.value(0).toString();
        r.shapes = 0;
        for (int b = 0; b < shapeCount; ++b)
            if (q.value(1 + b).toInt() != 0)
                r.shapes |= static_cast<std::uint8_t>(1u << b);
        r.zuXuan = q.value(1 + shapeCount).toString();
        r.sumCombination = q.value(2 + shapeCount).toString();
        r.sumId = q.value(3 + shapeCount).toInt();
        r.diffCombination = q.value(4 + shapeCount).toString();
        r.diffId = q.value(5 + shapeCount).toInt();
        row(r);
    }
    return q.lastError().type() == QSqlError::NoError;
}
