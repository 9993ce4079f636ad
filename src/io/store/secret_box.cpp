/*
 * Seals text with libsodium's secret-key encryption and opens it again under a key kept in a file.
 * Protect and Unprotect both take the key from key(), which reads the file afresh on each call;
 * only Protect lets it make a missing one. The stored form is the prefix plus base64 of nonce, tag
 * and ciphertext in that order, and both methods count on that layout.
 */
#include "io/store/secret_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>

namespace {

bool sodiumReady()
{
    // sodium_init gives 1 when the library was already initialised, so only a negative result is a
    // failure. The static keeps the first outcome for the whole run.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

}  // namespace

SecretBox::SecretBox(QString keyFile)
    : m_keyFile(std::move(keyFile))
{
}

QString SecretBox::DefaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/cuisun/secret.key");
}

bool SecretBox::IsProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

std::optional<QByteArray> SecretBox::key(bool create) const
{
    if (!sodiumReady())
        return std::nullopt;
    QFile f(m_keyFile);
    // A key others may read protects nothing: it is narrowed to its owner before
    // use, or refused when that cannot be done.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (f.exists() && (f.permissions() & others)
        && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return std::nullopt;
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.readAll();
        // libsodium reads exactly 32 key bytes through a bare pointer, so a shorter array must not
        // get past here.
        if (k.size() == crypto_secretbox_KEYBYTES)
            return k;
        return std::nullopt;  // never overwrite a key that protects stored values
    }
    // Reached when the open failed. A file that exists but cannot be read stays, since a new key
    // would not open values sealed with the old one.
    if (!create || QFileInfo::exists(m_keyFile))
        return std::nullopt;
    QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(k.data(), static_cast<size_t>(k.size()));
    // Created with owner-only permissions from the start, never widened later.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return std::nullopt;
    // A cut-off key left on disk would fail the length test above on later calls and block the
    // making of a new one.
    if (f.write(k) != k.size() || !f.flush()) {
        f.close();
        f.remove();
        return std::nullopt;
    }
    return k;
}

std::optional<QString> SecretBox::Protect(const QString &clear) const
{
    const auto k = key(true);
    if (!k)
        return std::nullopt;
    const QByteArray plain = clear.toUtf8();
    // 24 bytes of nonce, 16 of tag, then the text: "abc" gives 43 bytes, 60 base64 characters and
    // 65 with the prefix.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(k->constData()));
    return kPrefix.toString() + QString::fromLatin1(out.toBase64());
}

std::optional<QString> SecretBox::Unprotect(const QString &stored) const
{
    if (!IsProtected(stored))
        return stored;
    const auto k = key(false);
    if (!k)
        return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    const qsizetype head = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly 40 bytes is an empty text; fewer would make the size below negative.
    if (raw.size() < head)
        return std::nullopt;
    QByteArray plain(raw.size() - head, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
    // Non-zero when the tag does not match, through another key or changed bytes.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(raw.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, reinterpret_cast<const unsigned char *>(k->constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}
