/*
 * Answers the HTTP requests of a local demo site, giving draws, plan lists, plan texts, captcha,
 * login, sign-up and a version check, and lets faults and the clock be changed while it runs.
 * Handle takes a request, sends control paths to control and the rest to dispatch, which picks a
 * handler by listener base and path; applyFault then spoils the finished reply if a fault is set
 * for that path. Draw pages ask the draw book for what is due at Now(), so moving the clock
 * changes them together. Clock offset, faults, accounts and captcha codes are shared under
 * m_mutex, which helpers such as Now and takeCode lock themselves, so callers must not hold it
 * when calling them.
 */
#include "demo_service.h"

#include "core/model/gbk_codec.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <chrono>
#include <thread>

namespace demo {

// A missing parameter and one sent empty both come back as an empty string, so callers cannot tell
// the two apart.
std::string Param(const Request &r, const char *name)
{
    const auto it = r.params.find(name);
    return it == r.params.end() ? std::string() : it->second;
}

namespace {

QString qParam(const Request &r, const char *name)
{
    return QString::fromStdString(Param(r, name));
}

// A missing or unreadable value gives the fallback as it stands, while a readable one is forced
// into lo to hi. With fallback 30 and range 1 to 5000, "abc" gives 30, "0" gives 1 and "99999"
// gives 5000.
int intParam(const Request &r, const char *name, int fallback, int lo, int hi)
{
    bool ok = false;
    const int v = qParam(r, name).toInt(&ok);
    return ok ? qBound(lo, v, hi) : fallback;
}

Reply text(const QString &body)
{
    Reply r;
    r.body = body.toUtf8();
    return r;
}

Reply html(const QString &body)
{
    Reply r;
    r.body = body.toUtf8();
    r.contentType = "text/html; charset=utf-8";
    return r;
}

QString htmlEscape(const QString &s)
{
    return s.toHtmlEscaped();
}

// Lower-case MD5 hex of the password's GBK bytes, the form planContent expects in its password
// parameter. Text that GBK cannot encode is hashed as UTF-8 instead; for plain ASCII both give the
// same digest.
QString gbkDigest(const QString &password)
{
    const QByteArray bytes = GbkCodec::EncodeGbk(password).value_or(password.toUtf8());
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QByteArray encodeImage(const QImage &img, const char *format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(img);
    return out;
}

// A small picture of the code, drawn as seven-segment digits (no fonts needed).
QByteArray captchaJpeg(const QString &code)
{
    // Each character gets a 16-pixel cell with 4 pixels of margin at either side, so a four-digit
    // code makes a picture 72 by 28.
    QImage img(16 * int(code.size()) + 8, 28, QImage::Format_RGB32);
    img.fill(qRgb(238, 242, 250));
    // Indexed by digit, each string lists the segments to light: a top, b and c the right side, d
    // bottom, e and f the left side, g the middle. Digit 1 is "bc", the two right-hand bars. The
    // order of letters within a string does not matter.
    static const char *segments[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
    const auto bar = [&](int x, int y, int w, int h) {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                if (img.valid(xx, yy))
                    img.setPixel(xx, yy, qRgb(30, 60, 150));
    };
    for (int i = 0; i < code.size(); ++i) {
        const int d = code[i].digitValue();
        // A character that is no digit has no entry in the table; it is skipped and leaves its
        // cell blank.
        if (d < 0)
            continue;
        const int x = 4 + i * 16, y = 3;
        for (const char *s = segments[d]; *s; ++s) {
            switch (*s) {
            case 'a': bar(x, y, 10, 2); break;
            case 'b': bar(x + 9, y, 2, 11); break;
            case 'c': bar(x + 9, y + 10, 2, 11); break;
            case 'd': bar(x, y + 20, 10, 2); break;
            case 'e': bar(x, y + 10, 2, 11); break;
            case 'f': bar(x, y, 2, 11); break;
            case 'g': bar(x, y + 10, 10, 2); break;
            }
        }
    }
    return encodeImage(img, "jpeg");
}

// The banner's picture: the program's blue with a lighter band.
QByteArray bannerPng()
{
    QImage img(240, 48, QImage::Format_RGB32);
    img.fill(qRgb(38, 84, 160));
    for (int y = 18; y < 30; ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(120, 160, 220));
    return encodeImage(img, "png");
}

}  // namespace

// The book is built from m_options.key because the parameter has already been moved from by then;
// this needs m_options declared before m_book in the class, since members are initialised in
// declaration order. One account exists from the start, so plans can be read without signing up.
Service::Service(Options options)
    : m_options(std::move(options)), m_book(m_options.key), m_offsetSecs(m_options.clockOffsetSecs)
{
    m_accounts.insert(QStringLiteral("demo"), QStringLiteral("demo123"));
}

namespace {

// Added by chinaWallTime and taken off again by checkVersion, so both must use the same value.
constexpr qint64 kChinaOffsetSecs = 8 * 3600;

// The lotteries keep China's time (UTC+8) whatever the machine's zone; times are
// handled as UTC-spec values holding that wall time, so no zone rules apply.
QDateTime chinaWallTime(qint64 offsetSecs)
{
    return QDateTime::currentDateTimeUtc().addSecs(kChinaOffsetSecs + offsetSecs);
}

}  // namespace

// Gives the service's wall time without its UTC mark. Callers should use only its date and time
// parts, as Moment does, or mark it as UTC again before converting, as checkVersion does.
QDateTime Service::Now() const
{
    std::lock_guard lock(m_mutex);
    const QDateTime t = chinaWallTime(m_offsetSecs);
    return QDateTime(t.date(), t.time());
}

// Stores the distance from real China time to the wanted time rather than the time itself, so the
// clock keeps running from there. If it is 10:00 in China and 12:30 is asked for, the offset
// becomes 9000 seconds. The value is read as UTC-spec to match chinaWallTime, so the machine's
// zone does not enter the difference.
void Service::SetNow(const QDateTime &wallTime)
{
    std::lock_guard lock(m_mutex);
    m_offsetSecs = chinaWallTime(0).secsTo(QDateTime(wallTime.date(), wallTime.time(), Qt::UTC));
}

void Service::SetClockOffset(qint64 seconds)
{
    std::lock_guard lock(m_mutex);
    m_offsetSecs = seconds;
}

// Holds one fault per path, a later one replacing the earlier, and "clear" removes it. Paths are
// stored in lower case because Handle looks them up that way; the kind keeps its case, and
// applyFault compares it exactly.
void Service::SetFault(const QString &path, const QString &kind)
{
    std::lock_guard lock(m_mutex);
    if (kind == u"clear")
        m_faults.remove(path.toLower());
    else
        m_faults.insert(path.toLower(), kind);
}

void Service::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

Reply Service::Handle(const Request &request)
{
    const QString path = QString::fromStdString(request.path).toLower();
    if (path.startsWith(u"/__control/"))
        return control(request, path);
    // The fault is copied out in its own scope so that the lock is gone before the sleep and
    // before dispatch, whose handlers lock the same mutex. An exact path wins; patterns are tried
    // only while nothing has been found.
    QString fault;
    {
        std::lock_guard lock(m_mutex);
        fault = m_faults.value(path);
        // A path ending in "*" stands for every path it begins.
        for (auto it = m_faults.cbegin(); fault.isEmpty() && it != m_faults.cend(); ++it)
            if (it.key().endsWith(u'*') && path.startsWith(QStringView(it.key()).chopped(1)))
                fault = it.value();
    }
    // The wait comes before dispatch, so the reply shows the draws due after the delay, not those
    // due when the request came in. applyFault has no branch for "delay:" and leaves such a reply
    // whole.
    if (fault.startsWith(u"delay:"))
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.mid(6).toInt()));
    Reply reply = dispatch(request, path);
    if (!fault.isEmpty())
        applyFault(fault, reply);
    return reply;
}

// Works on the finished reply, and a kind that matches no branch changes nothing. The numbers
// given to mid() are the lengths of the prefixes, so "status:503" leaves "503".
void Service::applyFault(const QString &kind, Reply &reply)
{
    if (kind == u"empty") {
        reply.body.clear();
    } else if (kind == u"404" || kind == u"500") {
        reply.status = kind.toInt();
        reply.body = kind == u"404" ? QByteArrayLiteral("Not Found") : QByteArrayLiteral("Internal Server Error");
    } else if (kind.startsWith(u"status:")) {
        // An error status on an otherwise whole reply: only the status tells it apart.
        reply.status = kind.mid(7).toInt();
    } else if (kind == u"malformed") {
        // The three names are the markers of awardPage, trendPage and hanoiPage. Renaming them
        // keeps the page well formed but takes away what a reader would look for; replies that are
        // not HTML get a stray first item instead.
        if (reply.contentType.find("html") != std::string::npos) {
            reply.body.replace("lottery-results", "lottery-pending");
            reply.body.replace("chartsTable", "chartsPending");
            reply.body.replace("pagedata", "pagepending");
        } else {
            reply.body.prepend("malformed,");
        }
    } else if (kind == u"nonnumeric") {
        // The first number of the reply gets a letter.
        QString body = QString::fromUtf8(reply.body);
        // The first pattern fits the data-nums attribute of awardPage, which must stand directly
        // before data-period. The second takes a run of exactly five digits, so longer period ids
        // are passed over.
        static const QRegularExpression spaced(QStringLiteral("(\\d) (\\d) (\\d) (\\d) (\\d)\" data-period"));
        static const QRegularExpression plain(QStringLiteral("(?<![\\d])\\d{5}(?![\\d])"));
        auto m = spaced.match(body);
        // The second digit is the one replaced: "1 2 3 4 5" becomes "1 a 3 4 5", and "12345"
        // becomes "1a345". The plain search starts after the first "|" to step over the leading
        // period id; with no "|" indexOf gives -1 and the search starts at 0.
        if (m.hasMatch())
            body.replace(m.capturedStart(2), 1, u'a');
        else if ((m = plain.match(body, body.indexOf(u'|') + 1)).hasMatch())
            body.replace(m.capturedStart() + 1, 1, u'a');
        reply.body = body.toUtf8();
    } else if (kind == u"truncate") {
        // Only the cut position is set here; the body stays whole.
        reply.truncateAt = reply.body.size() / 2;
    } else if (kind.startsWith(u"stall:")) {
        reply.stallMs = kind.mid(6).toInt();
    } else if (kind == u"garbage") {
        QByteArray junk;
        // Since 131 is odd, each run of 256 steps yields every byte value once, so the 4096 bytes
        // hold 16 equal rounds and are the same on every request.
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 131 + 7) % 256));
        reply.body = junk;
    } else if (kind == u"lengths") {
        // The first two numbers lose and gain a digit.
        QString body = QString::fromUtf8(reply.body);
        static const QRegularExpression spaced(QStringLiteral("(\\d) (\\d) (\\d) (\\d) (\\d)\" data-period"));
        static const QRegularExpression plain(QStringLiteral("(?<![\\d])\\d{5}(?![\\d])"));
        // The first pass leaves a number of four digits, which neither pattern matches any more,
        // so the second pass finds the next one. In a plain list "12345" becomes "1234" and then
        // "67890" becomes "678907".
        for (int n = 0; n < 2; ++n) {
            auto m = spaced.match(body);
            if (m.hasMatch()) {
                body.replace(m.capturedStart(), m.capturedLength(), n == 0 ? QStringLiteral("1 2 3 4\" data-period")
                                                                           : QStringLiteral("1 2 3 4 5 6\" data-period"));
                continue;
            }
            m = plain.match(body, body.indexOf(u'|') + 1);
            if (m.hasMatch())
                body.replace(m.capturedStart(), 5, n == 0 ? m.captured().left(4) : m.captured() + u'7');
        }
        reply.body = body.toUtf8();
    } else if (kind.startsWith(u"redirect:")) {
        reply.status = 302;
        reply.headers.emplace_back("Location", kind.mid(9).toStdString());
        reply.body.clear();
    } else if (kind.startsWith(u"nested:")) {
        reply.body.prepend(QByteArray("<div>").repeated(kind.mid(7).toInt()));
    } else if (kind == u"missing") {
        // Only the first attribute is renamed, with a zero in place of the letter o, so one row
        // loses its period while the others stay readable.
        const qsizetype at = reply.body.indexOf("data-period=");
        if (at >= 0)
            reply.body.replace(at, 12, "data-peri0d=");
    }
}

