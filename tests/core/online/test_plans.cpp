// Plan requests and replies, the play-type tables, the refresh delay, the account's
// rules and the extraction rule.

#include "core/online/account.h"
#include "core/online/auto_extract.h"
#include "core/online/plans.h"
#include "core/online/web_text.h"

#include <QtTest>

using Plans::Mode;

// The checks work on strings and plain values, with no network: URLs are compared whole, and
// replies are passed in as literals. A slot named with _data fills the rows for the slot of the
// same name without it, and QFETCH finds the columns by their names, so a column must be renamed
// in both.
class TestPlans : public QObject
{
    Q_OBJECT

    static ServiceAddresses addresses()
    {
        // Three different hosts make a request built on the wrong base address show up in the
        // comparison: plan 1 and hanoi use main, plan 2 uses plan2, and the minute lists use draw.
        ServiceAddresses a;
        a.main = "http://m";
        a.plan2 = "http://p2";
        a.draw = "http://d";
        return a;
    }

private slots:
    void listRequests_data()
    {
        // The URLs are built here while the rows are added, because the request functions take
        // different arguments; listRequests is left with a plain comparison of two strings.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const ServiceAddresses a = addresses();
        QTest::newRow("fixed 1") << Plans::JiHuaListRequest(a, 1, Mode::Fixed, 7)
                                 << "http://m/pc/getjihuaname.asp?jhclass=0&orders=0&page=&t=7";
        // Plan 2 has its pages at the root of its host, while plan 1 has them under /pc.
        QTest::newRow("fixed 2") << Plans::JiHuaListRequest(a, 2, Mode::Fixed, 7)
                                 << "http://p2/getjihuaname.asp?jhclass=0&orders=0&page=&t=7";
        QTest::newRow("ranked 1") << Plans::JiHuaListRequest(a, 1, Mode::Ranked, 7)
                                  << "http://m/pc/getjihuaname.asp?jhclass=0&orders=1&page=1000&t=7";
        // The ranked list asks for 1000 through pagesize on plan 2 but through page on plan 1, so
        // the two query strings can't be shared.
        QTest::newRow("ranked 2") << Plans::JiHuaListRequest(a, 2, Mode::Ranked, 7)
                                  << "http://p2/getjihuaname.asp?jhclass=0&orders=1&pagesize=1000&t=7";
        QTest::newRow("play type 1, no & before t=")
            << Plans::WanFaListRequest(a, 1, "一星_个_大小_2期_10", 7)
            << "http://m/pc/getjihuaname.asp?jhclass=0&orders=3&page=1&wf="
               "%E4%B8%80%E6%98%9F_%E4%B8%AA_%E5%A4%A7%E5%B0%8F_2%E6%9C%9F_10t=7";
        // The plus has to become %2B, since a bare plus in a query is commonly read as a blank.
        QTest::newRow("play type 2, plus encoded")
            << Plans::WanFaListRequest(a, 2, "大底50+", 7)
            << "http://p2/getjihuaname.asp?jhclass=0&orders=3&page=1&wf=%E5%A4%A7%E5%BA%9550%2Bt=7";
        QTest::newRow("minute") << Plans::TxListRequest(a, 7) << "http://d/getjihuaname.asp?r=7";
        // Hanoi shares the main host with plan 1 and differs by the qorda folder.
        QTest::newRow("hanoi") << Plans::HnListRequest(a, 7)
                               << "http://m/pc/qorda/getjihuaname.asp?jhclass=0&orders=0&page=&t=7";
    }
    void listRequests()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(url, expected);
    }

    // Kind and mode are stored as ints and cast to LotteryKind and Mode in contentRequests, so
    // these rows depend on the numeric values of the enumerators. Mode 0 is fixed, 1 ranked and 2
    // the play type; kind 0 is cq, 1 minute and 2 hanoi.
    void contentRequests_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("plan");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        // "abc" digests to 900150983cd24fb0d6963f7d28e17f72; the validity's blank and
        // colons and the name's "&" are encoded; the name is cut at "[".
        const QString f = "username=u%26v&password=9098b617171e5464c43a69093fed6963&daoqitime=2027-01-01%2010%3A00%3A00";
        // This is the UTF-8 percent encoding of the plan name up to its bracket; the win rate in
        // the brackets must not reach the URL.
        const QString n = "%E5%90%8E%E4%B8%89a%26b";
        // CuisunClass follows the mode and is one higher than its number here: fixed sends 1,
        // ranked 2 and the play type 3.
        QTest::newRow("cq 1 fixed") << 0 << 1 << 0 << "http://m/pc/GetContent.asp?" + f + "&tt=pc&CuisunClass=1&jhname=" + n + "&t=9";
        QTest::newRow("cq 2 fixed") << 0 << 2 << 0 << "http://p2/GetContent.asp?" + f + "&tt=pc&CuisunClass=1&jhname=" + n + "&t=9";
        QTest::newRow("cq 1 ranked") << 0 << 1 << 1 << "http://m/pc/GetContent.asp?" + f + "&tt=pc&CuisunClass=2&jhname=" + n + "&t=9";
        QTest::newRow("cq 2 ranked") << 0 << 2 << 1 << "http://p2/GetContent.asp?" + f + "&tt=pc&CuisunClass=2&jhname=" + n + "&t=9";
        // Only the play type rows carry wf. Its "#" must go out as %23, because a bare one would
        // start the fragment and the rest of the query would not be sent.
        QTest::newRow("cq 1 play type, second ?")
            << 0 << 1 << 2 << "http://m/pc/getcontent.asp?tt=pc&" + f + "&CuisunClass=3&jhname=" + n + "&wf=W%23?tt=pc&t=9";
        QTest::newRow("cq 2 play type")
            << 0 << 2 << 2 << "http://p2/getcontent.asp?tt=pc&" + f + "&CuisunClass=3&jhname=" + n + "&wf=W%23?tt=pc&t=9";
        QTest::newRow("minute") << 1 << 1 << 0 << "http://d/GetContent.asp?" + f + "&tt=pc&CuisunClass=1&jhname=" + n + "&t=9";
        QTest::newRow("hanoi") << 2 << 1 << 0 << "http://m/pc/qorda/GetContent.asp?" + f + "&tt=pc&CuisunClass=1&jhname=" + n + "&t=9";
    }
    void contentRequests()
    {
        QFETCH(int, kind);
        QFETCH(int, plan);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        // The "&" in the user name is there to prove the encoding: left bare, it would end the
        // username parameter after "u".
        const Plans::Account account{"u&v", "abc", "2027-01-01 10:00:00"};
        // The same plan name, play type and time stamp go in for each row, so the rows differ by
        // kind, plan and mode alone. "W#" is passed in the fixed and ranked modes too, and must
        // leave no trace in their URLs.
        QCOMPARE(Plans::ContentRequest(addresses(), LotteryKind(kind), plan, Mode(mode), account, "后三a&b[胜率60%]", "W#", 9),
                 expected);
    }

    void encodeQueryComponent_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        // The percent sign is itself encoded, so "%e" turns into "%25e" and can't be taken for the
        // start of an escape. A blank becomes %20, not a plus.
        QTest::newRow("reserved") << "a&b#c+d%e=f g?" << "a%26b%23c%2Bd%25e%3Df%20g%3F";
        QTest::newRow("unreserved kept") << "Az09-._~" << "Az09-._~";
        QTest::newRow("chinese utf-8 upper hex") << "密码" << "%E5%AF%86%E7%A0%81";
    }
    void encodeQueryComponent()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(WebText::EncodeQueryComponent(value), encoded);
    }

    // The kind column is cast to Plans::ListKind in listNames: 0 is fixed or ranked, 1 play type,
    // 2 minute and 3 hanoi. The kinds differ in where a name is cut and in whether the body is
    // taken out of the reply first.
    void listNames_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("names");
        // The body is split at the comma and the line break is dropped, leaving "a[1]|x" and
        // "b|2[3]". Cutting at "[" gives "a" and "b|2"; the bar stays part of the name for this
        // kind.
        QTest::newRow("fixed cuts at [ only") << "<html><body>a[1]|x,\r\nb|2[3]</body></html>" << 0
                                             << QStringList{"a", "b|2"};
        // Nearly the same items as above, but the bar ends the name as well, so the second one
        // shrinks from "b|2" to "b".
        QTest::newRow("play type cuts | then [") << "<body>a[1]|x,b|2[3]</body>" << 1 << QStringList{"a", "b"};
        // No body is taken out for the minute list, so the text before the first bar is kept with
        // its tag.
        QTest::newRow("minute keeps whole reply") << "p<body>a|1,b[2]" << 2 << QStringList{"p<body>a", "b"};
        // The line break falls inside the first name and is removed, not treated as a separator.
        QTest::newRow("hanoi") << "<body>河内\r\n1|9,河内2[x]</body>" << 3 << QStringList{"河内1", "河内2"};
        QTest::newRow("empty reply: no names") << "" << 0 << QStringList{};
        QTest::newRow("empty body: no names") << "<body></body>" << 1 << QStringList{};
        // U+FFFD is what a failed decode leaves behind. One such character rejects the whole list,
        // including the names that are intact.
        QTest::newRow("bytes that did not decode: no names")
            << QString("<body>a,b\uFFFD,c</body>") << 0 << QStringList{};
        QTest::newRow("control characters: no names") << QString("a|1,b\x01|2") << 2 << QStringList{};
        // A tab is exempt from the control character rule, and it stays in the name.
        QTest::newRow("tabs are text") << "<body>a\tb|1,c</body>" << 1 << QStringList{"a\tb", "c"};
    }
    void listNames()
    {
        QFETCH(QString, reply);
        QFETCH(int, kind);
        QFETCH(QStringList, names);
        QCOMPARE(Plans::ListNames(reply, Plans::ListKind(kind)), names);
    }

    // A row holds four names. Nine names need a third row, filled up with empty strings so that
    // each row has four cells; eight fill two rows exactly, and no names give no rows.
    void gridRows()
    {
        const QStringList nine{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        const QList<QStringList> rows = Plans::GridRows(nine);
        QCOMPARE(rows.size(), 3);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // braced list at its commas into further macro arguments.
        QCOMPARE(rows[2], (QStringList{"9", "", "", ""}));
        QCOMPARE(Plans::GridRows(nine.mid(0, 8)).size(), 2);
        QVERIFY(Plans::GridRows({}).isEmpty());
    }

    void hugeAndOddReplies()
    {
        // several MB: every name and the whole text come back, nothing is cut short
        const QStringList items(200000, QStringLiteral("后三计划[胜率60%]|1"));
        const QString list = "<body>" + items.join(u',') + "</body>";
        const QStringList names = Plans::ListNames(list, Plans::ListKind::PlayType);
        QCOMPARE(names.size(), 200000);
        QCOMPARE(names.last(), QStringLiteral("后三计划"));
        // 200000 names at four to a row.
        QCOMPARE(Plans::GridRows(names).size(), 50000);
        const QString body(3 * 1024 * 1024, u'号');
        // The one extra character is the newline that replaces <br>. The reply has no closing body
        // tag, so the text must run to the end of the reply.
        QCOMPARE(Plans::ContentText(true, 200, "<body>" + body + "<br>").size(), body.size() + 1);
        // truncated and malformed replies
        QCOMPARE(Plans::ListNames("<body>a[1]|2,b[", Plans::ListKind::FixedOrRanked), (QStringList{"a", "b"}));
        // Two commas separate three empty names, and these are kept; only an empty reply or body
        // gives an empty list.
        QCOMPARE(Plans::ListNames(",,", Plans::ListKind::PlayType), (QStringList{"", "", ""}));
        // With the closing tag ahead of the opening one there is no body to take, and the result
        // is empty instead of a wrong slice.
        QCOMPARE(Plans::ContentText(true, 200, "</body>x<body>"), QString());
    }

    // The name is cut at the first "[". Without a bracket it passes unchanged, and with the
    // bracket in front nothing is left to send.
    void nameToSend()
    {
        QCOMPARE(Plans::NameToSend("后三[胜率60%]"), QStringLiteral("后三"));
        QCOMPARE(Plans::NameToSend("无括号"), QStringLiteral("无括号"));
        QCOMPARE(Plans::NameToSend("[x"), QString());
    }

    void contentText_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");
        // Line breaks in the source are dropped before they can count as text: <br> gives one
        // newline and <p> gives two, so the "\r\n" adds nothing to the result.
        QTest::newRow("br and p") << true << 200 << "<html><body>一<br>二\r\n<p>三</body></html>" << "一\n二\n\n三";
        // 404 is the one failure with a message of its own; the rows for status 500 and for no
        // reply expect empty text.
        QTest::newRow("404 alone") << false << 404 << "" << "计划正在更新,请稍候重试...";
        QTest::newRow("another error status shows nothing") << false << 500 << "" << "";
        // Without body tags the whole reply is the text, and its line break is still removed,
        // which joins the two words.
        QTest::newRow("another status below 400 shows the text") << true << 203 << "Some\r\nText" << "SomeText";
        QTest::newRow("no reply") << false << 0 << "" << "";
        // Tags other than <br> and <p> are not interpreted or stripped, so the caller gets them as
        // literal characters.
        QTest::newRow("tags stay text") << true << 200 << "<body><b>x</b><script>y</script></body>"
                                        << "<b>x</b><script>y</script>";
    }
    void contentText()
    {
        QFETCH(bool, ok);
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QCOMPARE(Plans::ContentText(ok, status, reply), text);
    }

    // Unlike ContentText, this one turns only <br> into a newline and leaves <p> standing. A reply
    // without a body is returned whole.
    void wanFaContentText()
    {
        QCOMPARE(Plans::WanFaContentText("<body>一<br>二<p>三</body>"), QStringLiteral("一\n二<p>三"));
        QCOMPARE(Plans::WanFaContentText("Not Found"), QStringLiteral("Not Found"));
    }

    void playTypeTables()
    {
        const QStringList headings{"一星", "二星", "三星", "四星", "五星"};
        // Each tuple holds the plan, the number of entries per heading and their total. The total
        // repeats the sum of the counts, 16 + 27 + 23 + 1 + 4 = 71 for plan 1, so both must change
        // when an entry is added or removed.
        for (const auto &[plan, counts, total] : {std::tuple{1, QList<int>{16, 27, 23, 1, 4}, 71},
                                                  std::tuple{2, QList<int>{11, 19, 36, 14, 7}, 87}}) {
            const auto groups = Plans::PlayTypes(plan);
            QCOMPARE(groups.size(), 5);
            int sum = 0;
            for (int g = 0; g < 5; ++g) {
                QCOMPARE(groups[g].heading, headings[g]);
                QCOMPARE(groups[g].entries.size(), counts[g]);
                for (const QString &e : groups[g].entries) {
                    // An entry is five fields joined by four underscores, the first being the
                    // heading of its group. The entry is printed on failure, as the loop alone
                    // would not tell which one broke the form.
                    QVERIFY2(e.startsWith(headings[g] + "_") && e.count(u'_') == 4, qPrintable(e));
                    // Sections count from 0, so this is the fourth field: "2期" in "一星_个_大小_2期_10".
                    QVERIFY(e.section(u'_', 3, 3).endsWith(u'期'));
                }
                sum += int(groups[g].entries.size());
            }
            QCOMPARE(sum, total);
        }
        // The counts can't notice a changed order or text, so the first entry of one table and the
        // last of the other are pinned here.
        QCOMPARE(Plans::PlayTypes(1)[0].entries.first(), QStringLiteral("一星_个_大小_2期_10"));
        QCOMPARE(Plans::PlayTypes(2)[4].entries.last(), QStringLiteral("五星_五星_杀二码组合_1期_8"));
    }

    void refreshDelay()
    {
        Plans::RefreshDelay d;
        // The first tick already counts, so the label shows 29 seconds left of 30.
        auto s = d.Tick(LotteryKind::ChongQing);
        QCOMPARE(s.label, QStringLiteral("00:00:29"));
        QVERIFY(!s.fire);
        // Ticks 2 to 29 leave one second on the label; the 30th tick then fires.
        for (int i = 2; i < 30; ++i)
            s = d.Tick(LotteryKind::ChongQing);
        QCOMPARE(s.label, QStringLiteral("00:00:01"));
        s = d.Tick(LotteryKind::ChongQing);
        QVERIFY(s.fire);
        // Firing resets the counter. The next part relies on this, as it goes on with the same
        // object.
        QCOMPARE(d.Counter(), 0);
        // For TengXun the limit is 15 ticks: 14 pass without firing and the 15th fires.
        for (int i = 1; i < 15; ++i)
            QVERIFY(!d.Tick(LotteryKind::TengXun).fire);
        QVERIFY(d.Tick(LotteryKind::TengXun).fire);
    }

    // An empty message means the input is accepted. Only the first failing check is reported, so
    // the order of the checks matters: a blank user name wins over its wrong length, and a blank
    // password or repeat wins over the mismatch it also causes.
    void signUpChecks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank user") << "  " << "" << "" << "" << "请填写账号。";
        QTest::newRow("2 characters") << "ab" << "p" << "p" << "1" << "用户名必须在3-12个字符之内。";
        QTest::newRow("3 characters") << "abc" << "p" << "p" << "1" << "";
        QTest::newRow("12 characters") << "abcdefghijkl" << "p" << "p" << "1" << "";
        QTest::newRow("13 characters") << "abcdefghijklm" << "p" << "p" << "1" << "用户名必须在3-12个字符之内。";
        // The blank counts towards the length, so " ab" reaches the minimum of 3.
        QTest::newRow("length counts blanks") << " ab" << "p" << "p" << "1" << "";
        QTest::newRow("three chinese characters") << "翠隼号" << "p" << "p" << "1" << "";
        QTest::newRow("password blank") << "abc" << " " << "p" << "1" << "请埴写密码。";
        QTest::newRow("repeat blank") << "abc" << "p" << "" << "1" << "请重复填写密码。";
        QTest::newRow("code blank") << "abc" << "p" << "p" << " " << "请填写验证码。";
        // The passwords are compared as typed, without trimming, so a trailing blank is enough to
        // make them differ.
        QTest::newRow("trailing blank differs") << "abc" << "pw" << "pw " << "1" << "两次填写的密码不一致。";
    }
    void signUpChecks()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QCOMPARE(Account::SignUpCheck(user, password, repeated, code), message);
    }

    void accountRequestsAndReplies()
    {
        const ServiceAddresses a = addresses();
        // The blank inside the name is kept and sent as %20, and the signs in the password are
        // encoded so that they can't split the query.
        QCOMPARE(Account::LoginRequest(a, "张 三", "p&w=1#", "12", 5),
                 QStringLiteral("http://m/pc/login.asp?username=%E5%BC%A0%20%E4%B8%89&password=p%26w%3D1%23&code=12&r=5"));
        // Signing up trims the outer blanks of all three values before encoding them.
        QCOMPARE(Account::SignUpRequest(a, " abc ", " p+ ", " 1 ", 5),
                 QStringLiteral("http://m/pc/reguser_pc.asp?username=abc&password=p%2B&code=1&r=5"));
        QCOMPARE(Account::CaptchaRequest(a, 5), QStringLiteral("http://m/pc/code.asp?r=5"));
        // The reply is split at the bars. Other text around OK in the first field does no harm,
        // and the second field is the validity.
        const auto ok = Account::ParseLogin("xxOKxx|2027-03-04 05:06:07|u");
        QVERIFY(ok.ok);
        // The label leaves out the century and the seconds: 2027-03-04 05:06:07 becomes 27-03-04
        // 05:06.
        QCOMPARE(Account::ValidityLabel(ok.validity), QStringLiteral("有效时间：27-03-04 05:06"));
        QVERIFY(!Account::ParseLogin("用户名或密码错误。").ok);
        QVERIFY(!Account::ParseLogin("").ok);
        QCOMPARE(Account::ValidityLabel(""), QStringLiteral("用户信息：无"));
        QCOMPARE(Account::UserLabel(""), QStringLiteral("登录用户：未登录"));
        QCOMPARE(Account::UserLabel("demo"), QStringLiteral("登录用户：demo"));
        QVERIFY(Account::SignUpSucceeded("恭喜您，注册成功！"));
    }

    // The text is taken from after the last occurrence of the first anchor up to the next end
    // anchor, with each step shifting its own border. When ok is false, the result still holds
    // text.
    void extraction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("firstStep");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("endStep");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("result");
        // The end anchor occurs only before the last start anchor, so it doesn't count: the rest,
        // "222", is returned and ok is false.
        QTest::newRow("no end after the last first anchor") << "号码:111 止 号码:222" << "号码:" << 0 << " 止" << 0
                                                           << false << "222";
        QTest::newRow("second occurrence to next end") << "号码:111 止 号码:222 止" << "号码:" << 0 << " 止" << 0
                                                       << true << "222";
        // Step 1 moves the start past the "0" after the bracket, and step -1 moves the end back
        // before the "3", which leaves "1 02 0".
        QTest::newRow("steps") << "[01 02 03]" << "[" << 1 << "]" << -1 << true << "1 02 0";
        QTest::newRow("end missing: rest from start") << "号码:123" << "号码:" << 0 << "止" << 0 << false << "123";
        // A missing first anchor counts as position 0, but its length is still added: 0 + 2 is the
        // second character, "b".
        QTest::newRow("first missing counts from 0") << "abcdef" << "xy" << 0 << "e" << 0 << true << "bcd";
        // Counting from 1, the start is 1 + 1 - 5 = -3. That is refused, and the whole text comes
        // back, not the part before "c".
        QTest::newRow("start below 1") << "abc" << "a" << -5 << "c" << 0 << false << "abc";
        // The start is 3 + 1 + 3 = 7, beyond the three characters. This counts as an empty success
        // even though "z" is not in the text.
        QTest::newRow("start past the end") << "abc" << "c" << 3 << "z" << 1 << true << "";
    }
    void extraction()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(int, firstStep);
        QFETCH(QString, end);
        QFETCH(int, endStep);
        QFETCH(bool, ok);
        QFETCH(QString, result);
        // The rule is filled by position: each anchor is followed by its step.
        const auto r = AutoTiChu::Extract(text, {first, firstStep, end, endStep});
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.text, result);
    }

    void stepTexts()
    {
        // The 9 differs from the expected value, so the next check proves that ReadStep wrote to
        // v.
        int v = 9;
        QVERIFY(AutoTiChu::ReadStep("-3", &v));
        QCOMPARE(v, -3);
        QVERIFY(!AutoTiChu::ReadStep("1.5", &v));
        QVERIFY(!AutoTiChu::ReadStep("", &v));
        // This variant reports no failure; text that isn't a whole number counts as no shift.
        QCOMPARE(AutoTiChu::ReadStepOrZero("x"), 0);
    }
};

// This main creates a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"
