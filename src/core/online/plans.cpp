/*
 * Builds the requests for plan lists and plan contents and turns the replies into names, grid rows
 * and display text. List replies go through ListNames and can then be laid out by GridRows; a
 * cell's text goes through NameToSend into ContentRequest, and the answer through ContentText or
 * WanFaContentText. The play types come from tables held here. RefreshDelay alone keeps state
 * between calls, so its ticks and resets must come from one countdown.
 */
#include "core/online/plans.h"

#include "core/online/web_text.h"

#include <QTime>

namespace Plans {

namespace {

QString enc(const QString &v)
{
    return WebText::EncodeQueryComponent(v);
}

QString removeLineBreaks(QString s)
{
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

QString cutAt(const QString &s, QChar c)
{
    const qsizetype i = s.indexOf(c);
    return i < 0 ? s : s.left(i);
}

// The plan-name list path of a Chongqing plan.
QString listPath(const ServiceAddresses &a, int plan)
{
    // Plan 2 has its own base address and no "/pc" folder; any other number is treated as plan 1.
    return plan == 2 ? QString(a.plan2 + u"/getjihuaname.asp") : QString(a.main + u"/pc/getjihuaname.asp");
}

}  // namespace

QStringList PlanEntries(LotteryKind kind)
{
    switch (kind) {
    case LotteryKind::ChongQing: return {QStringLiteral("翠隼排名计划一"), QStringLiteral("翠隼排名计划二")};
    case LotteryKind::TengXun: return {QStringLiteral("腾讯分分计划")};
    case LotteryKind::HaNei: return {QStringLiteral("河内5分彩")};
    }
    return {};
}

QString JiHuaListRequest(const ServiceAddresses &a, int plan, Mode mode, qint64 tick)
{
    const QString t = QString::number(tick);
    // The parameter that carries 1000 differs by plan: pagesize for plan 2, page for plan 1. Other
    // modes, PlayType included, fall through to the unranked list with an empty page.
    if (mode == Mode::Ranked)
        return listPath(a, plan) + (plan == 2 ? QStringLiteral("?jhclass=0&orders=1&pagesize=1000&t=")
                                              : QStringLiteral("?jhclass=0&orders=1&page=1000&t=")) + t;
    return listPath(a, plan) + u"?jhclass=0&orders=0&page=" + u"&t=" + t;
}

QString WanFaListRequest(const ServiceAddresses &a, int plan, const QString &wf, qint64 tick)
{
    // The service expects the play type run into "t=" with no "&" between.
    return listPath(a, plan) + u"?jhclass=0&orders=3&page=1&wf=" + enc(wf) + u"t=" + QString::number(tick);
}

// This list comes from the draw address and names its tick "r", where the other lists use "t".
QString TxListRequest(const ServiceAddresses &a, qint64 tick)
{
    return a.draw + u"/getjihuaname.asp?r=" + QString::number(tick);
}

QString HnListRequest(const ServiceAddresses &a, qint64 tick)
{
    return a.main + u"/pc/qorda/getjihuaname.asp?jhclass=0&orders=0&page=" + u"&t=" + QString::number(tick);
}

QString NameToSend(const QString &cellText)
{
    return cutAt(cellText, u'[');
}

QString ContentRequest(const ServiceAddresses &a, LotteryKind kind, int plan, Mode mode, const Account &account,
                       const QString &cellText, const QString &wf, qint64 tick)
{
    // Shared by every form below. The digest is plain hex and needs no encoding, unlike the user
    // name and validity. When logged out, the password field still carries the digest of an empty
    // text and is not blank.
    const QString fields = u"username=" + enc(account.user) + u"&password=" +
                           CMD5::GbkDigest(account.password) +
                           u"&daoqitime=" + enc(account.validity);
    // The cut must come before the encoding, which turns "[" into "%5B" and would hide it from the
    // cut.
    const QString name = enc(NameToSend(cellText));
    const QString t = QString::number(tick);
    // This kind and the next return before plan and mode are looked at, so those and wf have no
    // effect on them.
    if (kind == LotteryKind::TengXun)
        return a.draw + u"/GetContent.asp?" + fields + u"&tt=pc&CuisunClass=1&jhname=" + name + u"&t=" + t;
    if (kind == LotteryKind::HaNei)
        return a.main + u"/pc/qorda/GetContent.asp?" + fields + u"&tt=pc&CuisunClass=1&jhname=" + name + u"&t=" + t;
    // CuisunClass follows the mode: 3 here, 2 for ranked and 1 for fixed in the last return. The
    // play type is sent in this mode only.
    if (mode == Mode::PlayType)
        // A second "?" before "tt=pc": the service reads it that way.
        return (plan == 2 ? a.plan2 : QString(a.main + u"/pc")) + u"/getcontent.asp?tt=pc&" + fields +
               u"&CuisunClass=3&jhname=" + name + u"&wf=" + enc(wf) + u"?tt=pc&t=" + t;
    return (plan == 2 ? a.plan2 : QString(a.main + u"/pc")) + u"/GetContent.asp?" + fields +
           u"&tt=pc&CuisunClass=" + (mode == Mode::Ranked ? u"2" : u"1") + u"&jhname=" + name + u"&t=" + t;
}

QStringList ListNames(const QString &reply, ListKind kind)
{
    // The minute reply is used as it stands. For the others, line breaks are dropped so that a
    // name wrapped over two lines stays whole.
    const QString payload = kind == ListKind::Minute ? reply : removeLineBreaks(WebText::CutBody(reply));
    // Bytes that are no text (a broken or foreign reply) are no list either.
    if (payload.isEmpty() || !WebText::IsPlainText(payload))
        return {};
    QStringList names;
    // Empty parts are kept: "a,,b" gives three names, the middle one empty, and a trailing comma
    // adds an empty name at the end.
    for (const QString &item : payload.split(u',')) {
        if (kind == ListKind::FixedOrRanked) {
            names << cutAt(item, u'[');
        } else {
            // The two cuts together end the name at whichever mark comes first: "A[1|2]" becomes
            // "A[1" and then "A".
            QString name = cutAt(cutAt(item, u'|'), u'[');
            if (kind == ListKind::Hanoi)
                name = removeLineBreaks(name);
            names << name;
        }
    }
    return names;
}

// Five names give two rows, the second with one name and three empty cells; no names give no rows.
QList<QStringList> GridRows(const QStringList &names)
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < names.size(); i += 4) {
        QStringList row = names.mid(i, 4);
        while (row.size() < 4)
            row << QString();
        rows << row;
    }
    return rows;
}