Reply Service::control(const Request &r, const QString &path)
{
    if (path == u"/__control/fault") {
        SetFault(qParam(r, "path"), qParam(r, "kind"));
        return text(QStringLiteral("OK"));
    }
    // Returns the clock to its starting offset and drops all faults. Accounts signed up and
    // captcha codes handed out are kept.
    if (path == u"/__control/reset") {
        ClearFaults();
        SetClockOffset(m_options.clockOffsetSecs);
        return text(QStringLiteral("OK"));
    }
    if (path == u"/__control/clock") {
        // A valid ISO "now" wins over "offset". If neither can be read the offset becomes 0, which
        // is real China time and not necessarily the starting offset that reset restores.
        const QDateTime now = QDateTime::fromString(qParam(r, "now"), Qt::ISODate);
        if (now.isValid())
            SetNow(now);
        else
            SetClockOffset(qParam(r, "offset").toLongLong());
        return text(QStringLiteral("OK"));
    }
    if (path == u"/__control/captcha") {
        // Looks the code up without taking it out, so the same session can still use it for login
        // or sign-up.
        std::lock_guard lock(m_mutex);
        return text(m_codes.value(session(r)));
    }
    Reply nf = text(QStringLiteral("Not Found"));
    nf.status = 404;
    return nf;
}

