/*
 * Checks the parsers that turn service replies into feed items, and the step from an item to a
 * draw record. Sync, list, trend and Hanoi replies give FeedItem lists, whose items have the form
 * ToRecord() takes; the award page instead yields the records of one day directly, together with
 * an error text. A reply without usable data gives an empty list.
 */
#include "data/draw_replies.h"

#include <QtTest>

using namespace DrawReplies;

Q_DECLARE_METATYPE(QList<FeedItem>)

namespace {

QString makeAwardPage(const QDate &day, int missingIndex = 0, int placeholderIndex = 0)
{
    QString page = QStringLiteral("<html><body><div class=\"lottery-results\"><ul>\n");
    for (int i = 1; i <= 59; ++i) {
        // Index 0 does not occur in this loop, so the default arguments give a complete page of 59
        // draws.
        if (i == missingIndex)
            continue;
        const QString id = day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        // Draw i has the digits i to i + 4, each modulo 10: draw 1 is 12345, the number
        // awardPage() expects first.
        const QString digits = i == placeholderIndex ? QStringLiteral("- - - - -")
                                                     : QStringLiteral("%1 %2 %3 %4 %5").arg(i % 10).arg((i + 1) % 10).arg(
                                                           (i + 2) % 10).arg((i + 3) % 10).arg((i + 4) % 10);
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
        QTest::newRow("trimmed items and fields")
            << " 261214018 | 01234 | 2026-12-14 ,\r\n261214017|98765|2026-12-14,"
            << QList<FeedItem>{{"261214018", "01234", "2026-12-14"}, {"261214017", "98765", "2026-12-14"}};
        // 12a45 is not a number, 261214017 has no further fields and 261214016 has an empty
        // number, so one of the four items remains.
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

    void listReplyTakesFieldsAsTheyCome()
    {
        // Faulty entries drop out without ending the parse. A third field is not taken as the
        // date, unlike in the sync reply.
        QCOMPARE(ParseListReply("261214018|01234,261214017|9876x,x,,261214016|11111|extra"),
                 (QList<FeedItem>{{"261214018", "01234", {}}, {"261214016", "11111", {}}}));
        // blanks are not trimmed here: a padded number is not numeric
        QCOMPARE(ParseListReply("261214018| 01234"), QList<FeedItem>{});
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
        // The header row comes through as an item because this parser does not ask for numeric
        // fields. The one-cell row is dropped, the second table is ignored, and the number is read
        // from the third cell with its blanks trimmed.
        QCOMPARE(ParseTrendPage(html), (QList<FeedItem>{{"期号", "开奖号", {}},
                                                        {"261214001", "12345", {}},
                                                        {"261214002", "54321", {}}}));
        QCOMPARE(ParseTrendPage("<html><body>no table</body></html>"), QList<FeedItem>{});
    }

    void hanoiPageNewestFirst()
    {
        const QString html = QStringLiteral(
            "<table><thead><tr><td>序号</td><td>期号</td><td>号码</td></tr></thead>"
            "<tbody id=\"pagedata\">"
            "<tr><td>1</td><td>202612140287</td><td>11111</td></tr>"
            "<tr><td>2</td><td>202612140288</td><td>22222</td></tr>"
            "</tbody></table>");
        // The id loses its first two digits, 202612140288 becoming 2612140288, and the first eight
        // give the date. The page lists 0287 first, so the order is turned round.
        QCOMPARE(ParseHanoiPage(html), (QList<FeedItem>{{"2612140288", "22222", "2026-12-14"},
                                                        {"2612140287", "11111", "2026-12-14"}}));
    }

    void toRecord()
    {
        // The date of the item wins over the one in the id, 13 against 14 December; the last three
        // digits, 018, give 18.
        const KaiJiangRecord a = ToRecord({"261214018", "01234", "2026-12-13"}, 3);
        QCOMPARE(a, (KaiJiangRecord{QDate(2026, 12, 13), "261214018", 18, "01234"}));
        // With an unreadable date the first six digits of the id serve, 261214 being 14 December
        // 2026, and the last four give 288.
        const KaiJiangRecord b = ToRecord({"2612140288", "01234", "not a date"}, 4);
        QCOMPARE(b, (KaiJiangRecord{QDate(2026, 12, 14), "2612140288", 288, "01234"}));
    }

    void awardPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("isResult");
        QTest::addColumn<int>("draws");
        QTest::addColumn<bool>("failed");
        const QDate day(2026, 12, 1);
        QTest::newRow("full day") << makeAwardPage(day) << true << 59 << false;
        QTest::newRow("placeholder skipped") << makeAwardPage(day, 0, 30) << true << 58 << false;
        // Parsing stops at the gap: draws 1 to 11 are kept and an error is set. A placeholder, by
        // contrast, is just skipped.
        QTest::newRow("missing index fails") << makeAwardPage(day, 12) << true << 11 << true;
        // A page of another kind is reported through isResultPage, without an error text.
        QTest::newRow("not a result page") << QStringLiteral("<html><body>404</body></html>") << false << 0 << false;
    }
    void awardPage()
    {
        QFETCH(QString, page);
        QFETCH(bool, isResult);
        QFETCH(int, draws);
        QFETCH(bool, failed);
        const DayPage p = ParseAwardPage(page, QDate(2026, 12, 1));
        QCOMPARE(p.isResultPage, isResult);
        QCOMPARE(p.draws.size(), draws);
        QCOMPARE(!p.error.isEmpty(), failed);
        if (draws > 0)
            QCOMPARE(p.draws.first(), (KaiJiangRecord{QDate(2026, 12, 1), "261201001", 1, "12345"}));
    }
};

QTEST_APPLESS_MAIN(TestDrawReplies)
#include "test_draw_replies.moc"
