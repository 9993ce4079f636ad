/*
 * Checks the picker rules with fixed inputs and exact expected results. Where a slot has a twin
 * ending in _data, the twin lists rows and the slot runs once for each of them. The rules are free
 * functions that get everything as arguments, so the slots share no state and may run in any
 * order. Many expected totals rest on one idea: the 100000 five-digit numbers are divided among
 * the values of an attribute, so killing some values removes the sum of what each covers.
 */
#include "core/generation/kit/pickers_rules.h"

#include <QtTest>

using namespace PickerRules;

// addColumn<Attribute> and QFETCH carry the enum through Qt's meta-type system, which has to know
// the type. The macro must stand at global scope, which is why the name is written in full.
Q_DECLARE_METATYPE(PickerRules::Attribute)

class TestPickersRules : public QObject
{
    Q_OBJECT

private slots:
    // The counts follow from the symbols per place: 2^5 = 32 and 2^3 = 8 for two symbols, 3^5 =
    // 243 and 3^4 = 81 for 012路. Digit sums run from 0 to 9 * width, which gives 46 values for
    // width 5 and 28 for width 3.
    void allValues_data()
    {
        QTest::addColumn<Attribute>("attribute");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("firstThree");
        QTest::addColumn<QString>("last");
        // The last place changes fastest and 大 comes before 小, so the second value differs from
        // the first in its last character alone.
        QTest::newRow("大小 5") << Attribute::DaXiao << 5 << 32
                              << QStringList{"大大大大大", "大大大大小", "大大大小大"} << "小小小小小";
        QTest::newRow("奇偶 5") << Attribute::JiOu << 5 << 32
                              << QStringList{"奇奇奇奇奇", "奇奇奇奇偶", "奇奇奇偶奇"} << "偶偶偶偶偶";
        QTest::newRow("边中 5") << Attribute::BianZhong << 5 << 32
                              << QStringList{"边边边边边", "边边边边中", "边边边中边"} << "中中中中中";
        QTest::newRow("012路 5") << Attribute::Lu012 << 5 << 243 << QStringList{"00000", "00001", "00002"}
                               << "22222";
        QTest::newRow("012路 4") << Attribute::Lu012 << 4 << 81 << QStringList{"0000", "0001", "0002"} << "2222";
        QTest::newRow("和值 5") << Attribute::HeZhi << 5 << 46 << QStringList{"0", "1", "2"} << "45";
        QTest::newRow("和值 3") << Attribute::HeZhi << 3 << 28 << QStringList{"0", "1", "2"} << "27";
        QTest::newRow("大小 3") << Attribute::DaXiao << 3 << 8 << QStringList{"大大大", "大大小", "大小大"}
                              << "小小小";
    }
    void allValues()
    {
        QFETCH(Attribute, attribute);
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(QStringList, firstThree);
        QFETCH(QString, last);
        const QStringList v = AllValues(attribute, width);
        QCOMPARE(v.size(), count);
        QCOMPARE(v.mid(0, 3), firstThree);
        QCOMPARE(v.last(), last);
        // A set drops duplicates, so an equal size proves that the values are distinct.
        QCOMPARE(QSet<QString>(v.begin(), v.end()).size(), count);
        // every value is one a number can have
        if (attribute != Attribute::HeZhi)
            QVERIFY(v.contains(ValueOf(attribute, QString(width, QChar(u'7')))));
    }

    // In 12345 the digits 1 to 4 are 小 and 5 is 大. The remainders by 3 are 1, 2, 0, 1, 2. The sum
    // is plain decimal text with no padding, so 0009 gives "9".
    void valueOf_data()
    {
        QTest::addColumn<Attribute>("attribute");
        QTest::addColumn<QString>("haoMa");
        QTest::addColumn<QString>("value");
        QTest::newRow("大小") << Attribute::DaXiao << "12345" << "小小小小大";
        QTest::newRow("奇偶") << Attribute::JiOu << "12345" << "奇偶奇偶奇";
        QTest::newRow("012路") << Attribute::Lu012 << "12345" << "12012";
        QTest::newRow("和值") << Attribute::HeZhi << "99999" << "45";
        QTest::newRow("和值 four") << Attribute::HeZhi << "0009" << "9";
    }
    void valueOf()
    {
        QFETCH(Attribute, attribute);
        QFETCH(QString, haoMa);
        QFETCH(QString, value);
        QCOMPARE(ValueOf(attribute, haoMa), value);
    }

