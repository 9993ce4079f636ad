/*
 * Checks the tables that Build makes for each view from a list of draws, newest first, and a
 * selection string. The digits of the selection are positions, so "345" means the last three
 * digits of a number and "5" the last one. Small lists with counts that can be worked out by hand
 * cover the single columns, and thousand() covers the totals of the pattern views at the full
 * load. The digest test at the end holds the text and colours of every cell in every view, so any
 * change to a cell's output shows up there even if the other tests pass.
 */
#include "core/analysis/draw_analysis.h"

#include <QtTest>

using namespace DrawAnalysis;

namespace {

// Gives the first number the highest period, so the list reads newest first: two numbers get
// 261214002 and 261214001. The width of 2 is a minimum, so the longer list from thousand() gets
// longer ids.
QList<Draw> draws(const QStringList &numbers)
{
    QList<Draw> out;
    for (int i = 0; i < numbers.size(); ++i)
        out.append({QStringLiteral("2612140%1").arg(numbers.size() - i, 2, 10, QLatin1Char('0')), numbers[i]});
    return out;
}

// Reads one column from top to bottom, which is from the newest draw to the oldest in the views
// with a row per draw.
QStringList column(const Table &t, int c)
{
    QStringList out;
    for (int r = 0; r < t.Rows(); ++r)
        out << t.at(r, c).text;
    return out;
}

// 1000 draws of a fixed mix.
QList<Draw> thousand()
{
    // 7919 has no factor in common with 100000, so the numbers do not repeat within the list. It
    // starts with 00013 and 07932, padded to five digits.
    QStringList n;
    for (int i = 0; i < kLoadedDraws; ++i)
        n << QStringLiteral("%1").arg((i * 7919 + 13) % 100000, 5, 10, QLatin1Char('0'));
    return draws(n);
}

}  // namespace

class TestDrawAnalysis : public QObject
{
    Q_OBJECT

private slots:
    // Columns 0 to 3 hold the row number, period, draw and selected digits. Seven pairs of a value
    // and its gap follow in columns 4 to 17, then ten digit columns, which makes 28.
    void basicRowOf12345()
    {
        const Table t = Build(View::JiBen, draws({"12345", "67890"}), QStringLiteral("345"));
        QCOMPARE(t.columns, 28);
        QCOMPARE(t.header[0][4], QStringLiteral("组选"));
        QCOMPARE(t.header[1][5], QStringLiteral("遗"));
        QCOMPARE(t.header[0][18], QStringLiteral("0-9遗漏"));
        QCOMPARE(t.header[1][27], QStringLiteral("9"));
        QStringList row;
        // Steps by one over the four leading columns and then by two, which skips the gaps and
        // leaves eleven texts. For 345 the sum is 12, its last digit 2, and the remainders by
        // three are 012.
        for (int c = 0; c < 18; c += (c < 4 ? 1 : 2))
            row << t.at(0, c).text;
        QCOMPARE(row, QStringList({"1", "261214002", "12345", "345", "组六", "12", "2", "012", "小小大", "奇偶奇",
                                   "中中中"}));
        // A digit's omission counts the draws since it last appeared in the selected positions. 3,
        // 4 and 5 are in the newest draw and give 0; 8, 9 and 0 are one draw back and give 1. 6
        // and 7 were drawn only in the first two positions, which are not selected, so they give 2
        // like 1 and 2.
        for (int d = 0; d < 10; ++d) {
            const Cell &c = t.at(0, 18 + d);
            const bool drawn = d >= 3 && d <= 5;
            const bool drawnBelow = d == 0 || d >= 8;  // 67890 at 百十个
            QCOMPARE(c.text, drawn ? QStringLiteral("0") : drawnBelow ? QStringLiteral("1") : QStringLiteral("2"));
            QCOMPARE(c.foreground, drawn ? kHitText : kGreyText);
            QCOMPARE(c.background, drawn ? kHitBack : kNoColour);
        }
        QCOMPARE(t.at(0, 1).foreground, kQiHaoText);
        QCOMPARE(t.at(0, 2).foreground, kKaiJiangHaoText);
        QCOMPARE(t.at(0, 3).foreground, kTongJiHaoText);
        QCOMPARE(t.at(0, 4).foreground, kValueText);
        QCOMPARE(t.at(0, 5).foreground, kGreyText);
        // Columns 4, 7 and 16 lie in the first, second and seventh pair, which fits backgrounds
        // that alternate from pair to pair.
        QCOMPARE(t.at(0, 4).background, kLavender);   // 组选
        QCOMPARE(t.at(0, 7).background, kPaleGreen);  // 和值 gap
        QCOMPARE(t.at(0, 16).background, kLavender);  // 边中
        QVERIFY(!t.sortable);
    }

