/*
 * Checks how server replies and HTML pages become draws. Separated text and table pages yield
 * lists of FeedItem, ToRecord turns one item into a KaiJiangRecord, and a day's award page yields
 * draws, pending entries and an error together. Further tests cover the checks on numbers and ids
 * and the refusal of pages too large or too deeply nested. Inputs are literals or pages built in
 * memory, so nothing is fetched.
 */
#include "core/draws/draw_replies.h"
#include "core/model/draw_numbers.h"

#include <QRegularExpression>
#include <QtTest>

using namespace DrawReplies;

// Lets this list type serve as a test column, since addColumn and QFETCH work through Qt's meta
// types. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(QList<FeedItem>)

namespace {

// Builds a day's page with indexes 1 to 59. The loop starts at 1, so the default 0 for either
// index means no gap and no placeholder.
QString makeAwardPage(const QDate &day, int missingIndex = 0, int placeholderIndex = 0)
{
    QString page = QStringLiteral("<html><body><div class=\"lottery-results\"><ul>\n");
    for (int i = 1; i <= 59; ++i) {
        if (i == missingIndex)
            continue;
        const QString id = day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        // The digits are five consecutive last digits starting from i: 1 gives "1 2 3 4 5", 12
        // gives "2 3 4 5 6" and 59 gives "9 0 1 2 3". Indexes ten apart therefore share a number,
        // which the edits in awardPage_data count on.
        const QString digits = i == placeholderIndex ? QStringLiteral("- - - - -")
                                                     : QStringLiteral("%1 %2 %3 %4 %5").arg(i % 10).arg((i + 1) % 10).arg(
                                                           (i + 2) % 10).arg((i + 3) % 10).arg((i + 4) % 10);
        // The digits appear both in the attribute and as text. Keep data-nums directly before
        // data-period, because awardPage_data searches for that sequence.
        page += u"<li><span data-nums=\"" + digits + u"\" data-period=\"" + id + u"\">" + digits + u"</span></li>\n";
    }
    return page + u"</ul></div></body></html>";
}

}  // namespace