    // A gap is the number of entries between an entry and its next occurrence further down the
    // list. In the mixed row the second 15 has 0 and 45 before the next 15, so 2. A value that
    // does not recur gets the number of entries after it: 3 for the "0" at index 2.
    void gaps_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<int>>("gaps");
        QTest::newRow("empty") << QStringList{} << QList<int>{};
        QTest::newRow("one") << QStringList{"a"} << QList<int>{0};
        QTest::newRow("mixed") << QStringList{"15", "15", "0", "45", "15", "5"} << QList<int>{0, 2, 3, 2, 1, 0};
        QTest::newRow("none repeat") << QStringList{"a", "b", "c"} << QList<int>{2, 1, 0};
    }
    void gaps()
    {
        QFETCH(QStringList, values);
        QFETCH(QList<int>, gaps);
        QCOMPARE(Gaps(values), gaps);
    }

    // One result per asked value, in the order asked; the drawn "c" was not asked for and gets
    // none. currentGap counts the entries before the first occurrence: "a" stands behind one "b",
    // so 1, while "b" opens the list, so 0.
    void valueStats()
    {
        const auto s = ValueStats({"a", "b", "z"}, {"b", "a", "b", "c"});
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].count, 1);
        QCOMPARE(s[0].currentGap, 1);
        QCOMPARE(s[1].count, 2);
        QCOMPARE(s[1].currentGap, 0);
        QCOMPARE(s[2].count, 0);
        QCOMPARE(s[2].currentGap, 4);  // never drawn: the number of listed draws
    }

    // The cover is how many numbers of that width have that digit sum. Sum 4 in five places gives
    // C(8,4) = 70. Sum 10 gives C(14,4) = 1001 less the 5 cases where one place would hold 10, so
    // 996. Swapping each digit d for 9 - d turns sum 22 into 23, hence equal covers. A sum above
    // 45 is out of reach and covers 0.
    void covers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sum");
        QTest::addColumn<qint64>("cover");
        QTest::newRow("5/0") << 5 << 0 << qint64(1);
        QTest::newRow("5/4") << 5 << 4 << qint64(70);
        QTest::newRow("5/10") << 5 << 10 << qint64(996);
        QTest::newRow("5/21") << 5 << 21 << qint64(5875);
        QTest::newRow("5/22") << 5 << 22 << qint64(6000);
        QTest::newRow("5/23") << 5 << 23 << qint64(6000);
        QTest::newRow("5/45") << 5 << 45 << qint64(1);
        QTest::newRow("5/46") << 5 << 46 << qint64(0);
        QTest::newRow("4/18") << 4 << 18 << qint64(670);
        QTest::newRow("3/13") << 3 << 13 << qint64(75);
    }
    void covers()
    {
        QFETCH(int, width);
        QFETCH(int, sum);
        QFETCH(qint64, cover);
        QCOMPARE(SumCover(sum, width), cover);
    }

    // Every five-digit number has exactly one digit sum and one 012路 pattern, so the covers over
    // all sums, and over all 243 patterns, must each come to 100000. A value left out or counted
    // twice would change the total.
    void coversAddUp()
    {
        QList<int> all;
        for (int s = 0; s <= 45; ++s)
            all << s;
        QCOMPARE(SumKillCount(all, 5), qint64(100000));
        qint64 lu = 0;
        for (const QString &p : AllValues(Attribute::Lu012, 5))
            lu += Lu012Cover(p);
        QCOMPARE(lu, qint64(100000));
        QCOMPARE(SumKillCount({22, 23}, 5), qint64(12000));
    }

    // With two symbols each place has 5 fitting digits, so a pattern covers 5^5 = 3125. For 012路,
    // remainder 0 has four digits (0, 3, 6, 9) and remainders 1 and 2 have three: 00000 covers 4^5
    // = 1024, and 01201 covers 4 * 3 * 3 * 4 * 3 = 432.
    void killCounts_data()
    {
        QTest::addColumn<Attribute>("attribute");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("count");
        QTest::newRow("大小 two") << Attribute::DaXiao << "大大大大大,小小小小小" << qint64(6250);
        QTest::newRow("大小 empty") << Attribute::DaXiao << "" << qint64(0);
        QTest::newRow("奇偶 one") << Attribute::JiOu << "奇奇奇奇奇" << qint64(3125);
        QTest::newRow("边中 trailing comma") << Attribute::BianZhong << "边边边边边," << qint64(6250);
        QTest::newRow("012路 00000") << Attribute::Lu012 << "00000" << qint64(1024);
        QTest::newRow("012路 22222") << Attribute::Lu012 << "22222" << qint64(243);
        QTest::newRow("012路 two") << Attribute::Lu012 << "00000,01201" << qint64(1024 + 432);
        QTest::newRow("012路 empty") << Attribute::Lu012 << "" << qint64(0);
    }
    void killCounts()
    {
        QFETCH(Attribute, attribute);
        QFETCH(QString, text);
        QFETCH(qint64, count);
        QCOMPARE(FiveStarPatternKillCount(attribute, text), count);
    }

    // The rows stand on both sides of each new comma: 999 has none, 1024 has one and 1000000 has
    // two.
    void killCountText_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "可杀 0 注";
        QTest::newRow("999") << qint64(999) << "可杀 999 注";
        QTest::newRow("1024") << qint64(1024) << "可杀 1,024 注";
        QTest::newRow("6250") << qint64(6250) << "可杀 6,250 注";
        QTest::newRow("12000") << qint64(12000) << "可杀 12,000 注";
        QTest::newRow("100000") << qint64(100000) << "可杀 100,000 注";
        QTest::newRow("1000000") << qint64(1000000) << "可杀 1,000,000 注";
    }
    void killCountText()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(KillCountText(n), text);
    }

    // An item has to match whole, and spaces are not trimmed: in "0, 45" the second item is " 45",
    // which differs from "45".
    void commaLists_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("in");
        QTest::newRow("whole") << "0,45" << "45" << true;
        QTest::newRow("part") << "0,45" << "4" << false;
        QTest::newRow("space") << "0, 45" << "45" << false;
        QTest::newRow("empty field") << "" << "2" << false;
        QTest::newRow("组1 is not 组10") << "组10,组120" << "组1" << false;
    }
    void commaLists()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, in);
        QCOMPARE(InCommaList(field, value), in);
    }

    // Flags pair with values by index. The first and third values are both a chosen "b", yet the
    // text names it once. An empty field gives an empty list, not a list holding one empty item.
    void chosenText()
    {
        QCOMPARE(ChosenText({"b", "a", "b", "c"}, {true, false, true, true}), QString("b,c"));
        QCOMPARE(ChosenText({"a", "b"}, {false, false}), QString());
        QCOMPARE(CommaItems(QString()), QStringList());
        QCOMPARE(JoinPick({"22", "23"}), QString("22,23"));
    }

    // SignatureValues must read both notations alike, and a value runs up to its delimiter, so
    // [10] stays 10 and does not become 1 and 0.
    void signatures_data()
    {
        QTest::addColumn<QString>("bracket");
        QTest::addColumn<QString>("parenthesis");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("sum") << "[3][4][5][6][7][8][9]" << "(3,4,5,6,7,8,9)" << QList<int>{3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("two-digit values") << "[0][10][18]" << "(0,10,18)" << QList<int>{0, 10, 18};
        QTest::newRow("one") << "[0]" << "(0)" << QList<int>{0};
    }
    void signatures()
    {
        QFETCH(QString, bracket);
        QFETCH(QString, parenthesis);
        QFETCH(QList<int>, values);
        QCOMPARE(ParenthesisForm(bracket), parenthesis);
        QCOMPARE(SignatureValues(parenthesis), values);
        QCOMPARE(SignatureValues(bracket), values);
    }

    // The wanted number is held between 0 and the length of the list: -1 picks none and 10 picks
    // all 4. Signatures and ids are parallel lists, joined with "|" and "," in the same order.
    void pickSignatures_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("signatures");
        QTest::addColumn<QString>("ids");
        QTest::newRow("three") << 3 << 3 << "(1)|(2)|(3)" << "11,12,13";
        QTest::newRow("none") << 0 << 0 << "" << "";
        QTest::newRow("one") << 1 << 1 << "(1)" << "11";
        QTest::newRow("more than listed") << 10 << 4 << "(1)|(2)|(3)|(4)" << "11,12,13,14";
        QTest::newRow("negative") << -1 << 0 << "" << "";
    }
    void pickSignatures()
    {
        QFETCH(int, wanted);
        QFETCH(int, count);
        QFETCH(QString, signatures);
        QFETCH(QString, ids);
        // count is cast because QCOMPARE expects both sides to have the same type.
        const auto p = PickSignatures({"(1)", "(2)", "(3)", "(4)"}, {11, 12, 13, 14}, wanted);
        QCOMPARE(int(p.count), count);
        QCOMPARE(p.signatures, signatures);
        QCOMPARE(p.ids, ids);
    }

    // The 15 flags stand for the shapes in a fixed order: 上山 is 0, 2连 is 3, 组120 is 14.
    // PressedShapes5 and ShapesText5 must undo each other, so changing that order in one alone
    // breaks the first comparison.
    void shapes()
    {
        const QList<bool> pressed = PressedShapes5("上山,组120");
        QCOMPARE(pressed.size(), 15);
        QCOMPARE(pressed.count(true), 2);
        QVERIFY(pressed[0] && pressed[14]);
        QCOMPARE(ShapesText5(pressed), QString("上山,组120"));
        // exact items only: "组1" presses neither 组10 nor 组120, "2连" not "2+3连"
        const QList<bool> partial = PressedShapes5("组1,2连");
        QCOMPARE(partial.count(true), 1);
        QVERIFY(partial[3]);
        QCOMPARE(ShapesText5(QList<bool>(15, false)), QString());

        // Bit n of the mask stands for shape n, so bits 0 and 6 answer for indices 0 and 6. The
        // checks on indices 8, 9 and 14 are answered by the group name: 豹子 holds with an empty
        // mask, and 组5 fails for a number that is 组120.
        const std::uint8_t up5 = (1u << 0) | (1u << 6);  // 上山 and 5连
        QVERIFY(HasShape5(0, up5, "组120"));
        QVERIFY(!HasShape5(1, up5, "组120"));
        QVERIFY(HasShape5(6, up5, "组120"));
        QVERIFY(HasShape5(14, up5, "组120"));
        QVERIFY(!HasShape5(9, up5, "组120"));  // 组5
        QVERIFY(HasShape5(8, 0, "豹子"));
        // Index 15 is one past the last shape and must give false, even with every mask bit set.
        QVERIFY(!HasShape5(15, 0xFF, "组120"));
    }
};

QTEST_APPLESS_MAIN(TestPickersRules)
#include "test_pickers_rules.moc"