    // Single position 个, newest first 1, 2, 1, 3.
    void gapsAndDigitOmission()
    {
        // A gap counts the draws between a value and its next older occurrence. The newest sum 1
        // has one draw before the older 1, so 1; the sum 2 never recurs, so both older draws
        // count; the oldest row has nothing below it and gets 0.
        const Table t = Build(View::JiBen, draws({"00001", "00002", "00001", "00003"}), QStringLiteral("5"));
        QCOMPARE(column(t, 6), QStringList({"1", "2", "1", "3"}));          // 和值
        QCOMPARE(column(t, 7), QStringList({"1", "2", "1", "0"}));          // its gap
        QCOMPARE(column(t, 4), QStringList({"小", "小", "小", "小"}));      // 组选 of one position
        QCOMPARE(column(t, 5), QStringList({"0", "0", "0", "0"}));
        // Unlike the gap, the omission counts its own row. In the last row digit 1 is absent and
        // no older draw exists, yet the cell is 1, not 0.
        QCOMPARE(column(t, 18 + 1), QStringList({"0", "1", "0", "1"}));     // digit 1
        QCOMPARE(column(t, 18 + 9), QStringList({"4", "3", "2", "1"}));     // never drawn
        QCOMPARE(column(t, 18 + 3), QStringList({"3", "2", "1", "0"}));
    }

    // For four and five digits the figure is the number of distinct orders: 3434 has 4!/(2!2!) = 6
    // and 11112 has 5!/4! = 5. The blanks are part of the text and line the figure up with the
    // largest counts, 24 and 120.
    void groupValueByWidth_data()
    {
        QTest::addColumn<QString>("tongJi");
        QTest::addColumn<QString>("value");
        QTest::newRow("one big") << "7" << "大";
        QTest::newRow("one small") << "2" << "小";
        QTest::newRow("pair") << "33" << "对子";
        QTest::newRow("two different") << "34" << "";
        QTest::newRow("three") << "343" << "组三";
        QTest::newRow("four") << "3434" << "组 6";
        QTest::newRow("five") << "11112" << "组  5";
        QTest::newRow("none") << "" << "";
    }
    void groupValueByWidth()
    {
        QFETCH(QString, tongJi);
        QTEST(GroupValue(tongJi), "value");
    }

    // With no position selected the basic view keeps its rows but fills just the first three
    // columns. The pattern views have nothing to list and return no rows, though both header rows
    // remain.
    void noPositionEmptiesTheStatistics()
    {
        const Table basic = Build(View::JiBen, draws({"12345", "67890"}), QString());
        QCOMPARE(basic.Rows(), 2);
        QCOMPARE(basic.at(0, 2).text, QStringLiteral("12345"));
        for (int c = 3; c < basic.columns; ++c)
            QVERIFY(basic.at(0, c).text.isEmpty() && basic.at(1, c).text.isEmpty());
        for (View v : {View::Lu012, View::DaXiao, View::JiOu, View::BianZhong}) {
            const Table t = Build(v, draws({"12345"}), QString());
            QCOMPARE(t.Rows(), 0);
            QCOMPARE(t.header.size(), 2);
        }
    }

    void distributionChart()
    {
        // The chart has a block of ten columns for each of the five positions after three leading
        // ones, so 53. Digit d of position p, counted from 0, is in column 3 + 10p + d. The
        // selection "5" does not narrow the blocks.
        const Table t = Build(View::FenBu, draws({"12345", "12399", "02345"}), QStringLiteral("5"));
        QCOMPARE(t.columns, 53);
        QCOMPARE(t.header[0][3], QStringLiteral("万位"));
        QCOMPARE(t.header[0][13], QStringLiteral("千位"));
        QCOMPARE(t.header[1][52], QStringLiteral("9"));
        // 万 digit 1 of the newest draw
        QCOMPARE(t.at(0, 3 + 1).text, QStringLiteral("0"));
        QCOMPARE(t.at(0, 3 + 1).foreground, kHitText);
        QCOMPARE(t.at(0, 3 + 1).background, kHitBack);
        QCOMPARE(column(t, 3 + 0), QStringList({"2", "1", "0"}));
        // 千 block: white on green, pale green behind the other cells
        QCOMPARE(t.at(0, 13 + 2).foreground, kAltHitText);
        QCOMPARE(t.at(0, 13 + 2).background, kAltHitBack);
        QCOMPARE(t.at(0, 13 + 3).background, kPaleGreen);
        QCOMPARE(t.at(0, 3 + 3).background, kLavender);
        // 个 digit 5: drawn in rows 1 and 3, missed in row 2
        QCOMPARE(column(t, 43 + 5), QStringList({"0", "1", "0"}));
        QCOMPARE(column(t, 43 + 9), QStringList({"1", "0", "1"}));
    }

