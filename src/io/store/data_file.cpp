#include "io/store/data_file.h"

#include "io/store/schema.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>
#include <QVariant>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

QString uniqueConnectionName()
{
    static QAtomicInteger<int> next = 0;
    return QStringLiteral("cuisun-store-%1").arg(next.fetchAndAddRelaxed(1));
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

bool hasJournal(const QString &path)
{
    const QFileInfo journal(path + QStringLiteral("-journal"));
    return journal.exists() && journal.size() > 0;
}

// A write cut short (a crash in a commit) leaves a hot journal that only a
// writer can roll back: opened read-write once, read, and closed, the file is
// put back as it was before that write. Nothing else is written.
void rollBackInterruptedWrite(const QString &path, int busyTimeoutMs)
{
    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString interruptedWriteProblem(const QString &path)
{
    return QStringLiteral("上次写入数据文件时被中断，留下了未完成的日志文件 %1，只读打开无法把它撤回。"
                          "在能写入该文件夹时打开一次（启动本程序，或运行一次 cuisun-cli import），"
                          "文件即恢复到那次写入之前的样子，已存的开奖号不会丢失。")
        .arg(QFileInfo(path + QStringLiteral("-journal")).fileName());
}

}  // namespace

DataFile::DataFile()
    : m_connection(uniqueConnectionName())
{}

DataFile::~DataFile()
{
    Close();
}

QString DataFile::DateText(const QDate &d)
{
    return d.toString(QLatin1String(kDateFormat));
}

bool DataFile::Open(const QString &dataDir, Access access, BodyCheck body)
{
    return OpenFile(QDir(dataDir).filePath(QStringLiteral("Data/Data.mdb")), access, body);
}

bool DataFile::OpenFile(const QString &filePath, Access access, BodyCheck body)
{
    Close();
    m_filePath = filePath;
    m_state = FileState::Unusable;
    m_problem.clear();
    m_lastError.clear();
    m_lastReason.clear();
    m_failureSaid = false;
    const QFileInfo info(filePath);
    if (info.isDir())
        return refuse(FileState::Unusable, QStringLiteral("不是有效的数据文件（这是一个文件夹）"));
    if (info.isSymLink() && !info.exists())
        return refuse(FileState::Unusable, QStringLiteral("文件是一个链接，它指向的位置不存在（%1）")
                                               .arg(QDir::toNativeSeparators(info.symLinkTarget())));
    if (!info.exists() && !info.isSymLink()) {
        QString error;
        if (!StoreSchema::CreateDataFile(filePath, &error))
            return refuse(FileState::Unusable, QStringLiteral("无法创建数据文件（%1）").arg(error));
    }
    const QString header = headerProblem(filePath, QFileInfo(filePath).size());
    if (!header.isEmpty())
        return refuse(FileState::Unusable, header);

    // The journal is made beside the file, so its folder must be writable too.
    const bool mayWriteHere = mayWrite(filePath) && mayWrite(QFileInfo(filePath).absolutePath());
    const bool writable = access == Access::ReadWrite && mayWriteHere;
    // A reader meeting an interrupted write rolls it back where it may, then reads as usual.
    if (!writable && mayWriteHere && hasJournal(filePath))
        rollBackInterruptedWrite(filePath, m_busyTimeoutMs);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(filePath);
        // The default rollback journal, not WAL: the file stays one file at rest and
        // after a crash, and a read-only file in a read-only folder can still be read
        // (WAL needs a -shm file beside it). Readers open with Access::Read and so
        // wait only while another program commits.
        const QString busy = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs);
        db.setConnectOptions(writable ? busy : busy + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        problem = db.open() ? checkDatabase(body) : QStringLiteral("无法打开数据文件（%1）").arg(db.lastError().text());
    }
    // A journal still there that a read-only reader could not roll back.
    if (!problem.isEmpty() && !writable && m_readOnlyRollback && hasJournal(filePath))
        problem = interruptedWriteProblem(filePath);
    if (!problem.isEmpty())
        return refuse(FileState::Unusable, problem);
    if (body == BodyCheck::Later)
        startBodyCheck();
    if (!writable) {
        m_state = FileState::ReadOnly;
        m_problem = access == Access::Read ? QStringLiteral("只为读取而打开") : QStringLiteral("文件是只读的");
        m_failureSaid = true;  // the start's notice has said it
        return true;
    }
    // Whether a write could start now; nothing is written.
    QSqlQuery probe(QSqlDatabase::database(m_connection, false));
    if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_state = FileState::ReadOnly;
        m_problem = Reason(probe.lastError());
        m_failureSaid = true;
        return true;
    }
    probe.exec(QStringLiteral("ROLLBACK"));
    // A long write (a history download, an import up to about 20 MB of pages) keeps
    // its pages in memory until it commits, so other programs keep reading until the
    // short commit itself.
    probe.exec(QStringLiteral("PRAGMA cache_spill=OFF"));
    m_state = FileState::Ready;
    // Writes wait in one transaction for the check's answer; a deferred BEGIN locks nothing yet.
    if (m_bodyPending)
        m_held = probe.exec(QStringLiteral("BEGIN"));
    // A file of an earlier release gets the index it lacks (inside the held write, if
    // any); without it everything still works, only slower.
    probe.exec(StoreSchema::HanoiIndexStatement());
    return true;
}

