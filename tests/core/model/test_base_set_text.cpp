/*
 * Checks the functions that count, tidy, validate and complement a text of numbers, and the string
 * builder used for such texts. The functions do not agree on separators: a comma separates entries
 * for counting and complementing, but tidying leaves it and the strict check rejects it. The table
 * rows feed the slot of the same name, and the builder slots follow capacity and content through a
 * sequence of calls.
 */
#include "core/model/base_set_text.h"

#include <QtTest>

using namespace ModFunction;

class TestBaseSetText : public QObject
{
    Q_OBJECT

private slots:
    void count_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 5 << 0;
        QTest::newRow("only separators") << QStringLiteral(" ,|$\r\n ") << 5 << 0;
        QTest::newRow("two") << QStringLiteral("12345 67890") << 5 << 2;
        QTest::newRow("mixed separators") << QStringLiteral("12345,67890|11111") << 5 << 3;
        // A single entry of the wrong width turns the whole count into -1, which keeps it apart
        // from 0 for a text without entries.
        QTest::newRow("wrong width") << QStringLiteral("1234 56789") << 5 << -1;
        QTest::newRow("runs of spaces") << QStringLiteral("   12345     67890  ") << 5 << 2;
        QTest::newRow("line breaks") << QStringLiteral("12345\r\n67890\n11111\r22222") << 5 << 4;
        QTest::newRow("dollar") << QStringLiteral("12345$$67890") << 5 << 2;
        // Counting looks at width alone, so letters count here although IsWellFormedDaDi refuses
        // them.
        QTest::newRow("letters count") << QStringLiteral("hello") << 5 << 1;
        QTest::newRow("chinese by characters") << QStringLiteral("大小大小大 12345") << 5 << 2;
        // The emoji takes two UTF-16 units, so counting units would give 6 instead of 5. The
        // literal is split because a hex escape would otherwise swallow the digits 2345.
        QTest::newRow("astral character is one") << QString::fromUtf8("\xF0\x9F\x98\x80" "2345") << 5 << 1;
        // The tab stays inside the entry, making it 11 characters long.
        QTest::newRow("tab is not a separator") << QStringLiteral("12345\t67890") << 5 << -1;
        QTest::newRow("repeats count") << QStringLiteral("12 12 12") << 2 << 3;
        QTest::newRow("width 3") << QStringLiteral("123 456 78") << 3 << -1;
    }

    void count()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, count);
        QCOMPARE(GetZhuShu(text, static_cast<std::int16_t>(width)), count);
    }

    void tidy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tidied");
        QTest::newRow("mixed") << QStringLiteral("12345\r\n23456$34567||45678") << QStringLiteral("12345 23456 34567 45678");
        QTest::newRow("comma stays") << QStringLiteral("12345,23456") << QStringLiteral("12345,23456");
        QTest::newRow("symbols") << QStringLiteral("1&2*3%4^5") << QStringLiteral("1 2 3 4 5");
        QTest::newRow("trim and collapse") << QStringLiteral("   12    34  ") << QStringLiteral("12 34");
        // A carriage return and line feed become a space as a pair; either one alone is left in
        // place.
        QTest::newRow("lone breaks and tabs stay") << QStringLiteral("12\n34\t56\r78") << QStringLiteral("12\n34\t56\r78");
        // The leading pair and $ become spaces and are trimmed, and " |" shrinks to one space. The
        // first \r is alone and stays, while the \r\n after it becomes a space and is trimmed.
        // Trimming stops at the \r.
        QTest::newRow("separators at both ends") << QStringLiteral("\r\n$12345 |\r\r\n") << QStringLiteral("12345 \r");
        QTest::newRow("empty") << QString() << QString();
    }

    void tidy()
    {
        QFETCH(QString, text);
        QFETCH(QString, tidied);
        // Built from the raw characters to get a buffer of its own. A plain copy would share the
        // buffer with text and change along with it, hiding a write in place.
        const QString before(text.constData(), text.size());
        QCOMPARE(FormatDaDi(text), tidied);
        QCOMPARE(text, before);  // a text still in use is left as it was
        QCOMPARE(FormatDaDi(QString(text.constData(), text.size())), tidied);  // one not shared is tidied in place
        QCOMPARE(FormatDaDi(tidied), tidied);  // the second pass changes nothing
    }

    void tidiedCommaListIsCountedButNotWellFormed()
    {
        const QString t = FormatDaDi(QStringLiteral("12345,23456"));
        QCOMPARE(GetZhuShu(t, 5), 2);
        QVERIFY(!IsWellFormedDaDi(t, 5));
        QVERIFY(IsWellFormedDaDi(QStringLiteral("12345 23456"), 5));
        QVERIFY(IsWellFormedDaDi(QString(), 5));
        QVERIFY(!IsWellFormedDaDi(QStringLiteral("1234a"), 5));
    }

    void complement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("width 1") << QStringLiteral("0 2 4 6 8") << 1 << QStringLiteral("1 3 5 7 9");
        // x is no digit and 22 is too wide, so neither removes anything; 0, 9 and 5 do, with the
        // comma as separator.
        QTest::newRow("ignores malformed") << QStringLiteral("0 x 22 9,5") << 1 << QStringLiteral("1 2 3 4 6 7 8");
    }

    void complement()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(FanJi(text, width), expected);
    }

    // For each width the complement of nothing is the full set, 10 to the power w, and the
    // complement of the full set is empty.
    void complementOfEmptyAndFull()
    {
        for (int w = 1; w <= 5; ++w) {
            const QString all = FanJi(QString(), w);
            QCOMPARE(GetZhuShu(all, static_cast<std::int16_t>(w)), PowerOfTen(w));
            QVERIFY(!all.startsWith(u' ') && !all.endsWith(u' '));
            QCOMPARE(FanJi(all, w), QString());
            // Complementing twice returns the original text because these entries are already
            // ascending and without repeats.
            QCOMPARE(FanJi(FanJi(QStringLiteral("00719 31415"), 5), 5), QStringLiteral("00719 31415"));
        }
        const QString twoDigit = FanJi(QStringLiteral("01"), 2);
        // 99 entries of two digits with 98 spaces between them: 99 * 3 - 1 = 296 characters.
        QCOMPARE(twoDigit.size(), 99 * 3 - 1);
        QVERIFY(twoDigit.startsWith(QStringLiteral("00 02 03")));
        QCOMPARE(FanJi(QString(), 5).left(11), QStringLiteral("00000 00001"));
        // Widths outside 1 to 5 give an empty text.
        QCOMPARE(FanJi(QStringLiteral("1"), 0), QString());
        QCOMPARE(FanJi(QStringLiteral("1"), 6), QString());
    }

    void builderGrowth()
    {
        StringBulider sb;
        QCOMPARE(sb.capacityBytes(), 0);
        QCOMPARE(sb.ToString(), QString());
        sb.Append(QString());
        QCOMPARE(sb.capacityBytes(), 0);  // an empty append changes nothing
        sb.Append(QStringLiteral("abc"));
        QCOMPARE(sb.capacityBytes(), (3 + 128) * 2);  // needed length plus 128 characters
        QCOMPARE(sb.usedBytes(), 6);
        sb.Append(QString(128, u'x'));             // need 262 bytes == capacity: grows
        // Growth starts from the length now needed, not from the old capacity: 131 + 128 = 259
        // characters, or 518 bytes.
        QCOMPARE(sb.capacityBytes(), (131 + 128) * 2);
        sb.Capacity(10);                           // never shrinks
        QCOMPARE(sb.capacityBytes(), (131 + 128) * 2);
        sb.Capacity(0);
        sb.Capacity(-5);
        QCOMPARE(sb.capacityBytes(), (131 + 128) * 2);
        // Capacity takes characters while capacityBytes reports bytes, two for each character.
        sb.Capacity(1000);                         // keeps the content
        QCOMPARE(sb.capacityBytes(), 2000);
        QCOMPARE(sb.ToString(), QStringLiteral("abc") + QString(128, u'x'));
        sb.Append(QStringLiteral("大底"));
        QVERIFY(sb.ToString().endsWith(QStringLiteral("x大底")));
    }

    void builderReserveFirst()
    {
        StringBulider sb;
        // An explicit reservation gets exactly what was asked, without the 128 spare characters
        // that Append adds.
        sb.Capacity(4);
        QCOMPARE(sb.capacityBytes(), 8);
        QCOMPARE(sb.ToString(), QString());
        // The number is padded to five digits and preceded by a space, even in an empty builder.
        // These six characters exceed the four reserved, so the builder has to grow here.
        AppendNumber(sb, 719, 5);
        QCOMPARE(sb.ToString(), QStringLiteral(" 00719"));
    }
};

QTEST_APPLESS_MAIN(TestBaseSetText)
#include "test_base_set_text.moc"
