#include "io/store/raw_statement.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <sqlite3.h>

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_stmt);
}

sqlite3 *RawStatement::Handle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

bool RawStatement::prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_db = db;
    if (!db) {
        m_code = SQLITE_MISUSE;
        m_text = QStringLiteral("no connection");
        return false;
    }
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
        fail();
    return ok();
}

void RawStatement::bind(int i, QByteArrayView utf8)
{
    sqlite3_bind_text(m_stmt, i, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
}

void RawStatement::bind(int i, const QString &text)
{
    sqlite3_bind_text16(m_stmt, i, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}

void RawStatement::bind(int i, int value)
{
    sqlite3_bind_int(m_stmt, i, value);
}

bool RawStatement::step()
{
    if (!ok())
        return false;
    if (sqlite3_step(m_stmt) != SQLITE_DONE)
        fail();
    sqlite3_reset(m_stmt);
    return ok();
}

void RawStatement::fail()
{
    m_code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
    if (m_code == 0)
        m_code = SQLITE_ERROR;
    m_text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
}

QSqlError RawStatement::error() const
{
    return QSqlError(m_text, m_text, QSqlError::StatementError, QString::number(m_code));
}