QString ContentText(bool ok, int status, const QString &reply)
{
    // The service answers 404 while a plan is being written; other failures show nothing.
    if (status == 404)
        return QStringLiteral("计划正在更新,请稍候重试...");
    // Has to follow the 404 test: a 404 reply arrives with ok false and would otherwise return
    // empty here instead of the message.
    if (!ok)
        return {};
    // The reply's own line breaks go first, so those in the final text come from tags alone:
    // "a\r\n<br>b" is shown as "a\nb".
    const QString text = removeLineBreaks(reply);
    if (status == 200)
        return WebText::CutBody(text).replace(QStringLiteral("<br>"), QStringLiteral("\n"))
            .replace(QStringLiteral("<p>"), QStringLiteral("\n\n"));
    // A reply with another status that still counts as ok keeps its tags and its text outside the
    // body.
    return text;
}

// Turns "<br>" into a line break but leaves "<p>" in the text, unlike ContentText.
QString WanFaContentText(const QString &reply)
{
    return WebText::CutBody(removeLineBreaks(reply)).replace(QStringLiteral("<br>"), QStringLiteral("\n"));
}

namespace {

// One heading and its entries, joined by commas. The literals of a group merge into one string, so
// each line but the last must end with a comma inside the quotes; without it two entries run
// together as one.
struct GroupText
{
    const char16_t *heading;
    const char16_t *entries;
};

const GroupText kPlan1[] = {
    {u"一星", u"一星_个_大小_2期_10,一星_个_大小_3期_14,一星_个_单双_2期_10,一星_个_单双_3期_14,一星_个_4码_4期_10,"
              u"一星_个_5码_3期_14,一星_个_6码_2期_14,一星_个_7码_1期_4,一星_万_大小_2期_10,一星_万_大小_3期_14,"
              u"一星_万_单双_3期_14,一星_万_单双_2期_10,一星_万_5码_2期_10,一星_万_5码_3期_14,一星_万_6码_2期_4,"
              u"一星_万_7码_1期_4"},
    {u"二星", u"二星_前二_杀2码_2期_10,二星_前二_杀2码_3期_10,二星_前二_3胆码_3期_4,二星_前二_4胆码_2期_10,"
              u"二星_前二_4胆码_3期_10,二星_前二_大底50+_2期_10,二星_前二_大底50+_3期_10,二星_前二_复式8码_2期_10,"
              u"二星_前二_复式8码_3期_10,二星_前二_单式8x8_2期_10,二星_前二_单式8x8_3期_10,二星_后二_杀合尾_1期_8,"
              u"二星_后二_杀跨度_1期_8,二星_后二_杀2码_2期_10,二星_后二_杀3码_3期_10,二星_后二_杀3码_4期_10,"
              u"二星_后二_3胆码_3期_14,二星_后二_4胆码_2期_10,二星_后二_大底40+_4期_10,二星_后二_大底50+_2期_10,"
              u"二星_后二_大底50+_3期_10,二星_后二_单式7x7_3期_10,二星_后二_单式7x7_4期_10,二星_后二_复式7码_3期_10,"
              u"二星_后二_复式7码_4期_10,二星_后二_复式8码_2期_10,二星_后二_单式8x8_2期_10"},
    {u"三星", u"三星_后三_杀合尾_1期_8,三星_后三_杀跨度_1期_8,三星_后三_杀断组_1期_8,三星_后三_杀二码组合_1期_8,"
              u"三星_后三_杀2码_3期_10,三星_后三_2胆码_4期_14,三星_后三_3胆码_2期_14,三星_后三_大底400+_4期_10,"
              u"三星_后三_大底500+_2期_10,三星_后三_大底500+_3期_10,三星_后三_复式8码_2期_10,三星_后三_复式8码_3期_10,"
              u"三星_后三_单式8x8x8_2期_10,三星_后三_单式8x8x8_3期_10,三星_前三_杀2码_2期_10,三星_前三_杀2码_3期_10,"
              u"三星_前三_3胆码_2期_10,三星_前三_大底500+_2期_10,三星_前三_大底500+_3期_10,三星_前三_复式8码_2期_10,"
              u"三星_前三_复式8码_3期_10,三星_前三_单式8x8x8_2期_10,三星_前三_单式8x8x8_3期_10"},
    {u"四星", u"四星_后四_复式8码_4期_10"},
    {u"五星", u"五星_五星_五星1胆_2期_10,五星_五星_五星1胆_3期_10,五星_五星_五星1胆_4期_14,五星_五星_五星2胆_2期_4"},
};

const GroupText kPlan2[] = {
    {u"一星", u"一星_个_5码_2期_8,一星_个_大小_2期_10,一星_个_单双_2期_10,一星_个_边中_2期_10,一星_百_5码_2期_8,"
              u"一星_千_5码_2期_8,一星_十_5码_2期_8,一星_万_5码_2期_8,一星_万_大小_2期_10,一星_万_单双_2期_10,"
              u"一星_万_边中_2期_10"},
    {u"二星", u"二星_前二_4胆码_2期_10,二星_前二_杀合尾_1期_8,二星_前二_杀012路_1期_8,二星_前二_杀跨度_1期_8,"
              u"二星_前二_杀大小_1期_8,二星_前二_杀奇偶_1期_8,二星_前二_杀边中_1期_8,二星_前二_杀1码_1期_8,"
              u"二星_前二_杀2码_2期_10,二星_前二_大底50+_2期_10,二星_后二_杀1码_1期_8,二星_后二_杀2码_2期_10,"
              u"二星_后二_杀合尾_1期_8,二星_后二_杀012路_1期_8,二星_后二_杀跨度_1期_8,二星_后二_杀大小_1期_8,"
              u"二星_后二_杀奇偶_1期_8,二星_后二_杀边中_1期_8,二星_后二_大底50+_2期_10"},
    {u"三星", u"三星_前三_杀合尾_1期_8,三星_前三_杀012路_1期_8,三星_前三_杀跨度_1期_8,三星_前三_杀大小_1期_8,"
              u"三星_前三_杀奇偶_1期_8,三星_前三_杀边中_1期_8,三星_前三_杀断组_1期_8,三星_前三_杀二码组合_1期_8,"
              u"三星_中三_杀合尾_1期_8,三星_中三_杀012路_1期_8,三星_中三_杀跨度_1期_8,三星_中三_杀大小_1期_8,"
              u"三星_中三_杀奇偶_1期_8,三星_中三_杀边中_1期_8,三星_中三_杀断组_1期_8,三星_中三_杀二码组合_1期_8,"
              u"三星_后三_杀合尾_1期_8,三星_后三_杀012路_1期_8,三星_后三_杀跨度_1期_8,三星_后三_杀大小_1期_8,"
              u"三星_后三_杀奇偶_1期_8,三星_后三_杀边中_1期_8,三星_后三_杀断组_1期_8,三星_后三_杀二码组合_1期_8,"
              u"三星_后三_1胆码_4期_8,三星_后三_大底500+_2期_10,三星_后三_组选6码_4期_8,三星_后三_组选7码_2期_8,"
              u"三星_后三_组选7码_3期_8,三星_后三_组选8码_2期_8,三星_后三_组选9码_1期_8,三星_后三_组选单式50+_4期_8,"
              u"三星_后三_组选单式70+_2期_8,三星_后三_组选单式70+_3期_8,三星_后三_组选单式110+_2期_8,"
              u"三星_后三_组选单式150+_1期_8"},
    {u"四星", u"四星_前四_2胆码_2期_8,四星_前四_杀合尾_1期_8,四星_前四_杀跨度_1期_8,四星_前四_杀大小_1期_8,"
              u"四星_前四_杀奇偶_1期_8,四星_前四_杀边中_1期_8,四星_前四_杀二码组合_1期_8,四星_后四_2胆码_2期_8,"
              u"四星_后四_杀合尾_1期_8,四星_后四_杀跨度_1期_8,四星_后四_杀大小_1期_8,四星_后四_杀奇偶_1期_8,"
              u"四星_后四_杀边中_1期_8,四星_后四_杀二码组合_1期_8"},
    {u"五星", u"五星_五星_五星1胆_3期_8,五星_五星_五星2胆_2期_8,五星_五星_五星3胆_1期_8,五星_五星_五星4胆_1期_8,"
              u"五星_五星_杀合尾_1期_8,五星_五星_杀跨度_1期_8,五星_五星_杀二码组合_1期_8"},
};

}  // namespace

