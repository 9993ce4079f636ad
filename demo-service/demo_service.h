#pragma once
// The demo service's answers, independent of the HTTP server that carries them.

#include "demo_draws.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// Which base address a request came in on: the plan-2 and draw addresses answer
// paths the main address also answers, so each has a listener of its own.
enum class Base { Main, Plan2, Draw };

struct Request
{
    Base base = Base::Main;
    std::string path;                           // without the query
    std::multimap<std::string, std::string> params;  // decoded query values
    std::string cookie;                         // the Cookie header
    std::string target;                         // path and query as sent
};

struct Reply
{
    int status = 200;
    QByteArray body;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    // Transport faults: the body breaks off after this many bytes with its whole
    // length declared, or stalls this long halfway through.
    qsizetype truncateAt = -1;
    int stallMs = 0;
};

struct Options
{
    QByteArray key = "cuisun-demo";
    qint64 clockOffsetSecs = 0;
    QString version = QStringLiteral("0.1.0");
    QString updateFile;
    QString saveFile;
    QString msgbox;
};

class Service
{
public:
    explicit Service(Options options);

    Reply Handle(const Request &request);

    // Faults by path (compared without regard to case): "empty", "404", "500",
    // "status:N" (the status only, the body kept), "delay:MS", "malformed",
    // "nonnumeric", "missing", "truncate", "stall:MS", "garbage", "lengths",
    // "nested:N", "redirect:PATH"; "clear" removes one.
    void SetFault(const QString &path, const QString &kind);
    void ClearFaults();
    void SetClockOffset(qint64 seconds);
    // The service's clock is China's wall time (UTC+8) plus the offset.
    void SetNow(const QDateTime &wallTime);
    QDateTime Now() const;

private:
    Reply dispatch(const Request &r, const QString &path);
    Reply control(const Request &r, const QString &path);
    static void applyFault(const QString &kind, Reply &reply);

    Reply cqDraws(const Request &r);
    Reply hnDraws(const Request &r);
    Reply txDraws(const Request &r);
    Reply trendPage(const Request &r);
    Reply hanoiPage(const Request &r);
    Reply awardPage(const QString &path);
    Reply planNames(const Request &r, Base base, bool withBody);
    Reply planContent(const Request &r);
    Reply captcha(const Request &r);
    Reply login(const Request &r);
    Reply signUp(const Request &r);
    Reply checkVersion();
    static Reply page(const QString &title, const QString &text);

    QString session(const Request &r) const;
    bool takeCode(const QString &session, const QString &code);

    const Options m_options;
    const DrawBook m_book;
    mutable std::mutex m_mutex;
    qint64 m_offsetSecs;
    QHash<QString, QString> m_faults;     // lower-case path -> kind
    QHash<QString, QString> m_codes;      // session -> captcha code
    QHash<QString, QString> m_accounts;   // user -> password
    quint64 m_sessions = 0;
};

std::string Param(const Request &r, const char *name);
// The request target with every password value replaced by "***", for the access log.
std::string MaskPasswords(std::string target);

}  // namespace demo