// Expects the path already in lower case, as Handle passes it. A path unknown to its base leaves
// the switch and ends in the 404 below, after the second try that the main base gets.
Reply Service::dispatch(const Request &r, const QString &path)
{
    switch (r.base) {
    case Base::Main:
        if (path == u"/getjhutf.asp")
            return cqDraws(r);
        if (path == u"/pc/qorda/getjhutf.asp")
            return hnDraws(r);
        if (path == u"/cqssc/" || path == u"/cqssc")
            return trendPage(r);
        if (path == u"/cjwssc_rs/view/ssc_dxylzzhw.php")
            return hanoiPage(r);
        if (path.startsWith(u"/award/cqssc/"))
            return awardPage(path);
        if (path == u"/pc/getjihuaname.asp")
            return planNames(r, Base::Main, true);
        if (path == u"/pc/qorda/getjihuaname.asp")
            return planNames(r, Base::Main, true);
        if (path == u"/pc/getcontent.asp" || path == u"/pc/qorda/getcontent.asp")
            return planContent(r);
        if (path == u"/pc/code.asp")
            return captcha(r);
        if (path == u"/pc/login.asp")
            return login(r);
        if (path == u"/pc/reguser_pc.asp")
            return signUp(r);
        if (path == u"/pc/checkver.asp")
            return checkVersion();
        if (path == u"/pc/index.asp")
            return page(QStringLiteral("翠隼做号"), QStringLiteral("欢迎使用翠隼做号PC版。这是本地演示服务的首页。"
                                                                   "<a href=\"help.asp\">使用帮助</a>"));
        if (path == u"/pc/ad1/index.asp")
            // Sized for the program's 70-pixel strip: no margins, nothing to scroll.
            return html(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>翠隼</title></head>"
                                       "<body style=\"margin:0;overflow:hidden\"><img src=\"banner.png\" "
                                       "alt=\"翠隼计划\" style=\"vertical-align:middle;margin:11px 8px\"> "
                                       "翠隼计划 · 本地演示横幅</body></html>"));
        if (path == u"/pc/ad1/banner.png") {
            Reply picture;
            picture.body = bannerPng();
            picture.contentType = "image/png";
            return picture;
        }
        if (path == u"/pc/help.asp")
            return page(QStringLiteral("帮助"), QStringLiteral("使用帮助：选择彩种，设置条件，点击开始做号。"));
        break;
    case Base::Plan2:
        if (path == u"/getjihuaname.asp")
            return planNames(r, Base::Plan2, true);
        if (path == u"/getcontent.asp")
            return planContent(r);
        break;
    case Base::Draw:
        if (path == u"/getjianghao128.asp")
            return txDraws(r);
        if (path == u"/getjihuaname.asp")
            return planNames(r, Base::Draw, false);
        if (path == u"/getcontent.asp")
            return planContent(r);
        break;
    }
    // One address for everything (the program's --service): the main listener also
    // answers the other bases' paths, the colliding ones in their plan-2 form.
    if (r.base == Base::Main) {
        // The copy's base is never Main, so this goes at most one level deep. "/getjihuaname.asp"
        // exists under both other bases, and here it is answered as Plan2.
        Request other = r;
        other.base = path == u"/getjianghao128.asp" ? Base::Draw : Base::Plan2;
        return dispatch(other, path);
    }
    Reply nf = html(QStringLiteral("<html><body><h1>404 Not Found</h1></body></html>"));
    nf.status = 404;
    return nf;
}

