/*
 * Checks the splicing of short numbers into longer ones. A mode fixes the box labels and the
 * result width; a box holds numbers for the positions its label names, a star marks a position it
 * leaves open, and the result is every number that agrees with all filled boxes. PingJieFanJi()
 * takes such a result and returns the numbers it lacks. Failures come back in the result with ok
 * false, so the tests look at ok before text and count.
 */
#include "core/model/base_set_text.h"
#include "core/tools/splice.h"

#include <QtTest>

using namespace ModPingJie;

namespace {

QString range(int from, int to, int width)
{
    QStringList out;
    for (int v = from; v <= to; ++v)
        out << QString::number(v).rightJustified(width, u'0');
    return out.join(u' ');
}

// The five-digit number's four-digit parts, in the box order of "四星转五星".
QStringList fourDigitParts(const QString &n)
{
    QStringList parts;
    // Deleting the last digit first follows the star, which moves from 个 to 万 across the five
    // boxes: 31415 gives 3141, 3145, 3115, 3415 and 1415.
    for (int skip = 4; skip >= 0; --skip)
        parts << QString(n).remove(skip, 1);
    return parts;
}

}  // namespace

class TestSplice : public QObject
{
    Q_OBJECT

private slots:
    void boxLabels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("labels");
        QTest::newRow("二星转三星") << 0 << "百十* 百*个 *十个";
        QTest::newRow("二星转四星") << 1 << "千百** 千*十* 千**个 *百十* *百*个 **十个";
        QTest::newRow("二星转五星") << 2
                                    << "万千*** 万*百** 万**十* 万***个 *千百** *千*十* *千**个 **百十* **百*个 ***十个";
        QTest::newRow("三星转四星") << 3 << "千百十* 千百*个 千*十个 *百十个";
        QTest::newRow("三星转五星") << 4
                                    << "万千百** 万千*十* 万千**个 万*百十* 万*百*个 万**十个 *千百十* *千百*个 *千*十个 "
                                       "**百十个";
        QTest::newRow("四星转五星") << 5 << "万千百十* 万千百*个 万千*十个 万*百十个 *千百十个";
    }
    void boxLabels()
    {
        QFETCH(int, mode);
        QFETCH(QString, labels);
        QCOMPARE(BoxLabels(mode).join(u' '), labels);
        // Caption and index must map back to each other, so no two modes may share a caption.
        QCOMPARE(ModeIndex(ModeCaption(mode)), mode);
    }

    void splice_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("result");

        // 百十 is fixed to 12 and 个 is free, which makes ten results. Boxes missing at the end of
        // the list count as empty.
        QTest::newRow("one box fixes two of three") << 0 << QStringList{"12"} << range(120, 129, 3);
        QTest::newRow("two boxes meet in one number") << 0 << QStringList{"12", "", "23"} << "123";
        // The first box wants 2 at 十 and the third wants 3, so no number fits. That is an empty
        // result with ok still true, not an error.
        QTest::newRow("boxes that disagree") << 0 << QStringList{"12", "", "33"} << "";
        QTest::newRow("four-digit parts give the number back") << 5 << fourDigitParts("31415") << "31415";
        QTest::newRow("leading zeros kept") << 5 << fourDigitParts("00009") << "00009";
        QTest::newRow("repeat counts once") << 0 << QStringList{"12 12 12", "", "23 23"} << "123";
        QTest::newRow("blank box is empty") << 0 << QStringList{"12", "  \n ", "23"} << "123";
        // 12 joins 24 because both have 2 at 十, and 13 joins 34 over the 3; the other pairings
        // disagree.
        QTest::newRow("line breaks and commas separate") << 0 << QStringList{"12\n13", "", "24,34"} << "124 134";
        QTest::newRow("surrounding blanks") << 0 << QStringList{"  12  13  ", "", "24"} << "124";
        // 千**个 holds 19, so 百 and 十 run from 00 to 99 between the two digits: 1009, 1019 and on to
        // 1999.
        QTest::newRow("free positions in the middle") << 1 << QStringList{"", "", "19"} << [] {
            QStringList out;
            for (int v = 0; v < 100; ++v)
                out << u'1' + QString::number(v).rightJustified(2, u'0') + u'9';
            return out.join(u' ');
        }();
        QTest::newRow("three-star to five-star") << 4 << QStringList{"123", "", "", "", "", "", "", "", "", "345"}
                                                 << "12345";
    }
    void splice()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, boxes);
        QFETCH(QString, result);
        const PingJieResult r = PingJie(mode, boxes);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.text, result);
        // A text of n items has n - 1 blanks. The empty text needs its own case, or it would count
        // as one item.
        QCOMPARE(r.count, result.isEmpty() ? 0 : static_cast<int>(result.count(u' ') + 1));
    }

    void spliceFillOrder()
    {
        // 万*百** with 37 and the fill 054 is 30754.
        const PingJieResult r = PingJie(2, {"", "37"});
        QVERIFY(r.ok);
        QCOMPARE(r.count, 1000);
        QVERIFY(r.text.contains(QStringLiteral("30754")));
        QVERIFY(!r.text.contains(QStringLiteral("37000")));
        // Free positions are filled in ascending order around the fixed digits: the fill 000 gives
        // 30700 and 001 gives 30701.
        QCOMPARE(r.text.left(11), QStringLiteral("30700 30701"));
    }

    void noBoxFilledGivesEveryNumber_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::newRow("three digits") << 0 << 1000;
        QTest::newRow("four digits") << 3 << 10000;
        QTest::newRow("five digits") << 2 << 100000;
    }
    void noBoxFilledGivesEveryNumber()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        // Blank boxes set no condition, so the count is 10 to the power of the result width, and
        // they do not add to filled.
        const PingJieResult r = PingJie(mode, {" ", ""});
        QVERIFY(r.ok);
        QCOMPARE(r.filled, 0);
        QCOMPARE(r.count, count);
        QCOMPARE(ModFunction::GetZhuShu(r.text, static_cast<std::int16_t>(kModes[mode].r)), count);
    }

    void allBoxesFull()
    {
        // Every two-digit number in all ten boxes: every five-digit number.
        const QString all = range(0, 99, 2);
        const PingJieResult r = PingJie(2, QStringList(10, all));
        QVERIFY(r.ok);
        QCOMPARE(r.filled, 10);
        QCOMPARE(r.count, 100000);
    }

    void badItems_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::newRow("letter") << 0 << QStringList{"12 1a"} << "“百十*”中的“1a”不是2位数字的号码。";
        QTest::newRow("too long") << 0 << QStringList{"", "", "12 123"} << "“*十个”中的“123”不是2位数字的号码。";
        // The required width is that of the box, four digits in this mode, not the five of the
        // result. The message names the box by its label.
        QTest::newRow("too short") << 5 << QStringList{"1234", "", "", "", "123"}
                                   << "“*千百十个”中的“123”不是4位数字的号码。";
        // Unicode counts these characters as digits too, so a check with QChar::isDigit() would
        // let them through; they must be refused.
        QTest::newRow("full-width digits") << 0 << QStringList{"１２"} << "“百十*”中的“１２”不是2位数字的号码。";
        QTest::newRow("tab is no separator") << 0 << QStringList{"12\t13"} << "“百十*”中的“12\t13”不是2位数字的号码。";
        QTest::newRow("long junk is cut") << 0 << QStringList{QString(5000, u'7')}
                                          << "“百十*”中的“77777777777777777777…”不是2位数字的号码。";
    }
    void badItems()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        const PingJieResult r = PingJie(mode, boxes);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        // A bad item leaves no partial result, even when other items were valid.
        QVERIFY(r.text.isEmpty());
    }

    void megabytesOfText()
    {
        // Several megabytes of repeats cost one pass and count once.
        QString big;
        for (int i = 0; i < 400000; ++i)
            big += QStringLiteral("12 34\n");
        const PingJieResult r = PingJie(2, {big, "", "", "", "", "", "", "", "", "56"});
        QVERIFY(r.ok);
        // 12 and 34 at 万千, ten free digits at 百 and 56 at 十个 make 2 * 10 * 1 = 20 numbers.
        QCOMPARE(r.count, 20);
        QVERIFY(r.text.startsWith(QStringLiteral("12056 12156")));
    }

    void fanJi_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("five digits, empty") << 2 << "" << 100000;
        // 100000 less the two listed numbers; the input need not be in ascending order.
        QTest::newRow("five digits, two") << 2 << "99999 00000" << 99998;
        QTest::newRow("three digits works on 000..999") << 0 << "123 000" << 998;
        QTest::newRow("four digits works on 0000..9999") << 3 << "\n0001\n" << 9999;
    }
    void fanJi()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(int, count);
        const PingJieResult once = PingJieFanJi(mode, text);
        QVERIFY(once.ok);
        QCOMPARE(once.count, count);
        QCOMPARE(ModFunction::GetZhuShu(once.text, static_cast<std::int16_t>(kModes[mode].r)), count);
        // Taking the complement twice returns the starting set, but sorted and without repeats, so
        // the expected text is brought into that form: "99999 00000" becomes "00000 99999".
        const PingJieResult twice = PingJieFanJi(mode, once.text);
        QVERIFY(twice.ok);
        QStringList items = text.simplified().split(u' ', Qt::SkipEmptyParts);
        items.sort();
        items.removeDuplicates();
        QCOMPARE(twice.text, items.join(u' '));
    }

    void fanJiWidths()
    {
        // Five-digit results are read by value: 123 is 00123.
        const PingJieResult shortItem = PingJieFanJi(2, QStringLiteral("12345 123 00123"));
        QVERIFY(shortItem.ok);
        // 123 and 00123 are the same number here, so two distinct values are taken from 100000.
        QCOMPARE(shortItem.count, 99998);
        QVERIFY(!shortItem.text.contains(QStringLiteral("00123")));
        QVERIFY(shortItem.text.startsWith(QStringLiteral("00000 00001")));
        const PingJieResult tooLong = PingJieFanJi(2, QStringLiteral("12345 123456"));
        QVERIFY(!tooLong.ok);
        QCOMPARE(tooLong.message, QStringLiteral("拼接结果中的“123456”不是5位数字的号码。"));
        QVERIFY(!PingJieFanJi(2, QStringLiteral("12a45")).ok);
        // Narrower results keep whole-width items.
        QVERIFY(!PingJieFanJi(0, QStringLiteral("12345")).ok);
        QVERIFY(!PingJieFanJi(0, QStringLiteral("12")).ok);
    }

    void unknownMode()
    {
        QVERIFY(!PingJie(6, {}).ok);
        QVERIFY(!PingJie(-1, {}).ok);
        QVERIFY(BoxLabels(6).isEmpty());
        // An unknown caption gives -1, which PingJie() refuses as a mode, as checked above.
        QCOMPARE(ModeIndex(QStringLiteral("五星转二星")), -1);
    }
};

QTEST_APPLESS_MAIN(TestSplice)
#include "test_splice.moc"
