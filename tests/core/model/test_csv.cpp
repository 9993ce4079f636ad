/*
 * Checks the CSV writer and reader against each other and against fixed text. Table-driven slots
 * pair with a _data slot that fills their rows: field() covers the quoting of one cell,
 * spreadsheetText() whole documents, and parse() the reader on text the writer would not produce.
 * roundTrip() joins both ends, going from records to bytes with Csv::Document, then through a
 * UTF-8 decoder and back with Csv::Parse. The slots share no state, so they can run in any order.
 */
#include "core/model/csv.h"

#include <QtTest>

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "12345"
                               << "12345";
        QTest::newRow("chinese") << "组选/遗漏"
                                 << "组选/遗漏";
        QTest::newRow("empty") << ""
                               << "";
        // A comma, a quote, a line feed or a carriage return each forces quotes around the cell.
        // Blanks do not, and they must survive untrimmed.
        QTest::newRow("comma") << "1,2"
                               << "\"1,2\"";
        QTest::newRow("quote doubled") << "a\"b"
                                       << "\"a\"\"b\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        QTest::newRow("leading blank kept") << " 5"
                                            << " 5";
    }

    void field()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(Csv::Field(text), written);
    }

    // Whatever is written reads back field for field, through every awkward text.
    void roundTrip()
    {
        // The row of four empty cells comes out as bare commas, which keeps it apart from the
        // blank lines that Parse skips. The last row has to be quoted on writing: read back
        // unquoted, ="12" would lose its wrapper and return as 12.
        const QList<QStringList> records{
            {"期号", "开奖号", "组选/遗漏", ""},
            {"261213059", "01234", "组六", "a,b"},
            {"\"quoted\"", "line\r\nbreak", "", " x "},
            {"", "", "", ""},
            {"只有一列"},
            {"=\"12\"", "=\"ab\""},  // a cell that only looks like the text form
        };
        const QByteArray doc = Csv::Document(records);
        QVERIFY(doc.startsWith("\xEF\xBB\xBF"));
        QVERIFY(doc.endsWith("\r\n"));
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoder drops a leading byte order mark by default, so Parse gets the text without
        // it here; the "bom" row of parse_data covers text that still has one.
        const QString text = utf8(doc);
        QVERIFY(!utf8.hasError());
        const Csv::ParseResult r = Csv::Parse(text);
        QCOMPARE(r.badLine, 0);
        QCOMPARE(r.records, records);
        QCOMPARE(r.lines, (QList<int>{1, 2, 3, 5, 6, 7}));  // the quoted break takes a line
    }

    // Digits a spreadsheet would change are written in its text form, their whole
    // column with them; everything else as plain CSV. Each reads back as given.
    void spreadsheetText_data()
    {
        using Records = QList<QStringList>;
        QTest::addColumn<Records>("records");
        QTest::addColumn<QString>("written");
        // One leading zero is enough: 13325 is wrapped too because 03325 stands in its column,
        // while the id column stays plain.
        QTest::newRow("a draw with a leading zero takes its column")
            << Records{{"期号", "开奖号"}, {"261213059", "03325"}, {"261213058", "13325"}}
            << "期号,开奖号\r\n261213059,=\"03325\"\r\n261213058,=\"13325\"\r\n";
        QTest::newRow("draws without one stay numbers")
            << Records{{"开奖号"}, {"13325"}, {"99999"}} << "开奖号\r\n13325\r\n99999\r\n";
        QTest::newRow("ids of this century stay numbers")
            << Records{{"期号"}, {"261213059"}, {"20261213059"}} << "期号\r\n261213059\r\n20261213059\r\n";
        QTest::newRow("an id of 2009 takes its column")
            << Records{{"期号"}, {"261213059"}, {"091124001"}} << "期号\r\n=\"261213059\"\r\n=\"091124001\"\r\n";
        // Twelve digits tip the column over, and the eleven-digit id goes with it; alone, as in
        // the row for ids of this century, eleven digits stay a number.
        QTest::newRow("long ids that a spreadsheet would show as 2.03E+11")
            << Records{{"期号"}, {"20261213059"}, {"202612130591"}}
            << "期号\r\n=\"20261213059\"\r\n=\"202612130591\"\r\n";
        QTest::newRow("pairs and 012 forms") << Records{{"万千", "012路"}, {"03", "012"}, {"47", "120"}}
                                             << "万千,012路\r\n=\"03\",=\"012\"\r\n=\"47\",=\"120\"\r\n";
        // A single 0 has no digit after it to protect, so it does not count as a leading zero.
        QTest::newRow("counts and a lone zero untouched")
            << Records{{"注数", "遗漏"}, {"90", "0"}, {"100", "12"}} << "注数,遗漏\r\n90,0\r\n100,12\r\n";
        QTest::newRow("a digit header marks no column")
            << Records{{"00", "01"}, {"3", "12"}} << "=\"00\",=\"01\"\r\n3,12\r\n";
        // In a marked column only cells made up wholly of digits are wrapped; the empty cell, 组30
        // and -3 stay as they are. 03,47 starts with a zero but holds a comma, so it is merely
        // quoted and marks nothing.
        QTest::newRow("other cells of a marked column untouched")
            << Records{{"开奖号", "号码"}, {"03325", "12345 67890"}, {"", "03,47"}, {"组30", "0.9"}, {"-3", "中"}}
            << "开奖号,号码\r\n=\"03325\",12345 67890\r\n,\"03,47\"\r\n组30,0.9\r\n-3,中\r\n";
    }

    void spreadsheetText()
    {
        QFETCH(QList<QStringList>, records);
        QFETCH(QString, written);
        QCOMPARE(Csv::Text(records), written);
        // The wrapper must vanish on reading, or a saved and reloaded draw would no longer equal
        // the original.
        QCOMPARE(Csv::Parse(written).records, records);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<int>("badLine");
        QTest::newRow("lf only, no last break") << "a,b\nc,d" << QList<QStringList>{{"a", "b"}, {"c", "d"}} << 0;
        QTest::newRow("blank lines skipped") << "a\r\n\r\n\nb\r\n" << QList<QStringList>{{"a"}, {"b"}} << 0;
        QTest::newRow("empty fields") << ",,\r\n" << QList<QStringList>{{"", "", ""}} << 0;
        // The bad line is 2, where the quote opens, not 3, where the text runs out. Records
        // finished before it are still returned.
        QTest::newRow("open quote") << "a\r\n\"b,c\r\nd" << QList<QStringList>{{"a"}} << 2;
        QTest::newRow("bom") << QString(QChar(0xFEFF)) + "x,y" << QList<QStringList>{{"x", "y"}} << 0;
        // Only an unquoted cell that is exactly =" digits " is unwrapped. No digits, letters
        // inside or a trailing x leave it as it stands, and so does a quoted cell with the same
        // content.
        QTest::newRow("spreadsheet text form")
            << "=\"03325\",=\"0\",=\"\",=\"ab\",=\"03325\"x,\"=\"\"03325\"\"\""
            << QList<QStringList>{{"03325", "0", "=\"\"", "=\"ab\"", "=\"03325\"x", "=\"03325\""}} << 0;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, records);
        QFETCH(int, badLine);
        const Csv::ParseResult r = Csv::Parse(text);
        QCOMPARE(r.badLine, badLine);
        QCOMPARE(r.records, records);
    }
};

QTEST_APPLESS_MAIN(TestCsv)
#include "test_csv.moc"
