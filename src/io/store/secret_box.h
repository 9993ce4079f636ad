#pragma once
// Protection of the remembered password at rest: libsodium's secret box under a
// per-user key file that only the user can read.

#include <QString>
#include <optional>

class SecretBox
{
public:
    // Stored values in protected form start with this prefix.
    static constexpr QStringView kPrefix = u"sbx1:";

    explicit SecretBox(QString keyFile = DefaultKeyFile());

    // <user config folder>/cuisun/secret.key
    static QString DefaultKeyFile();
    static bool IsProtected(const QString &stored);

    // Protected form of the text; nullopt when no key can be had.
    std::optional<QString> Protect(const QString &clear) const;
    // A value without the prefix comes back unchanged (rows of earlier releases);
    // nullopt when a protected value cannot be opened.
    std::optional<QString> Unprotect(const QString &stored) const;

private:
    std::optional<QByteArray> key(bool create) const;

    QString m_keyFile;
};