namespace {

// What SQLite finds in the pages behind the schema; empty when they are sound.
QString bodyProblem(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
        return QStringLiteral("数据文件已损坏（%1）").arg(DataFile::Reason(q.lastError()));
    if (const QString verdict = q.value(0).toString(); verdict != u"ok")
        return QStringLiteral("数据文件已损坏（%1）").arg(verdict.simplified().left(200));
    return {};
}

}  // namespace

void DataFile::startBodyCheck()
{
    m_bodyPending = true;
    m_verdict = std::make_shared<QString>();
    m_checker.reset(QThread::create([path = m_filePath, busy = m_busyTimeoutMs, verdict = m_verdict] {
        const QString name = uniqueConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_READONLY").arg(busy));
            *verdict = db.open() ? bodyProblem(db) : QStringLiteral("数据文件已损坏（%1）").arg(db.lastError().text());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }));
    connect(m_checker.get(), &QThread::finished, this, [this] { takeVerdict(true); });
    m_checker->start();
}

void DataFile::takeVerdict(bool tell)
{
    // A queued answer of a check that a close has already taken, or one still running.
    if (!m_bodyPending || !m_checker || (tell && !m_checker->isFinished()))
        return;
    m_checker->wait();
    m_checker.reset();
    m_bodyPending = false;
    const QString problem = *m_verdict;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (problem.isEmpty()) {
        if (m_held) {
            m_held = false;
            if (!q.exec(QStringLiteral("COMMIT"))) {
                m_heldFailure.clear();
                m_failureSaid = false;
                fail(q.lastError());
                q.exec(QStringLiteral("ROLLBACK"));
            }
        }
        const QString failure = std::exchange(m_heldFailure, QString());
        if (tell && !failure.isEmpty())
            emit failed(failure);
        if (tell)
            emit bodyChecked({});
        return;
    }
    // Nothing of this run reaches a damaged file.
    if (m_held) {
        m_held = false;
        q.exec(QStringLiteral("ROLLBACK"));
    }
    m_heldFailure.clear();
    refuse(FileState::Unusable, problem);
    if (tell)
        emit bodyChecked(problem);
}

namespace {
QString bodyProblem(const QSqlDatabase &db);
}

QString DataFile::checkDatabase(BodyCheck body)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    m_readOnlyRollback = false;
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const QString code = q.lastError().nativeErrorCode();
        // SQLITE_READONLY (and its extended forms): a hot journal it may not roll back.
        bool numeric = false;
        m_readOnlyRollback = (code.toInt(&numeric) & 0xff) == 8 && numeric;
        if (code == u"5" || code == u"6")
            return QStringLiteral("文件被其他程序锁定");
        if (code == u"26" || code == u"11")
            return QStringLiteral("不是有效的数据文件");
        return QStringLiteral("文件无法读取（%1）").arg(q.lastError().text());
    }
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    for (const QString &t : StoreSchema::Tables())
        if (!tables.contains(t))
            return QStringLiteral("不是有效的数据文件（缺少表 %1）").arg(t);
    // A sound header and schema say nothing of the pages behind them: a damaged
    // body would fail every later save, so it is found before anything is stored.
    q.finish();
    return body == BodyCheck::Now ? bodyProblem(QSqlDatabase::database(m_connection, false)) : QString();
}

