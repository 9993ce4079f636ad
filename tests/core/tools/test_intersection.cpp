/*
 * Checks a set operation on number lists: each box is a text of numbers, and the tolerance picks
 * those missing from a given count of boxes. ParseTolerance turns the typed digits into a mask,
 * which JiaoJi takes together with the boxes; ItemCount then confirms the count it reports.
 * Accepted input goes through run and refused input through refused, each with its own row table,
 * while largeSets builds its boxes in code. Results are compared as text, so the numbers must come
 * out ascending, padded to full width and separated by single blanks.
 */
#include "core/tools/intersection.h"

#include <QtTest>

using namespace ModJiaoJi;

// Lets the enum be stored in a QVariant, and so be a column in refused_data. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(ModJiaoJi::JiaoJiStatus)

namespace {

// "00" to "99" in ascending order, the full range for two digits.
QString all2()
{
    QStringList out;
    for (int v = 0; v < 100; ++v)
        out << QString::number(v).rightJustified(2, u'0');
    return out.join(u' ');
}

// The complement within the two-digit range. The entries of skip are compared as text, so they
// must be padded: "1" would not remove "01".
QString twoDigitsExcept(const QStringList &skip)
{
    QStringList out;
    for (int v = 0; v < 100; ++v) {
        const QString n = QString::number(v).rightJustified(2, u'0');
        if (!skip.contains(n))
            out << n;
    }
    return out.join(u' ');
}

}  // namespace

class TestIntersection : public QObject
{
    Q_OBJECT

private slots:
    void parseTolerance()
    {
        ToleranceMask m = 0;
        QVERIFY(ParseTolerance(QStringLiteral("08"), m));
        // Digit n sets bit n, so "08" gives 0x1 + 0x100 = 0x101.
        QCOMPARE(m, ToleranceMask(0x101));
        // Empty text is valid and clears the mask left by the call before; it means that no
        // tolerance is chosen.
        QVERIFY(ParseTolerance(QString(), m));
        QCOMPARE(m, ToleranceMask(0));
        // With at most eight boxes, 8 is the highest miss count. Separators are refused too, so
        // the digits must be typed without commas.
        QVERIFY(!ParseTolerance(QStringLiteral("9"), m));
        QVERIFY(!ParseTolerance(QStringLiteral("0,1"), m));
    }

