#pragma once
// Data files the program cannot use, made in a temporary folder: each case leaves
// <dir>/Data/Data.mdb in its broken form and remembers its bytes, so a test can
// check that the program said so and left the file exactly as it was.

#include "io/store/data_store.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QtTest>

struct DataFileCase
{
    QString kind;     // "zero-byte", "truncated", "not a database", "corrupt body", "read-only", "locked",
                      // "directory", "dangling link"
    QString reason;   // part of the reason the program must give
    DataFile::FileState state = DataFile::FileState::Unusable;
};

inline QList<DataFileCase> DataFileCases()
{
    using S = DataFile::FileState;
    return {
        {QStringLiteral("zero-byte"), QStringLiteral("不是有效的数据文件"), S::Unusable},
        {QStringLiteral("truncated"), QStringLiteral("已被截断"), S::Unusable},
        {QStringLiteral("not a database"), QStringLiteral("不是有效的数据文件"), S::Unusable},
        {QStringLiteral("corrupt body"), QStringLiteral("已损坏"), S::Unusable},
        {QStringLiteral("read-only"), QStringLiteral("只读"), S::ReadOnly},
        {QStringLiteral("locked"), QStringLiteral("锁定"), S::Unusable},
        {QStringLiteral("directory"), QStringLiteral("文件夹"), S::Unusable},
#ifndef Q_OS_WIN  // a Windows shortcut is a file of its own, not a link the data file could name
        {QStringLiteral("dangling link"), QStringLiteral("指向的位置不存在"), S::Unusable},
#endif
    };
}

// The table of a data-driven test: columns kind, reason and state (an int).
inline void AddDataFileRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("state");
    for (const DataFileCase &c : DataFileCases())
        QTest::newRow(qPrintable(c.kind)) << c.kind << c.reason << int(c.state);
}

// A whole data file in dataDir (made there when missing); its path.
inline QString WholeDataFile(const QString &dataDir)
{
    DataStore made;
    made.Open(dataDir);
    return made.file().FilePath();
}

// Makes one case in dataDir from a whole data file `wholeFile` (made once per test).
// Keep the object alive while the case is used: the locked case holds its lock.
class BrokenDataFile
{
public:
    BrokenDataFile(const QString &kind, const QString &dataDir, const QString &wholeFile)
        : m_path(QDir(dataDir).filePath(QStringLiteral("Data/Data.mdb")))
    {
        QDir().mkpath(QDir(dataDir).filePath(QStringLiteral("Data")));
        if (kind == u"directory") {
            QDir().mkpath(m_path);
            m_bytes = Bytes();
            return;
        }
        if (kind == u"dangling link") {
            QVERIFY(QFile::link(QDir(dataDir).filePath(QStringLiteral("Data/gone.mdb")), m_path));
            m_bytes = Bytes();
            return;
        }
        if (kind == u"zero-byte" || kind == u"not a database") {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == u"not a database")
                f.write(QByteArray("Standard Jet DB, or so it says.\n").repeated(200));
        } else {
            QVERIFY(QFile::copy(wholeFile, m_path));
            QFile f(m_path);
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            if (kind == u"truncated")
                QVERIFY(f.resize(f.size() / 2 + 1000));
            if (kind == u"corrupt body") {
                // Header and schema intact; pages in the middle overwritten.
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.seek(f.size() / 2 / 4096 * 4096));
                QCOMPARE(f.write(QByteArray(64 * 1024, '\xA5')), qint64(64 * 1024));
                f.close();
            }
            if (kind == u"read-only")
                QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        m_bytes = Bytes();
        // Locked last: closing any other descriptor of the file (as Bytes() does)
        // would drop this process's POSIX locks on it.
        if (kind == u"locked")
            lock();
    }
    ~BrokenDataFile()
    {
        if (!m_lockName.isEmpty()) {
            {
                QSqlDatabase db = QSqlDatabase::database(m_lockName, false);
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
            QSqlDatabase::removeDatabase(m_lockName);
        }
    }
    BrokenDataFile(const BrokenDataFile &) = delete;
    BrokenDataFile &operator=(const BrokenDataFile &) = delete;

    QString Path() const { return m_path; }
    // The file's bytes now (a directory reads as its entry list).
    QByteArray Bytes() const
    {
        if (QFileInfo(m_path).isSymLink())
            return "<link to " + QFileInfo(m_path).symLinkTarget().toUtf8()
                   + (QFileInfo::exists(m_path) ? ", which exists>" : ">");
        if (QFileInfo(m_path).isDir())
            return QDir(m_path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u'/').toUtf8() + "<dir>";
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    QByteArray Before() const { return m_bytes; }

private:
    // Another connection holds the write lock that keeps every reader out.
    void lock()
    {
        m_lockName = QStringLiteral("locker-") + m_path;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_lockName);
        db.setDatabaseName(m_path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }

    QString m_path;
    QByteArray m_bytes;
    QString m_lockName;
};
