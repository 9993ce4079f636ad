/*
 * Checks CSV writing and reading: the quoting of single fields, a whole document written and read
 * back, and the parsing of hand-made texts. Parse reports the records, the line on which each
 * starts, and a bad line number that is 0 when the text is sound.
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
        QTest::newRow("comma") << "1,2"
                               << "\"1,2\"";
        QTest::newRow("quote doubled") << "a\"b"
                                       << "\"a\"\"b\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        // Blanks at the edge are data: they are neither trimmed nor a reason for quotes.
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
        // The records differ in length on purpose, and the one with four empty fields must not be
        // taken for a blank line.
        const QList<QStringList> records{
            {"期号", "开奖号", "组选/遗漏", ""},
            {"261213059", "01234", "组六", "a,b"},
            {"\"quoted\"", "line\r\nbreak", "", " x "},
            {"", "", "", ""},
            {"只有一列"},
        };
        const QByteArray doc = Csv::Document(records);
        QVERIFY(doc.startsWith("\xEF\xBB\xBF"));
        QVERIFY(doc.endsWith("\r\n"));
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoder drops the leading byte order mark, so Parse gets text without it; the "bom"
        // row covers a mark that is still there.
        const QString text = utf8(doc);
        QVERIFY(!utf8.hasError());
        const Csv::ParseResult r = Csv::Parse(text);
        QCOMPARE(r.badLine, 0);
        QCOMPARE(r.records, records);
        QCOMPARE(r.lines, (QList<int>{1, 2, 3, 5, 6}));  // the quoted break takes a line
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<int>("badLine");
        QTest::newRow("lf only, no last break") << "a,b\nc,d" << QList<QStringList>{{"a", "b"}, {"c", "d"}} << 0;
        QTest::newRow("blank lines skipped") << "a\r\n\r\n\nb\r\n" << QList<QStringList>{{"a"}, {"b"}} << 0;
        QTest::newRow("empty fields") << ",,\r\n" << QList<QStringList>{{"", "", ""}} << 0;
        QTest::newRow("open quote") << "a\r\n\"b,c\r\nd" << QList<QStringList>{{"a"}} << 2;
        QTest::newRow("bom") << QString(QChar(0xFEFF)) + "x,y" << QList<QStringList>{{"x", "y"}} << 0;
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