    void pairOmission()
    {
        const QList<Draw> d = draws({"12345", "00099", "88945"});
        const Table t = Build(View::ErMa, d, QStringLiteral("345"));
        // Four leading columns and the 10 x 9 / 2 = 45 pairs of different digits, from 01 to 89,
        // make 49.
        QCOMPARE(t.columns, 49);
        QCOMPARE(t.header[1][4], QStringLiteral("01"));
        QCOMPARE(t.header[1][48], QStringLiteral("89"));
        QCOMPARE(t.header[0][20], QStringLiteral("二码组合遗漏"));
        // Finds a pair's column by its heading, so the checks do not repeat the column arithmetic.
        const auto col = [&t](const QString &pair) { return static_cast<int>(t.header[1].indexOf(pair)); };
        QCOMPARE(column(t, col("45")), QStringList({"0", "1", "0"}));
        QCOMPARE(column(t, col("09")), QStringList({"1", "0", "1"}));
        // 35 is in the selected digits of the newest draw alone. Counting from the oldest row up,
        // it has been missing for 1 draw, then 2, and is back at 0.
        QCOMPARE(column(t, col("35")), QStringList({"0", "2", "1"}));
        QCOMPARE(t.at(0, col("45")).background, kHitBack);
        // Fewer than two positions: only the draws, 统计号 empty too.
        for (const QString &selection : {QStringLiteral("5"), QString()}) {
            const Table few = Build(View::ErMa, d, selection);
            QCOMPARE(few.Rows(), 3);
            QCOMPARE(few.at(0, 2).text, QStringLiteral("12345"));
            for (int c = 3; c < few.columns; ++c)
                QVERIFY2(few.at(0, c).text.isEmpty() && few.at(2, c).text.isEmpty(), qPrintable(QString::number(c)));
        }
    }

