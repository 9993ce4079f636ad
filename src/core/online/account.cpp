/*
 * Builds the addresses for captcha, login and sign-up, checks the sign-up input, and reads the
 * replies by looking for marker words. The validity text taken from a login reply stays a string
 * until ValidityLabel has ReadValidity parse it for display. The functions share no state: the
 * caller passes in the tick and does the sending.
 */
#include "core/online/account.h"

#include "core/online/web_text.h"

namespace Account {

namespace {

QString enc(const QString &v)
{
    return WebText::EncodeQueryComponent(v);
}

// Counts code points, so a character stored as a surrogate pair, two units in a QString, counts
// once towards the name's length limit.
qsizetype characters(const QString &s)
{
    return s.toUcs4().size();
}

}  // namespace

QString CaptchaRequest(const ServiceAddresses &a, qint64 tick)
{
    return a.main + u"/pc/code.asp?r=" + QString::number(tick);
}

QString LoginRequest(const ServiceAddresses &a, const QString &user, const QString &password, const QString &code,
                     qint64 tick)
{
    return a.main + u"/pc/login.asp?username=" + enc(user) + u"&password=" + enc(password) + u"&code=" + enc(code) +
           u"&r=" + QString::number(tick);
}

QString SignUpRequest(const ServiceAddresses &a, const QString &user, const QString &password, const QString &code,
                      qint64 tick)
{
    return a.main + u"/pc/reguser_pc.asp?username=" + enc(user.trimmed()) + u"&password=" + enc(password.trimmed()) +
           u"&code=" + enc(code.trimmed()) + u"&r=" + QString::number(tick);
}

QString SignUpCheck(const QString &user, const QString &password, const QString &repeated, const QString &code)
{
    if (user.trimmed().isEmpty())
        return QStringLiteral("请填写账号。");
    // The length counts the text as typed; the empty checks trim it.
    if (characters(user) < 3 || characters(user) > 12)
        return QStringLiteral("用户名必须在3-12个字符之内。");
    if (password.trimmed().isEmpty())
        return QStringLiteral("请埴写密码。");
    if (repeated.trimmed().isEmpty())
        return QStringLiteral("请重复填写密码。");
    if (code.trimmed().isEmpty())
        return QStringLiteral("请填写验证码。");
    if (password != repeated)
        return QStringLiteral("两次填写的密码不一致。");
    return {};
}

LoginReply ParseLogin(const QString &reply)
{
    LoginReply r;
    r.ok = reply.contains(QStringLiteral("OK"));
    // Fields count from 0: "OK|2030-05-01 08:00" gives "2030-05-01 08:00", and a reply without "|"
    // leaves validity empty.
    if (r.ok)
        r.validity = reply.section(u'|', 1, 1).trimmed();
    return r;
}

bool SignUpSucceeded(const QString &reply)
{
    return reply.contains(QStringLiteral("恭喜您"));
}

QDateTime ReadValidity(const QString &validity)
{
    const QString v = validity.trimmed();
    // The first form that fits the whole text wins. "2030/5/1 8:05" fails the padded forms and the
    // one with seconds, then matches "yyyy/M/d H:mm".
    for (const char *form : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/M/d H:mm:ss", "yyyy/M/d H:mm", "yyyy-M-d H:mm:ss",
                             "yyyy-MM-dd"}) {
        const QDateTime t = QDateTime::fromString(v, QString::fromLatin1(form));
        if (t.isValid())
            return t;
    }
    return QDateTime::fromString(v, Qt::ISODate);
}

QString UserLabel(const QString &user)
{
    return user.isEmpty() ? QStringLiteral("登录用户：未登录") : u"登录用户：" + user;
}

QString ValidityLabel(const QString &validity)
{
    if (validity.isEmpty())
        return QStringLiteral("用户信息：无");
    const QDateTime t = ReadValidity(validity);
    // Text that cannot be read as a date is shown as it was received.
    return u"有效时间：" + (t.isValid() ? t.toString(QStringLiteral("yy-MM-dd HH:mm")) : validity);
}

}  // namespace Account