QList<PlayTypeGroup> PlayTypes(int plan)
{
    QList<PlayTypeGroup> groups;
    // Both tables must have the same number of rows. The conditional yields an array only when the
    // two types match; with different lengths both would decay to pointers, which a range-for
    // cannot walk, and this would not compile.
    for (const GroupText &g : plan == 2 ? kPlan2 : kPlan1)
        groups.append({QString::fromUtf16(g.heading), QString::fromUtf16(g.entries).split(u',')});
    return groups;
}

// With a limit of 30 the first call labels 00:00:29 and the 29th 00:00:01; the 30th fires with an
// empty label.
RefreshDelay::Step RefreshDelay::Tick(LotteryKind kind)
{
    Step step;
    ++m_counter;
    const int limit = Limit(kind);
    // The limit is read anew on each call while the count carries over. Changing from ChongQing to
    // another kind at count 20 therefore fires on the next tick, since 21 is not below 15, unless
    // Reset is called first.
    if (m_counter < limit) {
        step.label = QTime(0, 0).addSecs(limit - m_counter).toString(QStringLiteral("HH:mm:ss"));
        return step;
    }
    // Starting over here means that further ticks run a second countdown and fire again.
    m_counter = 0;
    step.fire = true;
    return step;
}

}  // namespace Plans
