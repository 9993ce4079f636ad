#include "io/store/schema.h"

#include "core/model/digit_attributes.h"
#include "io/store/lookup_tables.h"
#include "io/store/raw_statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

QString StoreSchema::HanoiIndexStatement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS 开奖表_河内 ON 开奖表 (期号) WHERE length(期号) = 10");
}

namespace {

// Schema of a new data file. Column names are the program's own; every search
// column is indexed.
QStringList schemaStatements()
{
    QStringList s{
        QStringLiteral("CREATE TABLE 开奖表 (日期 DATE, 期号 TEXT, 期数 INTEGER, 开奖号 TEXT)"),
        QStringLiteral("CREATE UNIQUE INDEX 开奖表_期号 ON 开奖表 (期号)"),
        QStringLiteral("CREATE INDEX 开奖表_日期_期数 ON 开奖表 (日期, 期数)"),
        QStringLiteral("CREATE INDEX 开奖表_开奖号 ON 开奖表 (开奖号)"),
        StoreSchema::HanoiIndexStatement(),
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

// Kept apart from the tables so that they run after the rows are in: building an index once over a
// full table costs less than updating it on each insert.
QStringList indexStatements()
{
    QStringList s;
    // For 四星号 and 号码 with unique set, this yields CREATE UNIQUE INDEX 四星号_号码 ON 四星号 (号码).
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
        m_stmt.prepare(nullptr, {});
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
        if (ok() && !m_stmt.prepare(m_db, sql))
            m_error = m_stmt.errorText();
        return ok();
    }
    void bind(int i, const QString &text) { m_stmt.bind(i, text); }
    void bind(int i, int v) { m_stmt.bind(i, v); }
    bool step()
    {
        if (ok() && !m_stmt.step())
            m_error = m_stmt.errorText();
        return ok();
    }

private:
    // The handle is null only when SQLite could not allocate it, and then there is no connection
    // to ask for a message.
    void fail() { m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"); }

    sqlite3 *m_db = nullptr;
    RawStatement m_stmt;
    QString m_error;
};

// The placeholders must equal the column counts: 号码, ten shapes and 组选 make 12; 号码, eight shapes,
// 组选 and the four combination columns make 14. A new shape changes both the table and this count.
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
        // The row generator cannot be stopped from its callback, so after a failure the remaining
        // rows are skipped here.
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

}  // namespace

namespace StoreSchema {

const QStringList &Tables()
{
    static const QStringList tables{QStringLiteral("开奖表"), QStringLiteral("配置表"), QStringLiteral("随机大底"),
                                    QStringLiteral("四星号"), QStringLiteral("五星号")};
    return tables;
}

bool CreateDataFile(const QString &filePath, QString *error)
{
    const QString part = filePath + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    // A leftover from an interrupted run already has tables, and CREATE TABLE would fail on them.
    QFile::remove(part);
    bool ok = false;
    {
        // The inner scope closes the database before the rename, which Windows refuses for a file
        // still open.
        RawDb db(part);
        // Nothing to protect until the file is complete: the rename below publishes it.
        db.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        // With no journal and no syncing a failed build cannot be rolled back; it is deleted
        // instead.
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // A negative size is in KiB, so this is 128 MiB.
        db.exec(QStringLiteral("PRAGMA cache_size=-131072"));  // the whole file fits: no spills while indexing
        db.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        db.exec(QStringLiteral("BEGIN"));
        for (const QString &sql : schemaStatements())
            db.exec(sql);
        // The return value can be ignored because a failure stays in db, and the index statements
        // and COMMIT then do nothing.
        if (db.ok())
            fillLookupTables(db);
        for (const QString &sql : indexStatements())
            db.exec(sql);
        db.exec(QStringLiteral("COMMIT"));
        ok = db.ok();
        if (!ok && error)
            *error = db.error();
    }
    // QFile::rename does not overwrite: if filePath exists by now, it fails and that file stays as
    // it is.
    if (ok && !QFile::rename(part, filePath)) {
        if (error)
            *error = QStringLiteral("cannot rename %1").arg(part);
        ok = false;
    }
    if (!ok)
        QFile::remove(part);
    return ok;
}

}  // namespace StoreSchema