class TestDrawReplies : public QObject
{
    Q_OBJECT

private slots:
    void syncReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QList<FeedItem>>("items");
        QTest::newRow("empty") << "" << QList<FeedItem>{};
        // Commas part the items and bars part the fields. Blanks and line ends around a field are
        // dropped, and the trailing comma adds no empty item.
        QTest::newRow("trimmed items and fields")
            << " 261214018 | 01234 | 2026-12-14 ,\r\n261214017|98765|2026-12-14,"
            << QList<FeedItem>{{"261214018", "01234", "2026-12-14"}, {"261214017", "98765", "2026-12-14"}};
        // Three items fail in turn: a letter in the number, no further fields, and an empty
        // number. Skipping them does not end the parse, so the last item is still read.
        QTest::newRow("non-numeric and numberless items skipped")
            << "261214018|12a45|2026-12-14,261214017,261214016||2026-12-14,261214015|55555|2026-12-14"
            << QList<FeedItem>{{"261214015", "55555", "2026-12-14"}};
    }
    void syncReply()
    {
        QFETCH(QString, reply);
        QFETCH(QList<FeedItem>, items);
        QCOMPARE(ParseSyncReply(reply), items);
    }

    void listReplyKeepsFiveDigitNumbers()
    {
        // A third field is ignored and does not end up as the date, which stays empty for this
        // kind of reply.
        QCOMPARE(ParseListReply("261214018|01234,261214017|9876x,x,,261214016|11111|extra"),
                 (QList<FeedItem>{{"261214018", "01234", {}}, {"261214016", "11111", {}}}));
        // blanks, CR and LF around a field are trimmed; other lengths are no draw
        QCOMPARE(ParseListReply("261214018| 01234\r\n,261214017|68,261214016|123456,261214015|, |12345"),
                 (QList<FeedItem>{{"261214018", "01234", {}}}));
    }

    // Each text is put to all three checks, so a row also shows that a draw number is not taken
    // for an id, nor one lottery's id for the other's.
    void drawNumbersAndIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("chongqingId");
        QTest::addColumn<bool>("hanoiId");
        QTest::newRow("five digits") << "01234" << true << false << false;
        QTest::newRow("padded") << " 01234\r\n" << true << false << false;
        QTest::newRow("four") << "0123" << false << false << false;
        QTest::newRow("six") << "012345" << false << false << false;
        QTest::newRow("inner blank") << "012 34" << false << false << false;
        // QChar::isDigit would accept this character, so the check has to be limited to 0 to 9.
        QTest::newRow("full-width digit") << "0123４" << false << false << false;
        QTest::newRow("chongqing id") << "261214018" << false << true << false;
        QTest::newRow("index 000") << "261214000" << false << false << false;
        QTest::newRow("no such day") << "261232001" << false << false << false;
        QTest::newRow("hanoi id") << "2612140288" << false << false << true;
        QTest::newRow("letters") << "26121401a" << false << false << false;
    }
    void drawNumbersAndIds()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(bool, chongqingId);
        QFETCH(bool, hanoiId);
        QCOMPARE(DrawNumbers::IsDrawNumber(text), number);
        // The second argument is the count of index digits after yyMMdd: 3 makes a nine-digit id,
        // 4 a ten-digit one.
        QCOMPARE(DrawNumbers::IsPeriodId(text, 3), chongqingId);
        QCOMPARE(DrawNumbers::IsPeriodId(text, 4), hanoiId);
    }

    // The tag count stands in for the tree a browser would build: what closes
    // implicitly or opens nothing must not add depth.
    void nestingEstimate_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("depth");
        QTest::newRow("flat") << "<html><body><p>a</p></body></html>" << 3;
        QTest::newRow("void and self-closed") << "<div><br><img src=x><span/><hr></div>" << 1;
        // TABLE, TR and TD make 3. A new TD or TR closes the one before it, and the TBODY a parser
        // would insert is not counted.
        QTest::newRow("implied ends") << "<table><tr><td>1<td>2<tr><td>3<td>4</table>" << 3;
        QTest::newRow("list items") << QString("<ul>" + QString("<li>x").repeated(500) + "</ul>") << 2;
        // Only the DIV counts. Tags within the comment or the script text add nothing, and neither
        // does the SCRIPT element itself.
        QTest::newRow("comments and scripts") << "<div><!-- <div><div> --><script>if (a<b) '<div>'</script></div>" << 1;
        QTest::newRow("quoted >") << "<div title=\"a>b\"><div>x</div></div>" << 2;
        QTest::newRow("unclosed divs") << QString("<div>").repeated(300) << 300;
        // The first </div> also closes the open B and I, so the second DIV starts again at depth 1
        // and the peak stays 3. If that end tag were ignored, the second DIV would reach 4.
        QTest::newRow("end tag closes back") << "<div><b><i>x</div><div>y</div>" << 3;
    }
    void nestingEstimate()
    {
        QFETCH(QString, html);
        QFETCH(int, depth);
        QCOMPARE(EstimatedNesting(html, 1000), depth);
    }

    // Pages larger or deeper than a draw page are refused before the parser sees them.
    void oversizedAndDeepPagesAreRefused_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("refused");
        // One page holds both the trend table and the Hanoi table, so both parsers can be tried on
        // the same input.
        const QString table = "<table id=\"chartsTable\"><tr><td>261214001</td><td>a</td><td>12345</td></tr></table>"
                              "<table><tbody id=\"pagedata\"><tr><td>1</td><td>202612140288</td><td>22222</td></tr>"
                              "</tbody></table>";
        QTest::newRow("plain") << table << false;
        // TABLE, TBODY, TR and TD of the second table add four levels, which puts the peak one
        // below kMaxPageDepth.
        QTest::newRow("deep but allowed") << QString("<div>").repeated(kMaxPageDepth - 5) + table << false;
        QTest::newRow("20 000 unclosed divs") << QString("<div>").repeated(20000) + table << true;
        QTest::newRow("100 000 unclosed divs") << QString("<div>").repeated(100000) + table << true;
        QTest::newRow("100 000 unclosed spans") << QString("<span>").repeated(100000) + table << true;
        // The nesting is shallow here, so length alone causes the refusal: the blanks fill
        // kMaxPageChars and the table goes beyond it.
        QTest::newRow("too large") << table + QString(kMaxPageChars, u' ') << true;
    }
    void oversizedAndDeepPagesAreRefused()
    {
        QFETCH(QString, page);
        QFETCH(bool, refused);
        // PageRefusal returns an empty string for an acceptable page. Both list parsers must agree
        // with it, giving items exactly when it does not refuse.
        QCOMPARE(!PageRefusal(page).isEmpty(), refused);
        QCOMPARE(ParseTrendPage(page).isEmpty(), refused);
        QCOMPARE(ParseHanoiPage(page).isEmpty(), refused);
        // This page holds no award entries, so an error is due whether or not the page is refused,
        // and either way it starts with the day.
        const DayPage day = ParseAwardPage(page, QDate(2026, 12, 14));
        QVERIFY(!day.error.isEmpty());
        QVERIFY(day.error.startsWith("2026-12-14"));
    }

    void trendPageUsesFirstBodyRows()
    {
        // No explicit TBODY: the parser inserts it, and it holds the header row too.
        const QString html = QStringLiteral(
            "<html><body><table id=\"chartsTable\">"
            "<tr><td>期号</td><td>x</td><td>开奖号</td></tr>"
            "<tr><td>261214001</td><td>a</td><td> 12345 </td></tr>"
            "<tr><td><b>261214002</b></td><td>b</td><td>54321</td></tr>"
            "<tr><td>short</td></tr>"
            "</table><table><tr><td>261214003</td><td>c</td><td>00000</td></tr></table></body></html>");
        // The first cell is the id and the third the number. Text inside <b> counts, the header
        // row and the one-cell row are skipped, and the second table is not read.
        QCOMPARE(ParseTrendPage(html), (QList<FeedItem>{{"261214001", "12345", {}}, {"261214002", "54321", {}}}));
        QCOMPARE(ParseTrendPage("<html><body>no table</body></html>"), QList<FeedItem>{});
    }

    void hanoiPageNewestFirst()
    {
        const QString html = QStringLiteral(
            "<table><thead><tr><td>序号</td><td>期号</td><td>号码</td></tr></thead>"
            "<tbody id=\"pagedata\">"
            "<tr><td>1</td><td>202612140287</td><td>11111</td></tr>"
            "<tr><td>2</td><td>202612140288</td><td>22222</td></tr>"
            "<tr><td>3</td><td>202612140289</td><td>3333</td></tr>"
            "<tr><td>4</td><td>2612140290</td><td>44444</td></tr>"
            "</tbody></table>");
        // Page ids carry the full year: 202612140288 becomes 2612140288 and also supplies the
        // date. Row 3 has a four-digit number and row 4 an id without the century, so both are
        // dropped.
        QCOMPARE(ParseHanoiPage(html), (QList<FeedItem>{{"2612140288", "22222", "2026-12-14"},
                                                        {"2612140287", "11111", "2026-12-14"}}));
    }

    void toRecord()
    {
        // A readable date in the item wins over the one in the id: 12-13 is kept although the id
        // says 12-14.
        const KaiJiangRecord a = ToRecord({"261214018", "01234", "2026-12-13"}, 3);
        QCOMPARE(a, (KaiJiangRecord{QDate(2026, 12, 13), "261214018", 18, "01234"}));
        // An unreadable date falls back to the id, so 261214 gives 2026-12-14, and the four index
        // digits 0288 give 288.
        const KaiJiangRecord b = ToRecord({"2612140288", "01234", "not a date"}, 4);
        QCOMPARE(b, (KaiJiangRecord{QDate(2026, 12, 14), "2612140288", 288, "01234"}));
    }

    void awardPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("today");
        QTest::addColumn<int>("draws");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("error");
        const QDate day(2026, 12, 1);
        const QString noDraw = "2026-12-01 的开奖页面没有开奖号。";
        QString allPlaceholders = makeAwardPage(day);
        // The pattern hits attribute and text alike but leaves the ids alone, because they contain
        // no blanks.
        allPlaceholders.replace(QRegularExpression("\\d \\d \\d \\d \\d"), "- - - - -");
        QString lengths = makeAwardPage(day);
        // Only the attribute changes; the text still shows five digits. The twelve pending entries
        // thus show that the attribute is what counts. Six indexes are cut to four digits, and the
        // next edit grows six others to six.
        lengths.replace("\"1 2 3 4 5\" data-period", "\"1 2 3 4\" data-period");
        lengths.replace("\"2 3 4 5 6\" data-period", "\"9 2 3 4 5 6\" data-period");
        QTest::newRow("full day") << makeAwardPage(day) << false << 59 << 0 << "";
        QTest::newRow("placeholder kept pending") << makeAwardPage(day, 0, 30) << false << 58 << 1 << "";
        // One absent id fails the whole day and drops the 58 draws that are there, whereas a
        // placeholder in the row above merely counts as pending.
        QTest::newRow("missing index fails") << makeAwardPage(day, 12) << false << 0 << 0 << "第261201012期的开奖号未找到。";
        QTest::newRow("not a result page") << "<html><body>404</body></html>" << false << 0 << 0 << noDraw;
        QTest::newRow("empty page") << "" << false << 0 << 0 << noDraw;
        // fromLatin1 maps each byte to one character, so the control bytes and stray brackets
        // reach the parser unchanged.
        QTest::newRow("garbage") << QString::fromLatin1(QByteArray("\x01\xff<<>>\x7f").repeated(500)) << false << 0 << 0 << noDraw;
        QTest::newRow("another day's page") << makeAwardPage(day.addDays(-1)) << false << 0 << 0 << "第261201001期的开奖号未找到。";
        // The same page is an error for an earlier day but not for today, when draws may still be
        // due. The 59 pending entries are reported in both cases.
        QTest::newRow("no draw yet, earlier day") << allPlaceholders << false << 0 << 59 << noDraw;
        QTest::newRow("no draw yet, today") << allPlaceholders << true << 0 << 59 << "";
        QTest::newRow("numbers of other lengths") << lengths << false << 47 << 12 << "";  // indexes 1, 11 ... 51 and 2, 12 ... 52
    }
    void awardPage()
    {
        QFETCH(QString, page);
        QFETCH(bool, today);
        QFETCH(int, draws);
        QFETCH(int, pending);
        QFETCH(QString, error);
        const DayPage p = ParseAwardPage(page, QDate(2026, 12, 1), today);
        QCOMPARE(p.error, error);
        QCOMPARE(p.draws.size(), draws);
        QCOMPARE(p.pending.size(), pending);
        // Only the full-day row has 59 draws, so first() is never called on an empty list.
        if (draws == 59)
            QCOMPARE(p.draws.first(), (KaiJiangRecord{QDate(2026, 12, 1), "261201001", 1, "12345"}));
    }
};

QTEST_APPLESS_MAIN(TestDrawReplies)
#include "test_draw_replies.moc"
