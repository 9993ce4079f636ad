/*
 * Checks the attributes derived from the digits of a number: sums, spans, digit classes, group
 * forms, pair signatures and shapes. Sample rows fix the exact texts, and loops over the whole
 * range of a width compare totals that can be worked out by counting. Numbers are handled as text
 * because leading zeros are digits too. Runs are measured on a ring where 9 is followed by 0.
 */
#include "core/model/digit_attributes.h"

#include <QSet>
#include <QtTest>

using namespace modXingTai;

namespace {

// Pads with zeros, so 719 at width 5 is 00719. Without this the loops would pass shorter numbers
// and the totals would be wrong.
QString text(int v, int width)
{
    return QString::number(v).rightJustified(width, u'0');
}

int pow10(int w)
{
    int p = 1;
    while (w--)
        p *= 10;
    return p;
}

}  // namespace

class TestDigitAttributes : public QObject
{
    Q_OBJECT

private slots:
    void attributes_data()
    {
        QTest::addColumn<QString>("n");
        QTest::addColumn<int>("hezhi");
        QTest::addColumn<int>("kuadu");
        QTest::addColumn<QString>("lu");
        QTest::addColumn<QString>("daxiao");
        QTest::addColumn<QString>("jiou");
        QTest::addColumn<QString>("bianzhong");
        QTest::addColumn<QString>("zuxuan");
        QTest::addColumn<QString>("he");
        QTest::addColumn<QString>("cha");
        QTest::addColumn<int>("ring");

        // Takes UTF-8 literals and converts them in one place. The order of the values must match
        // the columns added above.
        auto row = [](const char *n, int hz, int kd, const char *lu, const char *dx, const char *jo, const char *bz,
                      const char *zx, const char *he, const char *cha, int ring) {
            QTest::newRow(n) << QString::fromUtf8(n) << hz << kd << QString::fromUtf8(lu) << QString::fromUtf8(dx)
                             << QString::fromUtf8(jo) << QString::fromUtf8(bz) << QString::fromUtf8(zx)
                             << QString::fromUtf8(he) << QString::fromUtf8(cha) << ring;
        };
        // 7, 8 and 9 leave remainders 1, 2 and 0, giving 01120. The ten pairs give sums from 0+1=1
        // to 8+9=17, each listed once and ascending; 9 arises from both 0+9 and 1+8. On the ring
        // 7, 8, 9, 0, 1 make a run of five.
        row("01789", 25, 9, "01120", "小小大大大", "偶奇奇偶奇", "边边边边边", "组120", "(1,7,8,9,10,15,16,17)",
            "(1,2,6,7,8,9)", 5);
        row("12345", 15, 4, "12012", "小小小小大", "奇偶奇偶奇", "边中中中中", "组120", "(3,4,5,6,7,8,9)",
            "(1,2,3,4)", 5);
        row("00000", 0, 0, "00000", "小小小小小", "偶偶偶偶偶", "边边边边边", "豹子", "(0)", "(0)", 1);
        row("98260", 25, 9, "02200", "大大小大小", "奇偶偶偶偶", "边边中中边", "组120", "(2,6,8,9,10,11,14,15,17)",
            "(1,2,3,4,6,7,8,9)", 3);
        // The number in a form name is how many orders the digits have: two pairs and a single
        // give 5!/(2!*2!) = 30. The blanks that pad shorter numbers belong to the returned text.
        row("11223", 9, 2, "11220", "小小小小小", "奇奇偶偶奇", "边边中中中", "组 30", "(2,3,4,5)", "(0,1,2)", 3);
        row("11222", 8, 1, "11222", "小小小小小", "奇奇偶偶偶", "边边中中中", "组 10", "(2,3,4)", "(0,1)", 2);
        row("11123", 8, 2, "11120", "小小小小小", "奇奇奇偶奇", "边边边中中", "组 20", "(2,3,4,5)", "(0,1,2)", 3);
        row("11112", 6, 1, "11112", "小小小小小", "奇奇奇奇偶", "边边边边中", "组  5", "(2,3)", "(0,1)", 2);
        row("12344", 14, 3, "12011", "小小小小小", "奇偶奇偶偶", "边中中中中", "组 60", "(3,4,5,6,7,8)",
            "(0,1,2,3)", 4);
        row("0919", 19, 9, "0010", "小大小大", "偶奇奇奇", "边边边边", "组12", "(1,9,10,18)", "(0,1,8,9)", 3);
        row("1122", 6, 1, "1122", "小小小小", "奇奇偶偶", "边边中中", "组 6", "(2,3,4)", "(0,1)", 2);
        row("1112", 5, 1, "1112", "小小小小", "奇奇奇偶", "边边边中", "组 4", "(2,3)", "(0,1)", 2);
        row("1233", 9, 2, "1200", "小小小小", "奇偶奇奇", "边中中中", "组12", "(3,4,5,6)", "(0,1,2)", 3);
        row("123", 6, 2, "120", "小小小", "奇偶奇", "边中中", "组六", "(3,4,5)", "(1,2)", 3);
        row("555", 15, 0, "222", "大大大", "奇奇奇", "中中中", "豹子", "(10)", "(0)", 1);
        row("159", 15, 8, "120", "小大大", "奇奇奇", "边中边", "组六", "(6,10,14)", "(4,8)", 1);
        row("121", 4, 1, "121", "小小小", "奇偶奇", "边中边", "组三", "(2,3)", "(0,1)", 2);
        row("77", 14, 0, "11", "大大", "奇奇", "边边", "对子", "(14)", "(0)", 1);
        // Two different digits have no form name, so the text is empty.
        row("07", 7, 7, "01", "小大", "偶奇", "边边", "", "(7)", "(7)", 1);
        // A single digit has no pairs, so both signatures are empty strings and not empty
        // brackets.
        row("7", 7, 0, "1", "大", "奇", "边", "", "", "", 1);
    }

