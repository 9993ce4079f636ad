#pragma once
// One statement through SQLite's own interface, for the bulk writes: 400 000 rows
// through the Qt layer cost several times the database's own work.

#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;
class QSqlError;

class RawStatement
{
public:
    RawStatement() = default;
    RawStatement(sqlite3 *db, const QString &sql) { prepare(db, sql); }
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // The connection under a QSQLITE database; null when there is none.
    static sqlite3 *Handle(const QSqlDatabase &db);

    bool prepare(sqlite3 *db, const QString &sql);
    bool ok() const { return m_code == 0; }
    // Text that lives until the next step.
    void bind(int i, QByteArrayView utf8);
    void bind(int i, const QString &text);
    void bind(int i, int value);
    // Runs a statement that returns no row, then readies it for the next.
    bool step();
    // The failure as the Qt layer would report it (its native code is SQLite's).
    QSqlError error() const;
    QString errorText() const { return m_text; }

private:
    void fail();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_code = 0;
    QString m_text;
};