bool DataFile::refuse(FileState state, const QString &problem)
{
    Close();
    m_state = state;
    m_problem = problem;
    m_lastError = problem;
    m_lastReason = problem;
    return false;
}

QString DataFile::ProblemMessage() const
{
    const QString path = QDir::toNativeSeparators(m_filePath);
    switch (m_state) {
    case FileState::Ready:
        return {};
    case FileState::ReadOnly:
        return QStringLiteral("数据文件无法写入：%1\n原因：%2\n本次运行不保存开奖号，该文件保持原样。")
            .arg(path, m_problem);
    case FileState::Unusable:
        return QStringLiteral("数据文件无法使用：%1\n原因：%2\n本次运行不读取也不保存开奖号，该文件保持原样。")
            .arg(path, m_problem);
    }
    return {};
}

void DataFile::Close()
{
    if (m_bodyPending)
        takeVerdict(false);  // a held write is committed only on a sound file
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool DataFile::IsOpen() const
{
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase DataFile::Database() const
{
    return QSqlDatabase::database(m_connection, false);
}

QSqlQuery DataFile::Query() const
{
    return QSqlQuery(Database());
}

DataFile::ShortWait::ShortWait(DataFile &file, int ms)
    : m_file(file)
{
    if (m_file.IsOpen())
        QSqlQuery(m_file.Database()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
}

DataFile::ShortWait::~ShortWait()
{
    if (m_file.IsOpen())
        QSqlQuery(m_file.Database()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_file.m_busyTimeoutMs));
}

bool DataFile::Exec(QSqlQuery &q)
{
    if (q.exec())
        return true;
    fail(q.lastError());
    return false;
}

QString DataFile::Reason(const QSqlError &error)
{
    // SQLite's primary result code; the driver may give an extended one.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok) {
        switch (code) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return QStringLiteral("文件被其他程序锁定");
        case 8:
            return QStringLiteral("文件是只读的");  // SQLITE_READONLY
        case 10:
            return QStringLiteral("读写文件时出错");  // SQLITE_IOERR
        case 11:                                      // SQLITE_CORRUPT
        case 26:
            return QStringLiteral("数据文件已损坏");  // SQLITE_NOTADB
        case 13:
            return QStringLiteral("磁盘已满");  // SQLITE_FULL
        case 14:
            return QStringLiteral("无法打开文件");  // SQLITE_CANTOPEN
        default:
            break;
        }
    }
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("未知错误") : text;
}

void DataFile::fail(const QSqlError &error)
{
    const QString reason = Reason(error);
    m_lastReason = reason;
    m_lastError = QStringLiteral("数据文件出错：%1（%2）").arg(QDir::toNativeSeparators(m_filePath), reason);
    if (m_failureSaid)
        return;
    m_failureSaid = true;
    const QString message =
        QStringLiteral("数据文件无法读写：%1\n原因：%2\n已保存的开奖号不会丢失；问题解决之前，新的开奖号不会保存。")
            .arg(QDir::toNativeSeparators(m_filePath), reason);
    // Before the pages are known sound, a damaged file's own notice may be the one to say.
    if (m_bodyPending)
        m_heldFailure = message;
    else
        emit failed(message);
}

bool DataFile::InTransaction(const std::function<bool()> &work)
{
    if (!IsOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (m_held) {
        // Inside the transaction kept for the check's answer: a savepoint of its own.
        QSqlQuery q(db);
        m_lastError.clear();
        if (!q.exec(QStringLiteral("SAVEPOINT held_write"))) {
            fail(q.lastError());
            return false;
        }
        if (work() && q.exec(QStringLiteral("RELEASE held_write")))
            return true;
        if (m_lastError.isEmpty())
            fail(q.lastError());
        q.exec(QStringLiteral("ROLLBACK TO held_write"));
        q.exec(QStringLiteral("RELEASE held_write"));
        return false;
    }
    if (!db.transaction()) {
        fail(db.lastError());
        return false;
    }
    m_lastError.clear();
    if (work() && db.commit())
        return true;
    if (m_lastError.isEmpty())
        fail(db.lastError());
    db.rollback();
    return false;
}
