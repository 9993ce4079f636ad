#pragma once
// The account's requests and rules: captcha, login, sign-up (pure, QtCore only).

#include "core/draws/service_addresses.h"

#include <QDateTime>
#include <QString>

namespace Account {

QString CaptchaRequest(const ServiceAddresses &a, qint64 tick);
QString LoginRequest(const ServiceAddresses &a, const QString &user, const QString &password, const QString &code,
                     qint64 tick);
// Values are trimmed as the sign-up sends them.
QString SignUpRequest(const ServiceAddresses &a, const QString &user, const QString &password, const QString &code,
                      qint64 tick);

// The sign-up window's checks in their order; the message of the first that fails,
// empty when all pass.
QString SignUpCheck(const QString &user, const QString &password, const QString &repeated, const QString &code);

struct LoginReply
{
    bool ok = false;
    QString validity;  // second "|" field
};
LoginReply ParseLogin(const QString &reply);
bool SignUpSucceeded(const QString &reply);

// The service's validity text read as a date and time; invalid when unreadable.
QDateTime ReadValidity(const QString &validity);
QString UserLabel(const QString &user);          // "登录用户：" + user, or "登录用户：未登录"
QString ValidityLabel(const QString &validity);  // "有效时间：yy-MM-dd HH:mm", or "用户信息：无"

}  // namespace Account