    // The number of patterns is 2 or 3 to the power of the width, for example 3 x 3 x 3 x 3 = 81
    // for 012 at width 4. The last position changes fastest, so 大小 comes directly after 大大.
    void patterns_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("last");
        QTest::newRow("大小 1") << int(View::DaXiao) << 1 << 2 << "大" << "小" << "小";
        QTest::newRow("大小 2") << int(View::DaXiao) << 2 << 4 << "大大" << "大小" << "小小";
        QTest::newRow("奇偶 5") << int(View::JiOu) << 5 << 32 << "奇奇奇奇奇" << "奇奇奇奇偶" << "偶偶偶偶偶";
        QTest::newRow("边中 3") << int(View::BianZhong) << 3 << 8 << "边边边" << "边边中" << "中中中";
        QTest::newRow("012 1") << int(View::Lu012) << 1 << 3 << "0" << "1" << "2";
        QTest::newRow("012 4") << int(View::Lu012) << 4 << 81 << "0000" << "0001" << "2222";
        QTest::newRow("012 5") << int(View::Lu012) << 5 << 243 << "00000" << "00001" << "22222";
    }
    void patterns()
    {
        QFETCH(int, view);
        QFETCH(int, width);
        const QStringList p = Patterns(static_cast<View>(view), width);
        QTEST(static_cast<int>(p.size()), "count");
        QTEST(p.first(), "first");
        QTEST(p.value(1), "second");
        QTEST(p.last(), "last");
    }

    void patternCountsAndOmission()
    {
        const QList<Draw> d = thousand();
        for (View v : {View::Lu012, View::DaXiao, View::JiOu, View::BianZhong}) {
            for (const QString &sel : {QStringLiteral("5"), QStringLiteral("345"), QStringLiteral("12345")}) {
                const Table t = Build(v, d, sel);
                QVERIFY(t.sortable);
                // A draw has exactly one pattern, so the counts must add up to the number of
                // draws. Omission 0 belongs to the newest draw's pattern alone, so it must occur
                // once.
                int total = 0, zeroOmission = 0;
                for (int r = 0; r < t.Rows(); ++r) {
                    total += t.at(r, 2).text.toInt();
                    const int omission = t.at(r, 3).text.toInt();
                    zeroOmission += omission == 0;
                    if (t.at(r, 2).text == u"0")
                        QCOMPARE(omission, kLoadedDraws);  // never drawn
                }
                QCOMPARE(total, kLoadedDraws);
                QCOMPARE(zeroOmission, 1);  // the newest draw's pattern
            }
        }
        // 个 of the newest three: 3, 8, 1 in the 大小 view
        const Table t = Build(View::DaXiao, draws({"00003", "00008", "00001"}), QStringLiteral("5"));
        QCOMPARE(t.header[0], QStringList({"序号", "大小", "出现次数", "当前遗漏"}));
        // The newest digit 3 is small, so 小 has omission 0 and a count of 2 with the 1. The only
        // big digit, 8, is one draw back and gives 大 an omission of 1.
        QCOMPARE(column(t, 1), QStringList({"大", "小"}));
        QCOMPARE(column(t, 2), QStringList({"1", "2"}));
        QCOMPARE(column(t, 3), QStringList({"1", "0"}));
        QCOMPARE(HintText(View::DaXiao), QStringLiteral("提示：单击表格列头，可对大小次数或遗漏进行排序显示。"));
        QCOMPARE(HintText(View::Lu012), QStringLiteral("提示：单击表格列头，可对012路次数或遗漏进行排序显示。"));
        QVERIFY(HintText(View::JiBen).isEmpty());
    }

    // The pattern views still list their patterns when there are no draws, with count and omission
    // 0. That agrees with the rule that an undrawn pattern's omission is the number of draws, here
    // none.
    void emptyDrawTable()
    {
        for (int v = 0; v < kViews; ++v) {
            const Table t = Build(static_cast<View>(v), {}, QStringLiteral("345"));
            QCOMPARE(t.header.size(), 2);
            if (IsPatternView(static_cast<View>(v))) {
                QVERIFY(t.Rows() > 0);
                for (int r = 0; r < t.Rows(); ++r)
                    QVERIFY(t.at(r, 2).text == u"0" && t.at(r, 3).text == u"0");
            } else {
                QCOMPARE(t.Rows(), 0);
            }
        }
    }

    // A letter, an empty number and a short one meet a selection of all five positions, so Build
    // is asked for digits that are not there. The test passes if each call returns; the contents
    // are not checked.
    void malformedDrawsAreNoCrash()
    {
        const QList<Draw> d = draws({"12a45", "", "123"});
        for (int v = 0; v < kViews; ++v)
            Build(static_cast<View>(v), d, QStringLiteral("12345"));
    }

    // Every cell of every view, text and colours, as the views have always made
    // them, over a small mix with leading zeros, repeats and damaged numbers: each
    // view's cells under five selections hashed, beside the hash of the cells that
    // the view made when it built every cell's text as a string of its own.
    void cellsAsEverBefore_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QByteArray>("digest");
        // The digests stand in the order of the View values, which is also the order of
        // kViewCaptions. Reordering the views means moving these entries along with them.
        const char *digests[kViews] = {
            "0fb8757791ab0c9cb7e9dff14219ff768685a254", "cb89460f25a6b3bf0175d3f2a0c5bb14e416c73c",
            "07d90412da68e8633dd8c51c478bf36ccb47f968", "bfb406aefa3dcbfa7c8892125e64dfd5545620f1",
            "87e251349d04851e9a5229f042d93267e060a2e6", "6f796781d0ea641aecc3339621a3dda96bf8fe1c",
            "0c30a8ce4fa8fa4172c13d86faedaad044354e10"};
        for (int v = 0; v < kViews; ++v)
            QTest::newRow(kViewCaptions[static_cast<std::size_t>(v)]) << v << QByteArray(digests[v]);
    }

    void cellsAsEverBefore()
    {
        QFETCH(int, view);
        QFETCH(QByteArray, digest);
        const QList<Draw> d = draws({"03325", "12345", "00000", "99999", "12a45", "03325", "90817", "", "5566", "24680",
                                     "13579", "00109", "77777", "31415", "03325", "86420"});
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // The selections feed one running hash, so their order is part of the digest, as are the
        // order of the draws and the row by row walk below.
        for (const char *selection : {"12345", "345", "2", "", "14"}) {
            const Table t = Build(static_cast<View>(view), d, QString::fromLatin1(selection));
            hash.addData(QStringLiteral("%1 %2 %3|")
                             .arg(t.Rows())
                             .arg(t.columns)
                             .arg(t.header.value(0).join(u';') + u'/' + t.header.value(1).join(u';'))
                             .toUtf8());
            for (int r = 0; r < t.Rows(); ++r)
                for (int c = 0; c < t.columns; ++c) {
                    const Cell cell = t.at(r, c);
                    // The two control characters keep fields and cells apart. Without them the
                    // text "1" before "23" would hash the same as "12" before "3".
                    hash.addData(QStringLiteral("%1\x1f%2\x1f%3\x1e")
                                     .arg(cell.text)
                                     .arg(cell.foreground, 0, 16)
                                     .arg(cell.background, 0, 16)
                                     .toUtf8());
                }
        }
        QCOMPARE(hash.result().toHex(), digest);
    }

    // A caption has to match in full; its first part alone gives -1.
    void viewCaptions()
    {
        QCOMPARE(ViewIndex(QStringLiteral("基本号统计")), 0);
        QCOMPARE(ViewIndex(QStringLiteral("边中遗漏")), 6);
        QCOMPARE(ViewIndex(QStringLiteral("边中")), -1);
    }
};

// Runs the tests without an application object, so nothing called here may depend on one or on an
// event loop.
QTEST_APPLESS_MAIN(TestDrawAnalysis)
#include "test_draw_analysis.moc"