    void attributes()
    {
        QFETCH(QString, n);
        QFETCH(int, hezhi);
        QFETCH(int, kuadu);
        QFETCH(QString, lu);
        QFETCH(QString, daxiao);
        QFETCH(QString, jiou);
        QFETCH(QString, bianzhong);
        QFETCH(QString, zuxuan);
        QFETCH(QString, he);
        QFETCH(QString, cha);
        QFETCH(int, ring);
        QCOMPARE(GetHeZhi(n), hezhi);
        QCOMPARE(GetKuaDu(n), kuadu);
        QCOMPARE(Get012Lu(n), lu);
        QCOMPARE(GetDaXiao(n), daxiao);
        QCOMPARE(GetJiOu(n), jiou);
        QCOMPARE(GetBianZhong(n), bianzhong);
        // The form function is chosen by length. One digit also goes to GetZuXuan2, which must
        // then return an empty text.
        const QString form = n.size() == 5   ? GetZuXuan5(n)
                             : n.size() == 4 ? GetZuXuan4(n)
                             : n.size() == 3 ? GetZuXuan3(n)
                                             : GetZuXuan2(n);
        QCOMPARE(form, zuxuan);
        QCOMPARE(GetRiMaHe(n), he);
        QCOMPARE(GetRiMaCha(n), cha);
        QCOMPARE(HuanLianChang(n), ring);
    }

    void groupFormsOnlyForTheirWidth()
    {
        QCOMPARE(GetZuXuan5(QStringLiteral("1234")), QString());
        QCOMPARE(GetZuXuan4(QStringLiteral("12345")), QString());
        QCOMPARE(GetZuXuan3(QStringLiteral("1234")), QString());
        QCOMPARE(GetZuXuan3(QStringLiteral("12")), QString());
        // The stored form drops the padding blanks, so it cannot be compared directly with what
        // GetZuXuan5 returns.
        QCOMPARE(StoredZuXuan(QStringLiteral("组  5")), QStringLiteral("组5"));
        QCOMPARE(SortHaoMa3(QStringLiteral("907")), QStringLiteral("079"));
        QCOMPARE(ToBracketForm(QStringLiteral("(3,4,5)")), QStringLiteral("[3][4][5]"));
    }