Reply Service::cqDraws(const Request &r)
{
    const Moment now(Now());
    // Without dcount the reply is the newest draw alone as "id|number"; with it, each item also
    // carries the day, even when dcount is 1.
    if (Param(r, "dcount").empty()) {
        const QList<Draw> d = m_book.RecentCQ(now, 1);
        return text(d.first().id + u'|' + d.first().number);
    }
    QStringList items;
    QDate day;
    QString dayText;
    for (const Draw &d : m_book.RecentCQ(now, intParam(r, "dcount", 30, 1, 5000))) {
        // The date text is made again only when the day changes, which saves formatting it for
        // each of up to 5000 draws.
        if (d.day != day) {
            day = d.day;
            dayText = day.toString(Qt::ISODate);
        }
        items << d.id + u'|' + d.number + u'|' + dayText;
    }
    return text(items.join(u','));
}

Reply Service::hnDraws(const Request &r)
{
    QStringList items;
    for (const Draw &d : m_book.RecentHN(Moment(Now()), intParam(r, "dcount", 1, 1, 5000)))
        items << d.id + u'|' + d.number;
    return text(items.join(u','));
}

Reply Service::txDraws(const Request &r)
{
    QStringList items;
    for (const Draw &d : m_book.RecentTX(Moment(Now()), intParam(r, "dcount", 1, 1, 5000)))
        items << d.id + u'|' + d.number;
    return text(items.join(u','));
}