    void itemCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks") << "   " << 0;
        QTest::newRow("three") << " 01 02 03 " << 3;
        // A run of blanks or a "\r\n" is one separator and adds no empty items.
        QTest::newRow("runs and line breaks") << "01  02\n03\r\n04" << 4;
    }
    void itemCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(ItemCount(text), count);
    }

    void run_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("result");

        QTest::newRow("plain intersection") << QStringList{"01 02 03", "03 02 09"} << "0" << "02 03";
        // 03 is missing from no box, 02 and 04 from one each, and 01 and 05 from two, so tolerance
        // 0 or 1 keeps the middle three.
        QTest::newRow("two of three") << QStringList{"01 02 03", "02 03 04", "03 04 05"} << "01" << "02 03 04";
        QTest::newRow("in neither") << QStringList{"01 02 03", "03 02 09"} << "2"
                                    << twoDigitsExcept({"01", "02", "03", "09"});
        QTest::newRow("all with 0 1 2") << QStringList{"01 02 03", "03 02 09"} << "012" << all2();
        // 07 stands twice in one box but is missing from the other. Counted twice, it would look
        // as if it were in both boxes and would wrongly appear here.
        QTest::newRow("repeat counts once, 0") << QStringList{"07 07 01", "01"} << "0" << "01";
        QTest::newRow("repeat counts once, 1") << QStringList{"07 07 01", "01"} << "1" << "07";
        QTest::newRow("order does not matter") << QStringList{"09 01", "01 09"} << "0" << "01 09";
        // "5" and "05" are the same number; the result uses the width of the first item.
        QTest::newRow("short item by value") << QStringList{"05 5 17", "17 5"} << "0" << "05 17";
        // The blank box is left out and not counted as a miss: 13 is missing from one of two sets,
        // and 12 from none.
        QTest::newRow("blank box not filled") << QStringList{"12", "  ", "12 13"} << "1" << "13";
        QTest::newRow("no tolerance on") << QStringList{"12", "12"} << "" << "";
        QTest::newRow("line breaks separate") << QStringList{"123\n456", "456\r\n789"} << "0" << "456";
        QTest::newRow("five digits") << QStringList{"00001 99999", "99999"} << "0" << "99999";
        // 00 is in seven boxes and 01 in one, so the other 98 numbers are missing from all eight.
        QTest::newRow("eight sets, missing from all")
            << QStringList{"00", "00", "00", "00", "00", "00", "00", "01"} << "8" << twoDigitsExcept({"00", "01"});
        // If the ninth box were read, 10 would be missing from it and the result would be empty.
        QTest::newRow("only eight boxes are read")
            << QStringList{"10", "10", "10", "10", "10", "10", "10", "10", "11"} << "0" << "10";
    }
    void run()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, tolerance);
        QFETCH(QString, result);
        ToleranceMask mask = 0;
        QVERIFY(ParseTolerance(tolerance, mask));
        const JiaoJiResult r = JiaoJi(boxes, mask);
        QCOMPARE(r.status, JiaoJiStatus::Ok);
        QCOMPARE(r.text, result);
        QCOMPARE(r.count, ItemCount(result));
    }

    // The rows also fix the order of the checks: differing widths are reported before a bad width.
    // The width of a box comes from its first item, and later items are checked against it one by
    // one.
    void refused_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<JiaoJiStatus>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString mixed = QStringLiteral("只能用相同位数的号码进行交集。");
        const QString few = QStringLiteral("交集容错最少需要2个大底。");
        QTest::newRow("widths differ") << QStringList{"12 34", "", "123"} << JiaoJiStatus::MixedWidths << "错误"
                                       << mixed;
        QTest::newRow("widths differ before a single box counts")
            << QStringList{"1", "12"} << JiaoJiStatus::MixedWidths << "错误" << mixed;
        QTest::newRow("no box") << QStringList{"", " ", "\n"} << JiaoJiStatus::TooFewSets << "提示" << few;
        QTest::newRow("one box") << QStringList{"", "12 34"} << JiaoJiStatus::TooFewSets << "提示" << few;
        QTest::newRow("one digit") << QStringList{"1 2", "3"} << JiaoJiStatus::BadWidth << "错误"
                                   << "只能对2到5位的号码进行交集。";
        QTest::newRow("six digits") << QStringList{"123456", "654321"} << JiaoJiStatus::BadWidth << "错误"
                                    << "只能对2到5位的号码进行交集。";
        // The first items agree on two digits, so the boxes pass the width comparison and the
        // longer second item is refused by itself. Boxes are numbered from 1 in the message.
        QTest::newRow("item longer than the first") << QStringList{"12", "34 345"} << JiaoJiStatus::BadItem
                                                    << "错误" << "大底2中的“345”不是2位以内的数字。";
        QTest::newRow("not a number") << QStringList{"12 ab", "34"} << JiaoJiStatus::BadItem << "错误"
                                      << "大底1中的“ab”不是2位以内的数字。";
        // The message shows only the start of an overlong item, followed by an ellipsis, so it
        // stays short.
        QTest::newRow("huge number") << QStringList{"12", "34 " + QString(40, u'9')} << JiaoJiStatus::BadItem
                                     << "错误" << "大底2中的“99999999999999999999…”不是2位以内的数字。";
        // "-1" is two characters long and passes as a width of 2, but the sign is not a digit.
        QTest::newRow("negative") << QStringList{"12", "-1"} << JiaoJiStatus::BadItem << "错误"
                                  << "大底2中的“-1”不是2位以内的数字。";
    }
    void refused()
    {
        QFETCH(QStringList, boxes);
        QFETCH(JiaoJiStatus, status);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Mask 1 is a valid tolerance, so a refusal can only come from the boxes.
        const JiaoJiResult r = JiaoJi(boxes, 1);
        QCOMPARE(r.status, status);
        QCOMPARE(r.title, title);
        QCOMPARE(r.message, message);
        QVERIFY(r.text.isEmpty());
    }

    void largeSets()
    {
        // Eight sets of 50 000 five-digit numbers: even numbers, and sets 2..8
        // shifted by one number each so every miss count from 0 to 2 occurs.
        QStringList boxes;
        // Boxes 0 to 5 hold the even numbers and boxes 6 and 7 the odd ones. An even number is
        // therefore missing from two boxes and an odd one from six.
        for (int b = 0; b < 8; ++b) {
            QStringList items;
            for (int v = 0; v < 100000; v += 2)
                items << QString::number((v + (b >= 6 ? 1 : 0)) % 100000).rightJustified(5, u'0');
            boxes << items.join(u' ');
        }
        // No number is in both groups, so none is missing from zero boxes. The status is still Ok,
        // as an empty result is no error.
        const JiaoJiResult r0 = JiaoJi(boxes, 0b001);
        QCOMPARE(r0.status, JiaoJiStatus::Ok);
        QCOMPARE(r0.count, 0);
        // Bit 2 selects the numbers missing from exactly two boxes, which are the 50000 even ones.
        const JiaoJiResult r2 = JiaoJi(boxes, 0b100);
        QCOMPARE(r2.count, 50000);
        QVERIFY(r2.text.startsWith(QStringLiteral("00000 00002")));
        // Bit 6 selects the odd numbers, which only the last two boxes hold.
        const JiaoJiResult r6 = JiaoJi(boxes, 0b1000000);
        QCOMPARE(r6.count, 50000);
        QVERIFY(r6.text.startsWith(QStringLiteral("00001 00003")));
    }
};

// This main creates no application object.
QTEST_APPLESS_MAIN(TestIntersection)
#include "test_intersection.moc"