    void groupFormCounts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("count");
        // The counts of each width add up to its whole range, for example 10 + 720 + 270 = 1000
        // for three digits. One pair among five digits gives 10 * 84 * 60 = 50400: the pair, three
        // other digits, and their orders.
        const struct { int w; const char *f; int c; } rows[] = {
            {5, "豹子", 10}, {5, "组120", 30240}, {5, "组 60", 50400}, {5, "组 30", 10800},
            {5, "组 20", 7200}, {5, "组 10", 900}, {5, "组  5", 450},
            {4, "豹子", 10}, {4, "组24", 5040}, {4, "组12", 4320}, {4, "组 6", 270}, {4, "组 4", 360},
            {3, "豹子", 10}, {3, "组六", 720}, {3, "组三", 270}};
        for (const auto &r : rows)
            QTest::addRow("%d %s", r.w, r.f) << r.w << QString::fromUtf8(r.f) << r.c;
    }

    void groupFormCounts()
    {
        QFETCH(int, width);
        QFETCH(QString, form);
        QFETCH(int, count);
        int n = 0;
        for (int v = 0; v < pow10(width); ++v) {
            const QString h = text(v, width);
            const QString f = width == 5 ? GetZuXuan5(h) : width == 4 ? GetZuXuan4(h) : GetZuXuan3(h);
            n += f == form;
        }
        QCOMPARE(n, count);
    }

    void fourDigitShapes_data()
    {
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("shapes");  // captions of the tests it passes
        auto row = [](const char *n, const char *s) { QTest::newRow(n) << QString::fromUtf8(n) << QString::fromUtf8(s); };
        // Equal neighbours do not break a rise: 1123 still counts as rising, and its run is 1, 2,
        // 3.
        row("1123", "上山 3连");
        row("1320", "凸型 4连");
        row("1130", "凸型 2连");
        row("3012", "凹型 4连");
        row("1302", "N型 4连");
        // 8 < 9 > 0 < 2 compares plain digit values, while the run 8, 9, 0 goes round the ring.
        row("8902", "N型 3连");
        row("0189", "上山 4连");
        row("9081", "反N型 4连");
        row("9012", "凹型 4连");
        row("0892", "凸型 3连");
        // Four equal digits pass none of the direction tests and just the class without a run.
        row("1111", "不连");
        row("1221", "凸型 2连");
        row("1222", "上山 2连");
        row("2111", "下山 2连");
        row("1357", "上山 不连");
        row("1246", "上山 2连");
        row("7890", "凸型 4连");
    }

    void fourDigitShapes()
    {
        QFETCH(QString, n);
        QFETCH(QString, shapes);
        QStringList passed;
        const auto flags = Mod4Xing::Shapes4(n);
        // Bit i of the flags belongs to caption i, so the captions come out in table order:
        // direction first, then run class.
        for (std::size_t i = 0; i < Mod4Xing::kShape4Captions.size(); ++i)
            if (flags & (1u << i))
                passed << QString::fromUtf8(Mod4Xing::kShape4Captions[i]);
        QCOMPARE(passed.join(u' '), shapes);
    }

    void fourDigitShapeCounts()
    {
        std::array<int, 10> counts{};
        for (int v = 0; v < 10000; ++v) {
            const auto f = Mod4Xing::Shapes4(text(v, 4));
            for (int i = 0; i < 10; ++i)
                counts[static_cast<std::size_t>(i)] += (f >> i) & 1;
            // the four run classes are disjoint and cover every number
            QCOMPARE(std::popcount(static_cast<unsigned>(f >> 6)), 1);
        }
        // Non-decreasing sequences of four digits number 715, less the 10 with equal digits: 705.
        // The six directions add up to 9990, and those 10 make up the rest. The last value is 10
        // ring runs in 24 orders each.
        const std::array<int, 10> expected{705, 705, 2595, 2595, 1695, 1695, 2900, 5300, 1560, 240};
        QCOMPARE(counts, expected);
    }

    void threeDigitCounts()
    {
        std::array<int, 12> families{};
        std::array<int, 3> lianHao{};
        for (int v = 0; v < 1000; ++v) {
            const QString h = text(v, 3);
            const auto f = Families3(h);
            for (int i = 0; i < 12; ++i)
                families[static_cast<std::size_t>(i)] += (f >> i) & 1;
            // The result is a digit as text and serves as the index, so it has to lie from 0 to 2.
            ++lianHao[static_cast<std::size_t>(ModZX::GetLianHaoShu(h).toInt())];
        }
        const std::array<int, 12> sizes{270, 720, 10, 210, 210, 285, 285, 90, 90, 90, 420, 60};
        QCOMPARE(families, sizes);
        // Three neighbours on the ring can start at 10 places and stand in 6 orders, which gives
        // the 60.
        QCOMPARE(lianHao, (std::array<int, 3>{520, 420, 60}));
        QCOMPARE(ModZX::GetLianHaoShu(QStringLiteral("121")), QStringLiteral("1"));
        QCOMPARE(ModZX::GetLianHaoShu(QStringLiteral("901")), QStringLiteral("2"));
    }

    void fiveDigitShapesAndSignatures()
    {
        QSet<QString> sums, diffs;
        std::array<int, 8> counts{};
        for (int v = 0; v < 100000; ++v) {
            const QString h = text(v, 5);
            sums.insert(GetRiMaHe(h));
            diffs.insert(GetRiMaCha(h));
            const auto f = Shapes5(h);
            for (int i = 0; i < 8; ++i)
                counts[static_cast<std::size_t>(i)] += (f >> i) & 1;
            // The mask covers bits 2 to 6. The 2+3 test lies outside it because it can hold
            // together with a run class, as 12356 shows below.
            QCOMPARE(std::popcount(static_cast<unsigned>((f >> 2) & 0x1F)), 1);  // one run class
        }
        QCOMPARE(sums.size(), 1673);
        QCOMPARE(diffs.size(), 113);
        // rising and falling sequences mirror each other; 2+3连 needs five distinct digits
        QCOMPARE(counts[0], counts[1]);
        // There are 2002 non-decreasing sequences of five digits; the 10 with equal digits do not
        // count as rising.
        QCOMPARE(counts[0], 2002 - 10);
        QCOMPARE(counts[6], 10 * 120);  // five consecutive values on the ring, any order

        // The value of a Shape5 entry is its bit position, so reordering the enum changes what the
        // counts above refer to.
        auto has = [](const char *n, Shape5 s) { return (Shapes5(QString::fromUtf8(n)) >> int(s)) & 1; };
        QVERIFY(has("12389", Shape5::ErSanLian));   // 8,9 and 1,2,3
        QVERIFY(has("12356", Shape5::ErSanLian) && has("12356", Shape5::SanLian));
        QVERIFY(!has("12346", Shape5::ErSanLian));  // runs of four and one
        QVERIFY(!has("12358", Shape5::ErSanLian));  // three runs
        QVERIFY(has("13579", Shape5::BuLian));
        QVERIFY(has("11111", Shape5::BuLian) && !has("11111", Shape5::ShangShan));
        QVERIFY(has("90123", Shape5::WuLian));
        QVERIFY(has("01289", Shape5::WuLian));
        // The repeated 0 neither breaks the rise nor lengthens the run, which is 0, 1, 2, 3.
        QVERIFY(has("00123", Shape5::ShangShan) && has("00123", Shape5::SiLian));
    }

    // A valid number has one to five ASCII digits; QChar::isDigit would also accept the full-width
    // ones below.
    void numberCheck()
    {
        QVERIFY(IsHaoMa(QStringLiteral("00719")));
        QVERIFY(!IsHaoMa(QString()));
        QVERIFY(!IsHaoMa(QStringLiteral("123456")));
        QVERIFY(!IsHaoMa(QStringLiteral("12a")));
        QVERIFY(!IsHaoMa(QStringLiteral("１２")));  // full-width digits are not digits here
    }
};

QTEST_APPLESS_MAIN(TestDigitAttributes)
#include "test_digit_attributes.moc"
