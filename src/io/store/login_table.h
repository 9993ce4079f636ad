#pragma once
// 配置表: the remembered login, its password kept in the secret box.

#include <QString>
#include <memory>
#include <optional>

class DataFile;
class SecretBox;

class LoginTable
{
public:
    explicit LoginTable(DataFile &file);
    ~LoginTable();

    // Where the remembered password's key lives; tests point it elsewhere.
    void SetSecretBox(const SecretBox &box);

    struct Login
    {
        QString user, password;
    };
    // The remembered login with the password in clear; nullopt when none.
    std::optional<Login> RememberedLogin();
    // Stores the user and the protected password (insert or update every row).
    bool RememberLogin(const QString &user, const QString &password);

private:
    DataFile &m_file;
    std::unique_ptr<SecretBox> m_secrets;
};