Reply Service::trendPage(const Request &r)
{
    // Served in GB2312 like the public site; rows oldest first, no explicit TBODY.
    const int days = intParam(r, "selectdate", intParam(r, "selectDate", 1, 1, 30), 1, 30);
    const Moment now(Now());
    QString body = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
        "<title>重庆时时彩走势图</title></head><body><table id=\"chartsTable\" class=\"chart\">\n"
        "<tr class=\"head\"><td>期号</td><td>日期</td><td>开奖号码</td><td>和值</td></tr>\n");
    // Today counts as one of the days, so 3 starts two days back.
    for (QDate day = now.day.addDays(1 - days); day <= now.day; day = day.addDays(1)) {
        for (int i = 1; i <= 59; ++i) {
            const Draw d = m_book.CQ(day, i);
            // Leaving at the first draw not yet due relies on due times rising with the index
            // within a day.
            if (!IsDue(d, now))
                break;
            int sum = 0;
            for (QChar c : d.number)
                sum += c.digitValue();
            body += u"<tr><td>" + d.id + u"</td><td>" + day.toString(Qt::ISODate) + u"</td><td>" + d.number +
                    u"</td><td>" + QString::number(sum) + u"</td></tr>\n";
        }
    }
    body += u"</table></body></html>";
    Reply reply;
    reply.body = GbkCodec::EncodeGbk(body).value_or(QByteArray());
    reply.contentType = "text/html; charset=gb2312";
    return reply;
}

