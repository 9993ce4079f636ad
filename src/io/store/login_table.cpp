/*
 * Remembers one login in 配置表, passing the password through SecretBox on its way in and out so that
 * only the protected text reaches the file.
 */
#include "io/store/login_table.h"

#include "io/store/data_file.h"
#include "io/store/secret_box.h"

#include <QSqlQuery>
#include <QVariant>

LoginTable::LoginTable(DataFile &file) : m_file(file), m_secrets(std::make_unique<SecretBox>()) {}

// Defined here because the header only declares SecretBox, and unique_ptr needs the complete type
// to delete it.
LoginTable::~LoginTable() = default;

void LoginTable::SetSecretBox(const SecretBox &box)
{
    m_secrets = std::make_unique<SecretBox>(box);
}

std::optional<LoginTable::Login> LoginTable::RememberedLogin()
{
    if (!m_file.IsOpen())
        return std::nullopt;
    QSqlQuery q = m_file.Query();
    q.prepare(QStringLiteral("SELECT 账号, 密码 FROM 配置表 LIMIT 1"));
    if (!m_file.Exec(q) || !q.next())
        return std::nullopt;
    // A password that cannot be unprotected comes back empty, and the user name is still returned.
    const auto clear = m_secrets->Unprotect(q.value(1).toString());
    return Login{q.value(0).toString(), clear.value_or(QString())};
}

bool LoginTable::RememberLogin(const QString &user, const QString &password)
{
    // Done before the transaction, so a failure here leaves the stored login untouched.
    const auto protectedPassword = m_secrets->Protect(password);
    if (!protectedPassword) {
        m_file.SetLastError(QStringLiteral("no key to protect the password"));
        return false;  // never store it in clear
    }
    return m_file.InTransaction([&] {
        QSqlDatabase db = m_file.Database();
        QSqlQuery count(db), write(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) AS a FROM 配置表"));
        if (!m_file.Exec(count) || !count.next())
            return false;
        const int rows = count.value(0).toInt();
        count.finish();
        // The UPDATE has no WHERE: with several rows, all get the same login, so the unordered
        // LIMIT 1 in RememberedLogin cannot pick an old one.
        write.prepare(rows == 0 ? QStringLiteral("INSERT INTO 配置表 (账号, 密码) VALUES (?, ?)")
                                : QStringLiteral("UPDATE 配置表 SET 账号 = ?, 密码 = ?"));
        write.addBindValue(user);
        write.addBindValue(*protectedPassword);
        return m_file.Exec(write);
    });
}
