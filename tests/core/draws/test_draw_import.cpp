/*
 * Feeds whole files as bytes to Read and checks the three things it returns: the draws kept, the
 * bad rows with their line numbers, and an error that concerns the file as a whole. A table of
 * small files covers layouts, bad rows, repeats and refusals. Generated files of many thousand
 * rows then cover progress, cancelling and line counting. The two helpers flatten draws and bad
 * rows to strings, so a failed comparison shows readable text and the order is checked as well.
 */
#include "core/draws/draw_import.h"

#include <QtTest>

using namespace DrawImport;

namespace {

// Each draw becomes "period=number", for example 261213001=12345.
QStringList ids(const QList<KaiJiangRecord> &draws)
{
    QStringList out;
    for (const KaiJiangRecord &d : draws)
        out << d.qiHao + u'=' + d.kaiJiangHao;
    return out;
}

// Joins the line number to the reason, so a right reason on a wrong line also fails.
QStringList reasons(const QList<BadRow> &bad)
{
    QStringList out;
    for (const BadRow &b : bad)
        out << QString::number(b.line) + u':' + b.reason;
    return out;
}

}  // namespace

class TestDrawImport : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("draws");
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<QString>("error");
        // A byte order mark, CR LF line ends and two extra columns must not disturb the read,
        // because the header says which columns count.
        QTest::newRow("program's csv export")
            << QByteArray("\xEF\xBB\xBF序号,期号,开奖号,统计号\r\n1,261213059,01234,234\r\n2,261213058,98765,765\r\n")
            << QStringList{"261213059=01234", "261213058=98765"} << QStringList{} << QString();
        // The date column may use either separator or be empty; the period already holds the date.
        QTest::newRow("with dates in several forms")
            << QByteArray(
                   "日期,期号,开奖号\n2026-12-13,261213001,11111\n2026/12/13,261213002,22222\n,261213003,33333\n")
            << QStringList{"261213001=11111", "261213002=22222", "261213003=33333"} << QStringList{} << QString();
        // Without a header, a period and a number separated by any run of blanks are enough. Blank
        // lines and blanks around a row are passed over.
        QTest::newRow("text without header, blanks and tabs")
            << QByteArray("261213001   12345\n\n  261213002 54321  \n")
            << QStringList{"261213001=12345", "261213002=54321"} << QStringList{} << QString();
        QTest::newRow("tab separated with date") << QByteArray("2026-12-13\t261213001\t12345\n")
                                                 << QStringList{"261213001=12345"} << QStringList{} << QString();
        // Century and dashes are dropped, so 2026-12-13-001 and 20261213-002 become 261213001 and
        // 261213002.
        QTest::newRow("long forms of one draw each")
            << QByteArray(
                   "期号,开奖号\n2026-12-13-001,11111\n20261213-002,22222\n20261213003,33333\n261213-004,44444\n")
            << QStringList{"261213001=11111", "261213002=22222", "261213003=33333", "261213004=44444"} << QStringList{}
            << QString();
        QTest::newRow("bad rows listed, good rows kept")
            << QByteArray("期号,开奖号,日期\n"
                          "26121305,12345,\n"             // 期号 too short
                          "261299001,12345,\n"            // no such day
                          "261213060,12345,\n"            // Chongqing has 59 draws a day
                          "261213000,12345,\n"            // indexes start at 1
                          "261213001,1234,\n"             // four digits
                          "261213002,123456,\n"           // six digits
                          "261213003,12a45,\n"            // not digits
                          "261213004,12345,2026-12-14\n"  // date of another day
                          "261213005,12345,不是日期\n"
                          "2612130001,12345,\n"  // a Hanoi id
                          "26121300A,12345,\n"
                          ",12345,\n"
                          "2026-02-30-001,12345,\n"  // a long form of no day
                          "261213006,12345,2026-12-13\n")
            << QStringList{"261213006=12345"}
            << QStringList{"2:期号有 8 位数字，应为 9 位（yyMMdd加三位序号）",
                           "3:期号中的日期 261299 不存在",
                           "4:期号序号超过059",
                           "5:期号序号为000，应从001起",
                           "6:开奖号不是五位数字",
                           "7:开奖号不是五位数字",
                           "8:开奖号不是五位数字",
                           "9:日期与期号不符",
                           "10:日期不对",
                           "11:期号有 10 位数字，应为 9 位（yyMMdd加三位序号）",
                           "12:期号含有数字以外的字符",
                           "13:期号是空的",
                           "14:期号中的日期 260230 不存在"}
            << QString();
        // The same row twice is kept once and not reported. Two different numbers for one period
        // leave no way to choose, so both lines are reported and neither draw is kept.
        QTest::newRow("repeated row once, disputed id dropped")
            << QByteArray("261213001,11111\n261213001,11111\n261213002,22222\n261213002,22229\n")
            << QStringList{"261213001=11111"}
            << QStringList{"3:同一期号在文件中有两个开奖号", "4:同一期号在文件中有两个开奖号"} << QString();
        QTest::newRow("empty") << QByteArray() << QStringList{} << QStringList{}
                               << NoValidRowMessage() + "\n文件里没有数据行。";
        QTest::newRow("header only") << QByteArray("期号,开奖号\r\n") << QStringList{} << QStringList{}
                                     << NoValidRowMessage() + "\n文件里没有数据行。";
        // No valid row: the first five bad rows say why, the rest are counted.
        QTest::newRow("no valid row says why")
            << QByteArray("期号,开奖号\n261213060,12345\n261213001,1234\n" + QByteArray("x,1\n").repeated(5))
            << QStringList{}
            << QStringList{"2:期号序号超过059",        "3:开奖号不是五位数字",     "4:期号含有数字以外的字符",
                           "5:期号含有数字以外的字符", "6:期号含有数字以外的字符", "7:期号含有数字以外的字符",
                           "8:期号含有数字以外的字符"}
            << NoValidRowMessage() +
                   "\n第 2 行（261213060,12345）：期号序号超过059\n第 3 行（261213001,1234）：开奖号不是五位数字"
                   "\n第 4 行（x,1）：期号含有数字以外的字符\n第 5 行（x,1）：期号含有数字以外的字符"
                   "\n第 6 行（x,1）：期号含有数字以外的字符\n另有 2 行无效。";
        // A header that lacks a needed column fails the file as a whole, so the row below it is
        // neither a draw nor a bad row.
        QTest::newRow("header without number column")
            << QByteArray("期号,号码\n261213001,12345\n") << QStringList{} << QStringList{}
            << QStringLiteral("第一行有“期号”列，却没有“开奖号”列，未导入。");
        // The bytes end in a readable row, but the zero bytes before it mark the file as not text
        // and nothing is read from it.
        QTest::newRow("binary") << QByteArray("PK\x03\x04", 4) + QByteArray(2, '\0') + QByteArray(" 261213001,12345")
                                << QStringList{} << QStringList{} << NotTextMessage();
        // The error names the line on which the quote opens, not the end of the file.
        QTest::newRow("unterminated quote") << QByteArray("期号,开奖号\n\"261213001,12345\n") << QStringList{}
                                            << QStringList{} << QStringLiteral("第 2 行的引号没有结束，未导入。");
        // One byte past the limit, and otherwise plain text, so the size alone causes the refusal.
        QTest::newRow("over the limit") << QByteArray(kMaxFileBytes + 1, '1') << QStringList{} << QStringList{}
                                        << TooLargeMessage();
    }

    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, draws);
        QFETCH(QStringList, bad);
        QFETCH(QString, error);
        const FileRows rows = Read(bytes);
        QCOMPARE(rows.error, error);
        QCOMPARE(ids(rows.draws), draws);
        QCOMPARE(reasons(rows.bad), bad);
    }

    // Told as it goes, ending at the whole; a false answer stops the read.
    void readReportsProgress()
    {
        QByteArray bytes;
        // i % 59 + 1 stays within the valid indexes 1 to 59, so the 10000 rows hold 59 different
        // periods. The repeats agree on the number and merge into 59 draws.
        for (int i = 1; i <= 10000; ++i)
            bytes += "261213" + QByteArray::number(i % 59 + 1).rightJustified(3, '0') + ",12345\n";
        QList<qsizetype> seen;
        // The callback returns its own check of the total: any total other than 10000 stops the
        // read, and the count of draws below then fails. The total is in rows, not bytes.
        const FileRows all = Read(bytes, [&](qsizetype done, qsizetype total) {
            seen << done;
            return total == 10000;
        });
        QVERIFY(seen.size() >= 3);
        QCOMPARE(seen.last(), 10000);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(all.draws.size(), 59);
        // A stopped read returns nothing, not the part read so far.
        const FileRows stopped = Read(bytes, [](qsizetype, qsizetype) { return false; });
        QVERIFY(stopped.draws.isEmpty() && stopped.bad.isEmpty());
    }

    // A file of several hundred KB is read a piece at a time: the line numbers, the
    // quoted fields that hold a line end and the last line run on across pieces.
    void readsLargeFilesInPieces_data()
    {
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<bool>("quoted");  // every 7th 期号 quoted with a line end inside
        QTest::newRow("blanks") << QByteArray(" ") << QByteArray("\n") << false;
        QTest::newRow("commas, CR LF") << QByteArray(",") << QByteArray("\r\n") << false;
        QTest::newRow("tabs, lone CR") << QByteArray("\t") << QByteArray("\r") << false;
        QTest::newRow("quoted line ends") << QByteArray(",") << QByteArray("\n") << true;
    }
    void readsLargeFilesInPieces()
    {
        QFETCH(QByteArray, separator);
        QFETCH(QByteArray, lineEnd);
        QFETCH(bool, quoted);
        constexpr int kRows = 40000;
        QByteArray bytes;
        QStringList bad;
        int line = 1;
        for (int n = 0; n < kRows; ++n) {
            const QByteArray id = QDate(2001, 1, 1).addDays(n / 59).toString("yyMMdd").toLatin1() +
                                  QByteArray::number(n % 59 + 1).rightJustified(3, '0');
            const bool isBad = n % 997 == 0;
            if (isBad)
                bad << QString::number(line) + ":开奖号不是五位数字";
            const bool q = quoted && n % 7 == 0;
            bytes += (q ? '"' + id + lineEnd + '"' : id) + separator + (isBad ? "1234" : "12345");
            // A quoted period has a line end inside and takes up two lines, while a bad row is
            // reported by the line it starts on. After the loop this is the number of the line
            // that would come next.
            line += q ? 2 : 1;
            if (n + 1 < kRows)
                bytes += lineEnd;  // the last line has none
        }
        const FileRows rows = Read(bytes);
        QCOMPARE(rows.error, QString());
        QCOMPARE(rows.draws.size(), kRows - bad.size());
        QCOMPARE(reasons(rows.bad), bad);
        // The last row is not a bad one, as 39999 is no multiple of 997, so it must arrive
        // although no line end follows it.
        QCOMPARE(rows.draws.last().qiHao, QDate(2001, 1, 1).addDays((kRows - 1) / 59).toString("yyMMdd") +
                                              QString::number((kRows - 1) % 59 + 1).rightJustified(3, u'0'));
        // An open quote at the very end is found and placed.
        if (separator == ",") {
            // The added line end closes the last row, so the open quote stands on the line already
            // counted.
            const FileRows open = Read(bytes + lineEnd + "\"261213001,12345" + lineEnd);
            QCOMPARE(open.error, QStringLiteral("第 %1 行的引号没有结束，未导入。").arg(line));
        }
    }

    void readFillsTheRecord()
    {
        const FileRows rows = Read("期号,开奖号\n261213047,00345\n");
        QCOMPARE(rows.draws.size(), 1);
        // The date and the index 47 are taken from the period itself, and the number stays text,
        // so 00345 keeps its leading zeros.
        QCOMPARE(rows.draws[0], (KaiJiangRecord{QDate(2026, 12, 13), "261213047", 47, "00345"}));
    }

    // A spreadsheet saved on a Chinese Windows writes GBK.
    void readsGbk()
    {
        // "期号,开奖号" in GBK
        const QByteArray bytes = QByteArray::fromHex("c6dabac52cbfaabdb1bac5") + "\r\n261213001,12345\r\n";
        // The header starts with C6 DA, which is not valid UTF-8, so its column names can be
        // recognised only after decoding as GBK.
        const FileRows rows = Read(bytes);
        QCOMPARE(rows.error, QString());
        QCOMPARE(ids(rows.draws), QStringList{"261213001=12345"});
    }
};

// No application object is created, so Read is exercised here as a plain function on bytes.
QTEST_APPLESS_MAIN(TestDrawImport)
#include "test_draw_import.moc"