Reply Service::hanoiPage(const Request &r)
{
    QList<Draw> draws = m_book.RecentHN(Moment(Now()), intParam(r, "countnumber", 30, 1, 2000));
    QString body = QStringLiteral(
        "<html><head><title>河内5分彩</title></head><body><table class=\"list\">"
        "<thead><tr><th>序号</th><th>期号</th><th>开奖号码</th></tr></thead><tbody id=\"pagedata\">\n");
    int n = 0;
    // The book lists newest first, so walking it backwards puts the oldest row on top as number 1.
    // The period is built from the day and the index padded to four digits, so index 7 ends in
    // "0007".
    for (auto it = draws.crbegin(); it != draws.crend(); ++it)
        body += u"<tr><td>" + QString::number(++n) + u"</td><td>" + it->day.toString(QStringLiteral("yyyyMMdd")) +
                QStringLiteral("%1").arg(it->index, 4, 10, QLatin1Char('0')) + u"</td><td>" + it->number +
                u"</td></tr>\n";
    body += u"</tbody></table></body></html>";
    return html(body);
}

Reply Service::awardPage(const QString &path)
{
    static const QRegularExpression re(QStringLiteral("^/award/cqssc/(\\d{8})\\.html$"));
    const auto m = re.match(path);
    const Moment now(Now());
    const QDate day = m.hasMatch() ? QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd")) : QDate();
    // A path that does not match leaves the day invalid, so bad names, impossible dates, future
    // days and years before 2000 all get the same 404.
    if (!day.isValid() || day > now.day || day.year() < 2000) {
        Reply nf = html(QStringLiteral("<html><body><h1>404 Not Found</h1></body></html>"));
        nf.status = 404;
        return nf;
    }
    QString body = u"<html><head><meta charset=\"utf-8\"><title>重庆时时彩开奖结果 " + day.toString(Qt::ISODate) +
                   u"</title></head><body>\n<div class=\"lottery-results\">\n<ul>\n";
    for (int i = 1; i <= 59; ++i) {
        const Draw d = m_book.CQ(day, i);
        // Draws not yet due keep their row with dashes, so the page has 59 rows at any hour,
        // unlike trendPage, which stops at the first one.
        QString digits = QStringLiteral("- - - - -");
        if (IsDue(d, now)) {
            digits.clear();
            for (QChar c : d.number)
                digits += digits.isEmpty() ? QString(c) : u' ' + c;
        }
        body += u"<li><span class=\"period\">" + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) +
                u"</span><span class=\"nums\" data-nums=\"" + digits + u"\" data-period=\"" + d.id + u"\">" + digits +
                u"</span></li>\n";
    }
    body += u"</ul>\n</div>\n</body></html>";
    return html(body);
}

Reply Service::planNames(const Request &r, Base base, bool withBody)
{
    // The play-type list sends "wf=" + type + "t=" + tick with no "&" between, so the
    // value is read from the raw query.
    static const QRegularExpression wfValue(QStringLiteral("[?&]wf=([^&]*?)(?:t=\\d*)?(?:&|$)"));
    // The lazy capture gives up a trailing "t=" with its digits, so "wf=abct=12" yields "abc".
    const auto m = wfValue.match(QString::fromStdString(r.target));
    const QString wf = m.hasMatch() ? QUrl::fromPercentEncoding(m.captured(1).toLatin1()) : QString();
    // The Hanoi list is known by its path, since it shares the main base, and it is tested before
    // the base when the prefix is chosen.
    const bool hanoi = QString::fromStdString(r.path).toLower().startsWith(u"/pc/qorda/");
    const QString prefix = hanoi                 ? QStringLiteral("河内")
                           : base == Base::Plan2 ? QStringLiteral("二号")
                           : base == Base::Draw  ? QStringLiteral("分分")
                                                 : QString();
    QStringList kinds = {QStringLiteral("后三"), QStringLiteral("前三"), QStringLiteral("五星"), QStringLiteral("后二"),
                         QStringLiteral("定位胆"), QStringLiteral("中三"), QStringLiteral("四星"),
                         QStringLiteral("前二"), QStringLiteral("更新中")};
    // The list ranked by plan comes best first.
    const bool ranked = Param(r, "orders") == "1";
    QStringList names;
    for (int i = 0; i < kinds.size(); ++i) {
        // Plan number and rate both follow k, so ranking only reverses the order: ranked output
        // runs from plan 9 at 84% down to plan 1 at 60%. A given wf replaces the kind in all nine
        // entries.
        const int k = ranked ? int(kinds.size()) - 1 - i : i;
        const QString kind = wf.isEmpty() ? kinds[k] : wf;
        names << prefix + kind + u"计划" + QString::number(k + 1) + u"[胜率" + QString::number(60 + k * 3) + u"%]|" +
                     QString::number(k + 1);
    }
    if (!withBody)
        return text(names.join(u','));
    return html(u"<html><head><title>计划</title></head><body>" + names.join(u",\r\n") + u"</body></html>");
}

Reply Service::planContent(const Request &r)
{
    const QString user = qParam(r, "username");
    const QString name = qParam(r, "jhname");
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        // The request carries the digest while the account holds the plain password, so the stored
        // one is hashed for the comparison. contains comes first so that an unknown user is not
        // matched through a default empty value.
        known = m_accounts.contains(user) && gbkDigest(m_accounts.value(user)) == qParam(r, "password");
    }
    if (!known)
        return html(QStringLiteral("<html><body>请先登录后查看计划。</body></html>"));
    // This is the last kind in planNames, so one listed plan answers with a 404 even for a known
    // user.
    if (name.contains(QStringLiteral("更新中"))) {
        Reply busy = html(QStringLiteral("<html><body>404 Not Found</body></html>"));
        busy.status = 404;
        return busy;
    }
    const Moment now(Now());
    const bool hanoi = QString::fromStdString(r.path).toLower().startsWith(u"/pc/qorda/");
    const QList<Draw> recent = r.base == Base::Draw ? m_book.RecentTX(now, 3)
                               : hanoi              ? m_book.RecentHN(now, 3)
                                                    : m_book.RecentCQ(now, 3);
    // Suggested numbers follow the newest draw, so the text changes with every draw.
    const QByteArray seed = QCryptographicHash::hash((name + (recent.isEmpty() ? QString() : recent.first().id)).toUtf8(),
                                                     QCryptographicHash::Sha256);
    QStringList picks;
    // Each of the first six hash bytes gives a two-digit number: 207 becomes "07". The same name
    // and newest draw give the same picks again.
    for (int i = 0; i < 6; ++i)
        picks << QString::number(static_cast<unsigned char>(seed[i]) % 100).rightJustified(2, u'0');
    QString body = u"<html><head><title>" + htmlEscape(name) + u"</title></head><body>" + htmlEscape(name) + u"<br>";
    for (const Draw &d : recent)
        body += u"第" + d.id + u"期 开奖 " + d.number + u"<br>";
    body += u"推荐号码：" + picks.join(u' ') + u" 【止】<p>本计划仅供参考（演示数据）。</body></html>";
    return html(body);
}

std::string MaskPasswords(std::string target)
{
    // Every "password=" value up to the next "&" (or the end) becomes "***".
    for (std::size_t at = target.find("password="); at != std::string::npos; at = target.find("password=", at)) {
        // Moves past the nine characters of "password=", so the next search starts at the value
        // just masked and the loop always advances. "password=abc&x=1" becomes "password=***&x=1".
        at += 9;
        const std::size_t end = target.find('&', at);
        target.replace(at, (end == std::string::npos ? target.size() : end) - at, "***");
    }
    return target;
}

// The name must stand at the start of the cookie header or after a semicolon, so a longer cookie
// name ending the same way is not taken for it. Without a match the session is empty.
QString Service::session(const Request &r) const
{
    static const QRegularExpression re(QStringLiteral("(?:^|;\\s*)CUISUNSID=([0-9a-f]+)"));
    const auto m = re.match(QString::fromStdString(r.cookie));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool Service::takeCode(const QString &sessionId, const QString &code)
{
    std::lock_guard lock(m_mutex);
    // The code is removed whether or not it matches, so every try uses it up and the next one
    // needs a new picture. A session with no code fails on the empty check instead of matching an
    // empty answer.
    const QString expected = m_codes.take(sessionId);
    return !sessionId.isEmpty() && !expected.isEmpty() && expected == code.trimmed();
}

Reply Service::captcha(const Request &r)
{
    QString sid = session(r);
    Reply reply;
    // A client that already sends a session keeps it, and its new code replaces the old one.
    // Otherwise the id is written in lower-case hex, the only form session() accepts, and the
    // counter is raised under the lock.
    if (sid.isEmpty()) {
        std::lock_guard lock(m_mutex);
        sid = QString::number(QRandomGenerator::global()->generate64() ^ ++m_sessions, 16);
        reply.headers.emplace_back("Set-Cookie", "CUISUNSID=" + sid.toStdString() + "; Path=/");
    }
    // Padded to four digits, so 42 is shown and compared as "0042".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
    {
        std::lock_guard lock(m_mutex);
        m_codes.insert(sid, code);
    }
    reply.body = captchaJpeg(code);
    reply.contentType = "image/jpeg";
    return reply;
}

Reply Service::login(const Request &r)
{
    const QString user = qParam(r, "username");
    const QString password = qParam(r, "password");
    // The code is checked before the account, so a wrong password also costs the captcha.
    if (!takeCode(session(r), qParam(r, "code")))
        return text(QStringLiteral("验证码错误，请重新输入。"));
    {
        std::lock_guard lock(m_mutex);
        if (!m_accounts.contains(user) || m_accounts.value(user) != password)
            return text(QStringLiteral("用户名或密码错误。"));
    }
    // Now() locks the mutex itself, which is why the account check above sits in its own scope.
    // The thirty days count from the service's clock, not the machine's.
    const QDateTime until = Now().addDays(30);
    return text(u"OK|" + until.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u"|" + user);
}

Reply Service::signUp(const Request &r)
{
    const QString user = qParam(r, "username").trimmed();
    const QString password = qParam(r, "password").trimmed();
    if (!takeCode(session(r), qParam(r, "code")))
        return text(QStringLiteral("验证码错误，请重新输入。"));
    if (user.size() < 3 || user.size() > 12 || password.isEmpty())
        return text(QStringLiteral("用户名或密码不符合要求。"));
    // Held from the check to the insert, so two sign-ups at once cannot both take one name. It is
    // taken only here because takeCode does its own locking.
    std::lock_guard lock(m_mutex);
    if (m_accounts.contains(user))
        return text(QStringLiteral("用户名已存在，请换一个。"));
    m_accounts.insert(user, password);
    return text(u"恭喜您，注册成功！用户名：" + user);
}

// The ver line is always sent; the other three appear only when their option is set.
Reply Service::checkVersion()
{
    QString body = QStringLiteral("'cuisun version check\r\nver::") + m_options.version + u"\r\n";
    if (!m_options.updateFile.isEmpty())
        body += u"updatefile::" + m_options.updateFile + u"\r\n";
    if (!m_options.saveFile.isEmpty())
        body += u"savefile::" + m_options.saveFile + u"\r\n";
    if (!m_options.msgbox.isEmpty())
        body += u"msgbox::" + m_options.msgbox + u"\r\n";
    Reply reply = text(body);
    // RFC 7231 date of the service's clock: its China wall time less eight hours.
    const QDateTime wall = Now();
    // The wall time is marked as UTC before the eight hours come off, so 09:00 becomes 01:00 GMT
    // whatever the machine's zone. The header thus follows a changed demo clock, and the C locale
    // keeps day and month names in English.
    const QDateTime utc = QDateTime(wall.date(), wall.time(), Qt::UTC).addSecs(-kChinaOffsetSecs);
    reply.headers.emplace_back(
        "Date", QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toStdString());
    return reply;
}

Reply Service::page(const QString &title, const QString &body)
{
    return html(u"<html><head><meta charset=\"utf-8\"><title>" + title + u"</title></head><body><p>" + body +
                u"</p></body></html>");
}

}  // namespace demo
